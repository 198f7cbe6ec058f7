/*
 * Reads, edits and creates XMP packets as text, without an XML parser. sync_info_to_xmp carries a
 * document information value into the catalog's metadata stream: it decodes the stream, has
 * update_xmp_property edit the packet and stores the result under the same object number. An edit
 * tries the property as an element first, then as an attribute, and otherwise adds a new
 * rdf:Description. An empty optional means that there is nothing to write, and the caller then
 * leaves the packet alone.
 */
#include "organize/xmp.hpp"

#include <array>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "base/xml_text.hpp"
#include "cos/stream.hpp"
#include "organize/dictionary_like.hpp"

namespace ts::organize {
namespace {

struct XmpMapping {
    std::string_view key;
    std::string_view property;
    std::string_view namespace_uri;
    XmpForm form;
};

// Information keys with a counterpart in XMP, and the shape each value takes there. A key outside
// the table, such as CreationDate, is not carried over.
constexpr std::array<XmpMapping, 6> kInfoToXmp = {{
    {"Title", "dc:title", kDublinCoreNamespace, XmpForm::LanguageAlternative},
    {"Author", "dc:creator", kDublinCoreNamespace, XmpForm::OrderedArray},
    {"Subject", "dc:description", kDublinCoreNamespace, XmpForm::LanguageAlternative},
    {"Creator", "xmp:CreatorTool", kXmpBasicNamespace, XmpForm::Simple},
    {"Keywords", "pdf:Keywords", kPdfSchemaNamespace, XmpForm::Simple},
    {"Producer", "pdf:Producer", kPdfSchemaNamespace, XmpForm::Simple},
}};

// The code point that ends just before `pos`.
char32_t code_point_before(std::string_view text, std::size_t pos, std::size_t& start) {
    // Steps back over UTF-8 continuation bytes, four bytes at most, so malformed text cannot send
    // it far. For a three-byte character ending at 10, start becomes 7. pos must be above zero, or
    // the first decrement wraps around.
    start = pos;
    do {
        --start;
    } while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80 &&
             pos - start < 4);
    std::size_t at = start;
    return base::next_code_point(text, at);
}

bool white_space_before(std::string_view text, std::size_t pos) {
    // Nothing stands before the first byte, and code_point_before may not be called with 0.
    if (pos == 0) return false;
    std::size_t start = 0;
    return base::is_white_space(code_point_before(text, pos, start));
}

// Gives text.size() when only white space is left, so callers compare the result with the size
// before they index.
std::size_t skip_white_space(std::string_view text, std::size_t pos) {
    while (pos < text.size()) {
        std::size_t next = pos;
        if (!base::is_white_space(base::next_code_point(text, next))) break;
        pos = next;
    }
    return pos;
}

// All positions are byte offsets into the packet that was searched and mean nothing in an edited
// copy.
struct XmpAttribute {
    std::size_t start = 0;  // the white space before the name
    std::size_t value_start = 0;
    std::size_t value_end = 0;  // the closing quote
    char quote = '"';
};

// An occurrence of the name counts when white space stands before it, it lies inside a tag, and an
// equals sign and a quoted value follow. Others are passed over, so the word in running text is
// not mistaken for an attribute.
std::optional<XmpAttribute> find_xmp_attribute(std::string_view packet, std::string_view name) {
    if (name.empty()) return std::nullopt;
    // The last '<' and '>' before the occurrence, found in one forward pass
    // so that many occurrences cost linear time.
    std::size_t scanned = 0;
    std::size_t last_open = std::string_view::npos;
    std::size_t last_close = std::string_view::npos;
    for (std::size_t pos = packet.find(name); pos != std::string_view::npos;
         pos = packet.find(name, pos + name.size())) {
        for (; scanned < pos; ++scanned) {
            if (packet[scanned] == '<') last_open = scanned;
            if (packet[scanned] == '>') last_close = scanned;
        }
        if (!white_space_before(packet, pos)) continue;
        // Inside a tag means that the nearest angle bracket to the left is an opening one.
        const bool in_tag = last_open != std::string_view::npos &&
                            (last_close == std::string_view::npos || last_close < last_open);
        if (!in_tag) continue;
        std::size_t at = skip_white_space(packet, pos + name.size());
        if (at >= packet.size() || packet[at] != '=') continue;
        at = skip_white_space(packet, at + 1);
        if (at >= packet.size() || (packet[at] != '"' && packet[at] != '\'')) continue;
        const char quote = packet[at];
        const std::size_t close = packet.find(quote, at + 1);
        // A value without its closing quote ends the whole search; later occurrences are not
        // tried.
        if (close == std::string_view::npos) return std::nullopt;
        std::size_t start = pos;
        // Takes in the entire run of white space before the name, so that cutting out the
        // attribute leaves no gap behind.
        while (start > 0) {
            std::size_t before = 0;
            if (!base::is_white_space(code_point_before(packet, start, before))) break;
            start = before;
        }
        return XmpAttribute{start, at + 1, close, quote};
    }
    return std::nullopt;
}

// Wraps a value in the container its form asks for. The text is inserted as it is, so it must
// already have gone through xml_escape. For an ordered array, dc:creator with Ann gives
// <dc:creator><rdf:Seq><rdf:li>Ann</rdf:li></rdf:Seq></dc:creator>.
std::string element_text(std::string_view name, XmpForm form, std::string_view escaped) {
    std::string out = "<";
    out += name;
    out += '>';
    switch (form) {
        case XmpForm::LanguageAlternative:
            out += "<rdf:Alt><rdf:li xml:lang=\"x-default\">";
            out += escaped;
            out += "</rdf:li></rdf:Alt>";
            break;
        case XmpForm::OrderedArray:
            out += "<rdf:Seq><rdf:li>";
            out += escaped;
            out += "</rdf:li></rdf:Seq>";
            break;
        case XmpForm::Simple:
            out += escaped;
            break;
    }
    out += "</";
    out += name;
    out += '>';
    return out;
}

// Adds the element in an rdf:Description of its own just before the last </rdf:RDF>, and gives
// nothing when that tag is missing. The new block declares the namespace itself, so it does not
// depend on what the packet declares elsewhere.
std::optional<std::string> insert_xmp_property(std::string_view packet, std::string_view name,
                                               std::string_view namespace_uri,
                                               std::string_view element) {
    // For dc:title the prefix is dc.
    const std::string_view prefix = name.substr(0, name.find(':'));
    const std::size_t end = packet.rfind("</rdf:RDF>");
    if (end == std::string_view::npos) return std::nullopt;
    std::string about;
    // RDF ties descriptions to a resource by rdf:about, so the first value found in the packet is
    // repeated to keep the new property with the same subject. Without one it stays empty.
    if (auto attribute = find_xmp_attribute(packet, "rdf:about")) {
        about =
            packet.substr(attribute->value_start, attribute->value_end - attribute->value_start);
        // The value is copied in its escaped form, but it may come from single quotes and hold a
        // bare double quote, which would end the attribute written here: 'a"b' becomes "a&quot;b".
        base::replace_all(about, "\"", "&quot;");
    }
    std::string out;
    out.reserve(packet.size() + element.size() + about.size() + 128);
    out.append(packet.substr(0, end));
    out += "<rdf:Description rdf:about=\"";
    out += about;
    out += "\" xmlns:";
    out += prefix;
    out += "=\"";
    out += namespace_uri;
    out += "\">";
    out += element;
    out += "</rdf:Description>\n";
    out.append(packet.substr(end));
    return out;
}

// The element route: the first "<name" followed by a separator, replaced
// whole (or deleted); none when no such element can be delimited.
std::optional<std::string> replace_element(std::string_view packet, std::string_view name,
                                           const std::optional<std::string>& element) {
    const std::string open = "<" + std::string(name);
    for (std::size_t pos = packet.find(open); pos != std::string_view::npos;
         pos = packet.find(open, pos + open.size())) {
        const std::size_t after = pos + open.size();
        if (after >= packet.size()) continue;
        const char c = packet[after];
        std::size_t next = after;
        // The name must end here, or a search for pdf:Key would also match <pdf:Keywords>.
        const bool separator = c == ' ' || c == '/' || c == '>' ||
                               base::is_white_space(base::next_code_point(packet, next));
        if (!separator) continue;
        const std::size_t gt = packet.find('>', after);
        if (gt == std::string_view::npos) return std::nullopt;
        std::size_t end;
        // A self-closing element ends at its own bracket; any other runs to the first matching end
        // tag after it.
        if (packet[gt - 1] == '/') {
            end = gt + 1;
        } else {
            const std::string close = "</" + std::string(name) + ">";
            const std::size_t found = packet.find(close, gt);
            if (found == std::string_view::npos) return std::nullopt;
            end = found + close.size();
        }
        std::string out(packet.substr(0, pos));
        if (element) out += *element;
        out.append(packet.substr(end));
        return out;
    }
    return std::nullopt;
}

}  // namespace

