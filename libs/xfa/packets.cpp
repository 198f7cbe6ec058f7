/*
 * Follows the trailer to the catalog, its AcroForm and the XFA entry there, then decodes that
 * entry's stream or streams into one text. A link absent on the way means the document is no XFA
 * form, which is an empty result and not an error; errors come from a packet that fails to decode
 * or from passing the shared size limit. The running byte total belongs to the caller and is
 * handed from packet to packet. Whole-packet decoding stands apart from this: it returns bytes
 * rather than text and reads strictly.
 */
#include "xfa/packets.hpp"

#include <limits>

#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

std::optional<bool> boolean_entry(const cos::Document& document, const cos::Dictionary& dict,
                                  std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const bool* flag = resolved->as_bool()) return *flag;
    return std::nullopt;
}

}  // namespace

cos::PdfResult<cos::Bytes> decode_whole_packet(const cos::Stream& stream) {
    // One filter, as packets have: strict within the limit in one pass.
    if (cos::stream_filters(stream).size() <= 1) {
        return cos::decode_first_filter(stream, kXfaPacketLimit);
    }
    // The strict decoder below takes no limit, so this bounded pass comes first and its error is
    // returned before the strict pass starts. Its bytes are then dropped in favour of the strict
    // ones.
    auto bytes = cos::decode_stream(stream, kXfaPacketLimit);
    if (!bytes) return bytes;
    return cos::decode_stream_strict(stream);
}

std::expected<std::optional<std::string>, XfaError> read_xfa_packet_stream(
    const cos::Document& document, std::uint64_t& total, const cos::Object& object) {
    const cos::SharedObject resolved = cos::resolve_object(document, object);
    const cos::Stream* stream = resolved->as_stream();
    if (stream == nullptr) return std::nullopt;
    auto bytes = cos::decode_stream(*stream, kXfaPacketLimit);
    if (!bytes) return std::unexpected(XfaError(XfaError::Pdf{std::move(bytes.error())}));
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    // The sum stops at the largest value instead of wrapping: with `total` 5 below it, a packet of
    // 10 bytes sets `total` to the maximum, which the check below still refuses. A wrapped sum
    // would be 4 and would pass.
    total = bytes->size() > most - total ? most : total + bytes->size();
    if (total > kXfaPacketLimit) {
        return std::unexpected(
            XfaError(XfaError::Message{"the XFA packets are larger than 64 MB"}));
    }
    return decode_xfa_text_leniently(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

std::expected<std::optional<XfaPackets>, XfaError> read_xfa_packets(const cos::Document& document) {
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return std::nullopt;
    const cos::SharedObject catalog_object = cos::get_object(document, root->number);
    const cos::Dictionary* catalog = cos::dictionary_of(*catalog_object);
    if (catalog == nullptr) return std::nullopt;
    const cos::Object* form_entry = cos::dict_get(*catalog, "AcroForm");
    if (form_entry == nullptr) return std::nullopt;
    const cos::SharedObject form_object = cos::resolve_object(document, *form_entry);
    const cos::Dictionary* form = cos::dictionary_of(*form_object);
    if (form == nullptr) return std::nullopt;
    const cos::Object* xfa_entry = cos::dict_get(*form, "XFA");
    if (xfa_entry == nullptr) return std::nullopt;
    const cos::SharedObject xfa = cos::resolve_object(document, *xfa_entry);

    XfaPackets packets;
    // The catalog's flag wins even when it is false. The form's flag counts when the catalog has
    // none, or has a value that is no boolean.
    packets.needs_rendering =
        boolean_entry(document, *catalog, "NeedsRendering")
            .or_else([&] { return boolean_entry(document, *form, "NeedsRendering"); })
            .value_or(false);
    if (const cos::Object* fields = cos::dict_get(*form, "Fields")) {
        const cos::SharedObject list = cos::resolve_object(document, *fields);
        packets.has_fields = list->as_array() != nullptr && !list->as_array()->empty();
    }
    std::uint64_t total = 0;
    if (xfa->as_stream() != nullptr) {
        auto text = read_xfa_packet_stream(document, total, *xfa);
        if (!text) return std::unexpected(std::move(text.error()));
        packets.xdp_text = std::move(text->value_or(std::string()));
    } else if (const cos::Array* items = xfa->as_array()) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            // A name pairs with the stream after it; a name at the end has none.
            if ((*items)[i].as_string() != nullptr) {
                if (i + 1 == items->size()) break;
                ++i;
            }
            // An item that is no stream adds neither text nor a newline, and the loop goes on with
            // the next one.
            auto text = read_xfa_packet_stream(document, total, (*items)[i]);
            if (!text) return std::unexpected(std::move(text.error()));
            if (*text) {
                packets.xdp_text += **text;
                packets.xdp_text += '\n';
            }
        }
    }
    // Only the text is cleared; the two flags stay, so a caller can still tell this form from a
    // document without an XFA entry.
    if (packets.xdp_text.find("<template") == std::string::npos) packets.xdp_text.clear();
    return packets;
}

}  // namespace ts::xfa
