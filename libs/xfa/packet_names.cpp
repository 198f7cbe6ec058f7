/*
 * Lists the packet names an XFA entry holds and the references to the objects that carry them. A
 * stream's names are read out of its XML, within limits on decoded size, nesting depth, node count
 * and name count; an array's names are its strings. XML that can't be read is no error: the stream
 * then gets one default name.
 */
#include "xfa/packet_names.hpp"

#include "cos/stream.hpp"
#include "xfa/xml_reader.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kPacketLimit = 67'108'864;
constexpr std::size_t kMaxDepth = 1024;
constexpr std::size_t kMaxNodes = 1'000'000;
constexpr std::size_t kMaxNames = 32;

std::vector<std::string> names_in_text(std::string_view text) {
    // Depth is measured on the text first, so that markup nested deeper than the limit never
    // reaches the parser.
    if (xml_nesting_depth(text) > kMaxDepth) return {};
    const std::expected<XmlDocument, std::string> xml = read_xml(text, kMaxNodes);
    if (!xml) return {};
    const XmlNode root = xml->root();
    if (!root) return {};
    if (root.local_name() != "xdp") return {std::string(root.local_name())};
    std::vector<std::string> names;
    for (XmlNode child : children_of(root)) {
        if (names.size() == kMaxNames) break;
        if (child.is_element()) names.emplace_back(child.local_name());
    }
    return names;
}

std::vector<std::string> names_in_stream(const cos::Stream& stream) {
    std::string text;
    if (auto bytes = cos::decode_stream(stream, kPacketLimit)) {
        const std::string_view view(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        if (std::optional<XfaText> decoded = decode_xfa_text(view)) text = std::move(decoded->text);
    }
    std::vector<std::string> names = names_in_text(text);
    // Text that failed to decode or parse ends up here, as does an xdp root without child
    // elements, so a stream entry has at least one name.
    if (names.empty()) names.push_back("xdp");
    return names;
}

}  // namespace

XfaPacketObjects xfa_packet_objects(const cos::Document& document, const cos::Object& entry) {
    XfaPacketObjects found;
    const cos::SharedObject value = cos::resolve_object(document, entry);
    if (const cos::Stream* stream = value->as_stream()) {
        if (const cos::Reference* ref = entry.as_ref()) found.objects.push_back(*ref);
        found.names = names_in_stream(*stream);
    } else if (const cos::Array* items = value->as_array()) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            const cos::Object& item = (*items)[i];
            if (const cos::PdfString* name = item.as_string()) {
                found.names.push_back(cos::decode_text_string(name->bytes));
                if (i + 1 == items->size()) break;
                // Steps onto the name's partner: [(a) 9 0 R 10 0 R (b)] gives the names a and b
                // and the objects 9 and 10.
                ++i;
            }
            if (const cos::Reference* ref = (*items)[i].as_ref()) found.objects.push_back(*ref);
        }
    }
    return found;
}

}  // namespace ts::xfa