// Escapes text for element content and for double-quoted attributes. Apostrophes are left alone,
// so a single-quoted attribute needs one more step from the caller.
std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : base::code_points(text)) {
        // XML 1.0 does not allow most of these characters even as references, so they are dropped,
        // not escaped: a<b followed by U+0007 gives a&lt;b. Tab, newline and carriage return are
        // kept.
        if ((c < 0x20 && c != U'\t' && c != U'\n' && c != U'\r') || (c >= 0x7F && c <= 0x9F) ||
            c == 0xFFFE || c == 0xFFFF) {
            continue;
        }
        switch (c) {
            case U'&':
                out += "&amp;";
                break;
            case U'<':
                out += "&lt;";
                break;
            case U'>':
                out += "&gt;";
                break;
            case U'"':
                out += "&quot;";
                break;
            default:
                base::append_utf8(out, c);
        }
    }
    return out;
}

// Looks for the property as an attribute in double quotes, then in single quotes, then as an
// element. An empty value counts as absent, and an attribute without its closing quote ends the
// search with no result.
std::optional<std::string> xmp_simple_value(std::string_view packet, std::string_view name) {
    for (const char quote : {'"', '\''}) {
        const std::string opening = std::string(name) + "=" + quote;
        const std::size_t at = packet.find(opening);
        if (at == std::string_view::npos) continue;
        const std::size_t start = at + opening.size();
        const std::size_t end = packet.find(quote, start);
        if (end == std::string_view::npos) return std::nullopt;
        std::string value = base::xml_unescape(packet.substr(start, end - start));
        if (value.empty()) return std::nullopt;
        return value;
    }
    const std::string open = "<" + std::string(name) + ">";
    const std::size_t at = packet.find(open);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + open.size();
    const std::size_t end = packet.find("</" + std::string(name) + ">", start);
    if (end == std::string_view::npos) return std::nullopt;
    // Trimming comes before unescaping, so it sees only the white space literally present in the
    // packet. Attribute values are not trimmed.
    std::string value =
        base::xml_unescape(base::trim_white_space(packet.substr(start, end - start)));
    if (value.empty()) return std::nullopt;
    return value;
}

