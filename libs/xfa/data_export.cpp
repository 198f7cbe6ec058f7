/*
 * Exports a document's form data as standalone XML, either the data alone or a full XDP that also
 * points to the PDF. export_xfa_data finds the stored datasets text, export_contents parses it and
 * picks the elements, and serialize_element cuts them out of the source text, adding the
 * namespaces they inherit. Node offsets refer to the exact string that was parsed, so that string
 * must travel with the nodes. Absent datasets give an empty packet, while text that can't be
 * parsed is an error.
 */
#include "xfa/data_export.hpp"

#include <fmt/format.h>

#include "cos/object_dictionary.hpp"
#include "cos/stream.hpp"
#include "xfa/datasets.hpp"
#include "xfa/datasets_store.hpp"
#include "xfa/form_access.hpp"
#include "xfa/packets.hpp"
#include "xfa/xml_edit.hpp"
#include "xfa/xml_text.hpp"

namespace ts::xfa {

namespace {

constexpr std::size_t kMaxExportDepth = 1024;

XfaError unreadable_data() { return XfaError(XfaError::Message{"the XFA data could not be read"}); }

// The datasets text as stored: the packet of an XFA array, or the whole
// XDP of a single stream; nothing when a link on the way is missing.
std::expected<std::optional<std::string>, XfaError> find_datasets_text(
    const cos::Document& document) {
    const std::optional<AcroFormRef> form = acroform_dictionary(document);
    const cos::Object* xfa_entry = form ? cos::dict_get(form->dictionary, "XFA") : nullptr;
    if (xfa_entry == nullptr) return std::nullopt;
    const cos::SharedObject xfa = cos::resolve_object(document, *xfa_entry);
    // A single stream holds all packets in one text, so it is returned whole and export_contents
    // searches it for the datasets element.
    if (xfa->as_stream() != nullptr) return read_packet_text(document, *xfa);
    const cos::Array* items = xfa->as_array();
    if (items == nullptr) return std::nullopt;
    const std::optional<std::size_t> name_at = find_datasets_entry(document, *items);
    if (!name_at) return std::nullopt;
    // In an XFA array each packet's stream follows its name, hence the + 1.
    return read_packet_text(document, (*items)[*name_at + 1]);
}

// Tests the starting node too, then goes on in document order. Comparing local names makes the
// prefix irrelevant, and an empty node means no match.
XmlNode first_element_named(XmlNode from, std::string_view name) {
    for (XmlNode node = from; node; node = node.next_in_document()) {
        if (node.is_element() && node.local_name() == name) return node;
    }
    return {};
}

struct ExportContents {
    std::string packet;
    // Empty when the packet has no data element; the caller then exports the packet instead.
    std::optional<std::string> data;
};

std::expected<ExportContents, XfaError> export_contents(const std::string& text) {
    // Measured on the raw text, before any parsing, so overly deep input never reaches read_xml.
    if (xml_nesting_depth(text) > kMaxExportDepth) return std::unexpected(unreadable_data());
    std::string wrapped;
    std::string_view parsed_text = text;
    std::expected<XmlDocument, std::string> xml = read_xml(text, kDatasetsNodeLimit);
    // Text that doesn't parse alone gets a second try inside a wrapper element, which can help
    // when it has several top-level elements. The wrapped string is declared outside this block
    // because parsed_text goes on viewing it.
    if (!xml) {
        wrapped = wrapper_start_tag() + text + std::string(kWrapperEndTag);
        xml = read_xml(wrapped, kDatasetsNodeLimit);
        if (!xml) return std::unexpected(unreadable_data());
        // From here offsets count from the start of the wrapper, so cutting from the unwrapped
        // text would give the wrong piece.
        parsed_text = wrapped;
    }
    const XmlNode datasets = first_element_named(xml->root(), "datasets");
    if (!datasets) return ExportContents{new_datasets_packet(""), std::nullopt};
    std::optional<std::string> packet = serialize_element(parsed_text, datasets);
    XmlNode data;
    // Looks only at direct children and takes the first match, so a form field named "data" deeper
    // down is not picked up.
    for (XmlNode child : children_of(datasets)) {
        if (child.is_element() && child.local_name() == "data") {
            data = child;
            break;
        }
    }
    std::optional<std::string> data_content;
    // Tells a data element that couldn't be cut out, an error, from one that isn't there, which is
    // allowed.
    bool data_failed = false;
    if (data) {
        XmlNode only;
        std::size_t elements = 0;
        for (XmlNode child : children_of(data)) {
            if (!child.is_element()) continue;
            only = child;
            ++elements;
        }
        // A single child element is exported by itself. With none or several, the data element is
        // kept around them so the result still has one root.
        data_content = serialize_element(parsed_text, elements == 1 ? only : data);
        data_failed = !data_content;
    }
    if (!packet || data_failed) return std::unexpected(unreadable_data());
    return ExportContents{std::move(*packet), std::move(data_content)};
}

}  // namespace

// A packet that isn't a stream, or whose bytes can't be decoded as text, gives an empty result;
// only a failure to decode the stream is an error.
std::expected<std::optional<std::string>, XfaError> read_packet_text(const cos::Document& document,
                                                                     const cos::Object& packet) {
    const cos::SharedObject resolved = cos::resolve_object(document, packet);
    const cos::Stream* stream = resolved->as_stream();
    if (stream == nullptr) return std::nullopt;
    auto bytes = decode_whole_packet(*stream);
    if (!bytes) return std::unexpected(XfaError(XfaError::Pdf{std::move(bytes.error())}));
    std::optional<XfaText> text = decode_xfa_text(
        std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
    if (!text) return std::nullopt;
    return std::move(text->text);
}

// The text must be the string the element was parsed from. Copying the source keeps the element's
// own markup as written, but cut off from its ancestors it would lose the prefixes they declare,
// so those are added to its start tag.
std::optional<std::string> serialize_element(std::string_view text, XmlNode element) {
    if (!element.is_element()) return std::nullopt;
    const std::size_t begin = element.begin_offset();
    const std::size_t end = element.end_offset();
    // Rejects empty or reversed ranges and any that run past the text, before substr uses them.
    if (begin >= end || end > text.size()) return std::nullopt;
    const std::string_view source = text.substr(begin, end - begin);
    if (!start_tag_end(source, 0, source.size())) return std::nullopt;
    // Declarations the start tag makes itself need no copy; compared by
    // prefix, not by searching the tag's text.
    const std::span<const XmlNamespace> own = element.declared_namespaces();
    std::string added;
    for (const XmlNamespace& scope : element.namespaces_in_scope()) {
        const bool declared_here = std::ranges::any_of(
            own, [&](const XmlNamespace& mine) { return mine.prefix == scope.prefix; });
        // Adding a prefix the tag already declares would repeat an attribute, which XML forbids,
        // and the element's own declaration takes precedence anyway.
        if (declared_here) continue;
        added += scope.prefix.empty() ? " xmlns" : fmt::format(" xmlns:{}", scope.prefix);
        added += fmt::format("=\"{}\"", xml_escape_text(scope.uri).text);
    }
    if (added.empty()) return std::string(source);
    const std::optional<std::string> name = start_tag_name(source, 0, source.size());
    if (!name) return std::nullopt;
    std::string out(source);
    // The position is just after '<' and the name: for <a b="1"/> that is 2, giving <a xmlns:x="u"
    // b="1"/>.
    out.insert(1 + name->size(), added);
    return out;
}

std::expected<std::string, XfaError> export_xfa_data(const cos::Document& document, bool xdp,
                                                     std::string_view pdf_href) {
    auto packets = read_xfa_packets(document);
    if (!packets) return std::unexpected(std::move(packets.error()));
    // A document without XFA is an error, unlike one whose XFA merely lacks datasets.
    if (!*packets) return std::unexpected(XfaError(XfaError::NotXfa{}));
    auto text = find_datasets_text(document);
    if (!text) return std::unexpected(std::move(text.error()));
    // Stays in use when no datasets text is found, so the export is still a valid, empty packet.
    ExportContents contents{new_datasets_packet(""), std::nullopt};
    if (*text) {
        auto found = export_contents(**text);
        if (!found) return std::unexpected(std::move(found.error()));
        contents = std::move(*found);
    }
    constexpr std::string_view kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    if (!xdp) {
        return fmt::format("{}{}\n", kDeclaration, contents.data.value_or(contents.packet));
    }
    // The href is escaped because it is placed inside a quoted attribute.
    return fmt::format(
        "{}<xdp:xdp xmlns:xdp=\"{}\">\n{}\n<pdf href=\"{}\" xmlns=\"{}\"/>\n</xdp:xdp>\n",
        kDeclaration, kXdpNamespace, contents.packet, xml_escape_text(pdf_href).text,
        kXdpPdfNamespace);
}

}  // namespace ts::xfa
