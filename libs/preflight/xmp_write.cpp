/*
 * Builds an XMP packet from the document information and converts PDF dates to XMP form.
 * build_pdfa_xmp writes the fixed frame and, given a level, the PDF/A identification, then runs
 * through kInfoLines. For each row info_line fetches the entry with info_text, escapes it or
 * converts it with xmp_date, and wraps it in its elements. An entry that is missing, empty or not
 * usable as a date leaves no line.
 */
#include "preflight/xmp_write.hpp"

#include <fmt/format.h>

#include <array>

#include "base/xml_text.hpp"
#include "preflight/xmp_namespaces.hpp"
#include "preflight/xmp_text.hpp"

namespace ts::preflight {
namespace {

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// One information entry: the elements it is written in, outermost first,
// and whether the innermost one carries the default language.
struct InfoLine {
    std::string_view key;
    std::array<std::string_view, 3> elements;  // unused places empty
    bool language;
    bool date;
};

// The packet lists the entries in this order. The ModDate row writes the xmp:ModifyDate element
// that with_xmp_modify_date can later find and replace.
const InfoLine kInfoLines[] = {
    {"Title", {"dc:title", "rdf:Alt", "rdf:li"}, true, false},
    {"Author", {"dc:creator", "rdf:Seq", "rdf:li"}, false, false},
    {"Subject", {"dc:description", "rdf:Alt", "rdf:li"}, true, false},
    {"Keywords", {"pdf:Keywords"}, false, false},
    {"Producer", {"pdf:Producer"}, false, false},
    {"Creator", {"xmp:CreatorTool"}, false, false},
    {"CreationDate", {"xmp:CreateDate"}, false, true},
    {"ModDate", {"xmp:ModifyDate"}, false, true},
};

std::optional<std::string> info_line(const cos::Document& document, const InfoLine& line) {
    const std::optional<std::string> text = info_text(document, line.key);
    if (!text) return std::nullopt;
    const std::optional<std::string> value = line.date ? xmp_date(*text) : escape_xmp_text(*text);
    if (!value) return std::nullopt;
    std::string out = "   ";
    // A filled second place means that all three are used, so a row has to fill either one place
    // or three; with two, an empty tag name would be written.
    const std::size_t depth = line.elements[1].empty() ? 1 : line.elements.size();
    for (std::size_t i = 0; i < depth; ++i) {
        const bool innermost = i + 1 == depth;
        out += fmt::format("<{}{}>", line.elements[i],
                           innermost && line.language ? " xml:lang=\"x-default\"" : "");
    }
    out += *value;
    // Closes the innermost element first. The test comes before the decrement, so the unsigned
    // index ends at 0 without wrapping.
    for (std::size_t i = depth; i-- > 0;) out += fmt::format("</{}>", line.elements[i]);
    out += '\n';
    return out;
}

}  // namespace

std::string build_pdfa_xmp(const cos::Document& document, std::optional<PdfaLevel> level) {
    std::string out = fmt::format(
        "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>\n"
        "<x:xmpmeta xmlns:x=\"{}\">\n"
        "<rdf:RDF xmlns:rdf=\"{}\">\n"
        "<rdf:Description rdf:about=\"\"\n"
        "xmlns:dc=\"{}\"\n"
        "xmlns:pdf=\"{}\"\n"
        "xmlns:xmp=\"{}\"",
        kXmpMetaNs, kRdfNs, kDublinCoreNs, kPdfNs, kXmpBasicNs);
    // The rdf:Description start tag is still open at this point, and each branch has to close it
    // with its own '>'.
    if (level) {
        out += fmt::format(
            "\nxmlns:pdfaid=\"{}\">\n"
            "<pdfaid:part>{}</pdfaid:part>\n"
            "<pdfaid:conformance>B</pdfaid:conformance>\n",
            kPdfaIdNs, pdfa_part_text(*level));
    } else {
        out += ">\n";
    }
    for (const InfoLine& line : kInfoLines) {
        if (const std::optional<std::string> text = info_line(document, line)) out += *text;
    }
    out +=
        "  </rdf:Description>\n"
        "</rdf:RDF>\n"
        "</x:xmpmeta>\n"
        "<?xpacket end=\"w\"?>";
    return out;
}

// The Info entry and the value under `key` are both resolved, since either may be an indirect
// reference. A value that is not a string, or decodes to nothing, counts as absent.
std::optional<std::string> info_text(const cos::Document& document, std::string_view key) {
    const cos::Object* entry = cos::dict_get(document.trailer, "Info");
    if (entry == nullptr) return std::nullopt;
    const std::optional<cos::Dictionary> info = cos::resolve_dict(document, *entry);
    if (!info) return std::nullopt;
    const cos::Object* value = cos::dict_get(*info, key);
    if (value == nullptr) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::PdfString* string = resolved->as_string();
    if (string == nullptr) return std::nullopt;
    std::string text = cos::decode_text_string(string->bytes);
    if (text.empty()) return std::nullopt;
    return text;
}

// Double quotes are escaped too, so the result fits element text and a double-quoted attribute
// alike. Apostrophes stay as they are.
std::string escape_xmp_text(std::string_view text) {
    std::string out(text);
    // The ampersand first, so the entities written after it stay as they are.
    base::replace_all(out, "&", "&amp;");
    base::replace_all(out, "<", "&lt;");
    base::replace_all(out, ">", "&gt;");
    base::replace_all(out, "\"", "&quot;");
    return out;
}

// Missing parts get defaults: "D:20240305" becomes 2024-03-05T00:00:00Z.
std::optional<std::string> xmp_date(std::string_view text) {
    text = trim_ascii_space(text);
    while (text.starts_with("D:")) text.remove_prefix(2);
    std::size_t digits = 0;
    while (digits < text.size() && ascii_digit(text[digits])) ++digits;
    // The year is the one part without a default, so fewer than four leading digits give no date.
    if (digits < 4) return std::nullopt;
    const std::string_view run = text.substr(0, digits);
    // A field needs both of its digits. In 2024031 the month is 03, but the day would need an
    // eighth digit and falls back to 01.
    const auto field = [&](std::size_t at, std::string_view fallback) {
        return at + 2 <= run.size() ? run.substr(at, 2) : fallback;
    };
    // Stays Z unless a plus or minus follows the digits directly.
    std::string zone = "Z";
    if (digits < text.size() && (text[digits] == '+' || text[digits] == '-')) {
        std::string zone_digits;
        // Skips the apostrophes and stops collecting at four digits: +01'00' gathers 0100 and
        // gives +01:00, while +02 gives +02:00.
        for (char c : text.substr(digits + 1)) {
            if (ascii_digit(c) && zone_digits.size() < 4) zone_digits += c;
        }
        const std::string hours = zone_digits.size() >= 2 ? zone_digits.substr(0, 2) : "00";
        const std::string minutes = zone_digits.size() >= 4 ? zone_digits.substr(2, 2) : "00";
        zone = fmt::format("{}{}:{}", text[digits], hours, minutes);
    }
    return fmt::format("{}-{}-{}T{}:{}:{}{}", run.substr(0, 4), field(4, "01"), field(6, "01"),
                       field(8, "00"), field(10, "00"), field(12, "00"), zone);
}

}  // namespace ts::preflight