// Sets one property, or removes it when the value is empty. The result is a whole new packet;
// nothing is returned for an oversized packet, an empty name, a removal that finds no property, or
// an insertion that finds no place.
std::optional<std::string> update_xmp_property(std::string_view packet, std::string_view name,
                                               std::string_view namespace_uri, XmpForm form,
                                               std::string_view value) {
    if (packet.size() > kMaxXmpPacket || name.empty()) return std::nullopt;
    const std::string escaped = xml_escape(value);
    const std::optional<std::string> element =
        value.empty() ? std::nullopt : std::optional(element_text(name, form, escaped));

    // With no element to write, this deletes the existing one. A failure only means that no such
    // element could be delimited, so the attribute is tried next.
    if (auto replaced = replace_element(packet, name, element)) return replaced;

    const auto attribute = find_xmp_attribute(packet, name);
    if (!attribute) {
        if (!element) return std::nullopt;
        return insert_xmp_property(packet, name, namespace_uri, *element);
    }
    // A simple value can stay an attribute, so only the text between the quotes changes:
    // pdf:Keywords="old" becomes pdf:Keywords="new", and the rest of the tag is untouched.
    if (form == XmpForm::Simple && element) {
        std::string inside = escaped;
        // xml_escape leaves apostrophes bare, and one of them would close a single-quoted value
        // early.
        if (attribute->quote == '\'') base::replace_all(inside, "'", "&apos;");
        std::string out(packet.substr(0, attribute->value_start));
        out += inside;
        out.append(packet.substr(attribute->value_end));
        return out;
    }
    // Arrays and language alternatives cannot be held in an attribute. The attribute is cut out
    // together with the white space before it, and the value returns as an element, so the
    // property does not appear twice.
    std::string without(packet.substr(0, attribute->start));
    without.append(packet.substr(attribute->value_end + 1));
    if (!element) return without;
    return insert_xmp_property(without, name, namespace_uri, *element);
}

