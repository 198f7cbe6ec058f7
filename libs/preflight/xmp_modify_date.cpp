/*
 * Edits an XMP packet as plain text, so what lies outside the replaced or inserted part keeps its
 * bytes. with_xmp_modify_date first lets replace_existing look for the name as an element or
 * attribute, and turns to add_missing only when no such place was found. set_xmp_modify_date wraps
 * this for a document: it checks the declaration, converts the date, decodes the metadata stream
 * and stores a new stream under the same object number. Its early returns come before the document
 * is touched.
 */
#include "preflight/xmp_modify_date.hpp"

#include <fmt/format.h>

#include "cos/stream.hpp"
#include "preflight/declared_conformance.hpp"
#include "preflight/document_scan.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_write.hpp"

namespace ts::preflight {
namespace {

constexpr std::string_view kName = "xmp:ModifyDate";
constexpr std::size_t npos = std::string_view::npos;

// Keeps a longer name that merely starts with xmp:ModifyDate from matching. A name at the very end
// of the text does not count either.
bool name_ends_at(std::string_view text, std::size_t at) {
    return at < text.size() && (text[at] == '>' || text[at] == '/' || text[at] == ' ' ||
                                text[at] == '\t' || text[at] == '\r' || text[at] == '\n');
}

// Where a start tag that begins at `from` ends (its '>'), quoted values
// passed over.
std::size_t tag_end(std::string_view text, std::size_t from) {
    // The open quote character, or 0 outside a value. In a="x>y" the '>' is skipped, and an
    // apostrophe inside double quotes does not close them.
    char quote = 0;
    for (std::size_t i = from; i < text.size(); ++i) {
        if (quote != 0) {
            if (text[i] == quote) quote = 0;
        } else if (text[i] == '"' || text[i] == '\'') {
            quote = text[i];
        } else if (text[i] == '>') {
            return i;
        }
    }
    return npos;
}

std::string element(std::string_view date) {
    return fmt::format("<{}>{}</{}>", kName, date, kName);
}

// The element's text, or the whole element when it is empty ("<…/>").
std::optional<std::string> replace_element(std::string_view packet, std::size_t at,
                                           std::string_view date) {
    const std::size_t end = tag_end(packet, at);
    if (end == npos) return std::nullopt;
    std::string out(packet.substr(0, at));
    // `at` is on the '<', so `end` is at least one further and end - 1 stays inside the packet.
    if (packet[end - 1] == '/') {
        out += element(date);
        out += packet.substr(end + 1);
        return out;
    }
    const std::size_t close = packet.find(fmt::format("</{}>", kName), end);
    if (close == npos) return std::nullopt;
    out = std::string(packet.substr(0, end + 1));
    out += date;
    out += packet.substr(close);
    return out;
}

// `value_at` is the index of the opening quote, which the caller has checked. The same character
// must close the value, so the packet keeps its quoting style.
std::optional<std::string> replace_attribute(std::string_view packet, std::size_t value_at,
                                             std::string_view date) {
    const char quote = packet[value_at];
    const std::size_t close = packet.find(quote, value_at + 1);
    if (close == npos) return std::nullopt;
    return fmt::format("{}{}{}", packet.substr(0, value_at + 1), date, packet.substr(close));
}

// The first element or attribute named xmp:ModifyDate, its value replaced.
std::optional<std::string> replace_existing(std::string_view packet, std::string_view date,
                                            bool& found) {
    // Going on from at + 1 passes over hits of neither form, such as a closing tag, where '/'
    // stands before the name.
    for (std::size_t at = packet.find(kName); at != npos; at = packet.find(kName, at + 1)) {
        const std::size_t after = at + kName.size();
        if (at > 0 && packet[at - 1] == '<' && name_ends_at(packet, after)) {
            // Set before the replacement is tried: a place that is cut off then yields nothing,
            // instead of add_missing writing a second date.
            found = true;
            return replace_element(packet, at - 1, date);
        }
        if (after + 1 < packet.size() && packet[after] == '=' &&
            (packet[after + 1] == '"' || packet[after + 1] == '\'')) {
            found = true;
            return replace_attribute(packet, after + 1, date);
        }
    }
    return std::nullopt;
}

// The value is copied still escaped, so it can go back between double quotes as it is. Without a
// double-quoted rdf:about the result is empty and the new description gets rdf:about="".
std::string first_about(std::string_view packet) {
    constexpr std::string_view kAbout = "rdf:about=\"";
    const std::size_t at = packet.find(kAbout);
    if (at == npos) return {};
    const std::size_t close = packet.find('"', at + kAbout.size());
    if (close == npos) return {};
    return std::string(packet.substr(at + kAbout.size(), close - at - kAbout.size()));
}

std::optional<std::string> add_missing(std::string_view packet, std::string_view date) {
    const std::string declaration = fmt::format("xmlns:xmp=\"{}\"", kXmpBasicNs);
    const std::size_t description = packet.find("<rdf:Description");
    if (description != npos) {
        const std::size_t end = tag_end(packet, description);
        // A self-closing description has no body to take the line, and without the declaration the
        // xmp prefix may be unbound there. Both cases go on to a description that brings its own
        // declaration.
        if (end != npos && packet[end - 1] != '/' &&
            packet.substr(description, end - description).find(declaration) != npos) {
            return fmt::format("{}\n   {}{}", packet.substr(0, end + 1), element(date),
                               packet.substr(end + 1));
        }
    }
    const std::size_t rdf_end = packet.find("</rdf:RDF>");
    if (rdf_end == npos) return std::nullopt;
    return fmt::format("{}<rdf:Description rdf:about=\"{}\" {}>{}</rdf:Description>\n{}",
                       packet.substr(0, rdf_end), first_about(packet), declaration, element(date),
                       packet.substr(rdf_end));
}

}  // namespace

std::optional<std::string> with_xmp_modify_date(std::string_view packet, std::string_view date) {
    bool found = false;
    std::optional<std::string> replaced = replace_existing(packet, date, found);
    if (found) return replaced;
    return add_missing(packet, date);
}

bool set_xmp_modify_date(cos::Document& document, std::string_view pdf_date) {
    if (!read_declared_conformance(document).pdfa) return false;
    const std::optional<std::string> date = xmp_date(pdf_date);
    if (!date) return false;
    // The reference is kept, not just the object, because the new stream is stored under its
    // number and generation.
    const std::optional<cos::Reference> reference =
        cos::dict_get_ref(read_catalog(document), "Metadata");
    if (!reference) return false;
    const cos::SharedObject metadata = cos::get_object(document, reference->number);
    const cos::Stream* stream = metadata->as_stream();
    if (stream == nullptr) return false;
    const cos::PdfResult<cos::Bytes> data = cos::decode_stream(*stream, kXmpPacketLimit);
    if (!data) return false;
    // This view points into `data`, which has to stay alive until the comparison below is done.
    const std::string_view packet(reinterpret_cast<const char*>(data->data()), data->size());
    const std::optional<std::string> stamped = with_xmp_modify_date(packet, *date);
    // A packet that already holds this date ends here, so a repeated call does not mark the object
    // as changed.
    if (!stamped || *stamped == packet) return false;
    cos::Dictionary dict = stream->dict;
    // The decoded bytes are stored as they are; a Filter or DecodeParms left behind would make a
    // reader decode plain text. Other entries, such as Subtype, stay in the copied dictionary.
    cos::dict_remove(dict, "Filter");
    cos::dict_remove(dict, "DecodeParms");
    cos::set_object(document, reference->number, reference->generation,
                    cos::Object(cos::new_stream(std::move(dict),
                                                cos::Bytes(stamped->begin(), stamped->end()))));
    return true;
}

}  // namespace ts::preflight