// Every early return leaves the document as it was: an unmapped key, no metadata stream,
// undecodable data or a packet that cannot be edited is passed over without an error.
void sync_info_to_xmp(cos::Document& document, std::string_view key, std::string_view value) {
    const XmpMapping* mapping = nullptr;
    for (const XmpMapping& entry : kInfoToXmp) {
        if (entry.key == key) mapping = &entry;
    }
    if (!mapping) return;
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    if (!root) return;
    const cos::SharedObject catalog = cos::get_object(document, root->number);
    const cos::Dictionary* catalog_dict = dictionary_of(*catalog);
    if (!catalog_dict) return;
    const std::optional<cos::Reference> metadata = cos::dict_get_ref(*catalog_dict, "Metadata");
    if (!metadata) return;
    const cos::SharedObject object = cos::get_object(document, metadata->number);
    const cos::Stream* stream = object->as_stream();
    if (!stream) return;
    const auto decoded = cos::decode_stream(*stream, kMaxXmpPacket);
    if (!decoded) return;
    const std::string_view packet(reinterpret_cast<const char*>(decoded->data()), decoded->size());
    // The searches and inserted text assume UTF-8, so a packet in another encoding is not touched.
    if (!base::is_valid_utf8(packet)) return;
    const auto updated = update_xmp_property(packet, mapping->property, mapping->namespace_uri,
                                             mapping->form, value);
    if (!updated) return;

    cos::Dictionary dict = stream->dict;
    // The new bytes are stored unfiltered, so entries describing the old encoding and length must
    // go, or a reader would try to decode plain text. Other entries of the dictionary are kept.
    for (std::string_view gone : {"Filter", "DecodeParms", "DL", "Length"}) {
        cos::dict_remove(dict, gone);
    }
    cos::Stream rewritten =
        cos::new_stream(std::move(dict), cos::Bytes(updated->begin(), updated->end()));
    // Number and generation stay the same, so the catalog's /Metadata reference still leads here.
    cos::set_object(document, metadata->number, cos::object_generation(document, metadata->number),
                    cos::Object(std::move(rewritten)));
}

// Writes a complete new packet with a single description. The version is always included, while
// the title, trapped state and conformance appear only when there is something to say.
std::string build_xmp_packet(std::string_view title, std::optional<TrappedState> trapped,
                             std::string_view pdfx_version,
                             std::optional<std::string_view> pdfx_conformance) {
    // The begin attribute holds the UTF-8 byte order mark, which tells a packet scanner the
    // encoding.
    std::string out = "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n";
    out += "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n";
    out += "<rdf:RDF xmlns:rdf=\"" + std::string(kRdfNamespace) + "\">\n";
    // This start tag stays open over the next lines, since each prefix used below has to be
    // declared in it.
    out += "<rdf:Description rdf:about=\"\"\n";
    out += "xmlns:dc=\"" + std::string(kDublinCoreNamespace) + "\"\n";
    out += "xmlns:pdf=\"" + std::string(kPdfSchemaNamespace) + "\"\n";
    out += "xmlns:pdfxid=\"" + std::string(kPdfxIdNamespace) + "\">\n";
    // A title of nothing but white space is left out; any other is written untrimmed.
    if (!base::trim_white_space(title).empty()) {
        out += "   " + element_text("dc:title", XmpForm::LanguageAlternative, xml_escape(title)) +
               "\n";
    }
    // No value writes no element, which differs from an explicit Unknown.
    if (trapped) {
        const char* state = *trapped == TrappedState::True    ? "True"
                            : *trapped == TrappedState::False ? "False"
                                                              : "Unknown";
        out += std::string("   <pdf:Trapped>") + state + "</pdf:Trapped>\n";
    }
    out += "   <pdfxid:GTS_PDFXVersion>" + xml_escape(pdfx_version) + "</pdfxid:GTS_PDFXVersion>\n";
    if (pdfx_conformance) {
        out += "   <pdfxid:GTS_PDFXConformance>" + xml_escape(*pdfx_conformance) +
               "</pdfxid:GTS_PDFXConformance>\n";
    }
    out += "  </rdf:Description>\n";
    out += "</rdf:RDF>\n";
    out += "</x:xmpmeta>\n";
    out += "<?xpacket end=\"w\"?>";
    return out;
}

}  // namespace ts::organize
