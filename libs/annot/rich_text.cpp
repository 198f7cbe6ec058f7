/*
 * Turns a text box's plain /Contents into XHTML paragraphs and wraps them with the size, colour
 * and alignment read from /DA and /Q. The same three values go into the /DS style string and the
 * /RC body, so the two agree. The text is decoded first, then split at line feeds and escaped line
 * by line.
 */
#include "annot/rich_text.hpp"

#include <fmt/format.h>

#include <cmath>

#include "annot/appearance_writer.hpp"
#include "annot/comment_model.hpp"
#include "annot/text_appearance.hpp"
#include "base/utf8.hpp"

namespace ts::annot {
namespace {

// XML 1.0 forbids the other controls below 0x20 as well as 0xFFFE and 0xFFFF. It permits 0x7F to
// 0x9F, but they are dropped here too.
bool xml_can_carry(char32_t c) {
    if (c < 0x20) return c == U'\t' || c == U'\n' || c == U'\r';
    if (c >= 0x7F && c <= 0x9F) return false;
    return c != 0xFFFE && c != 0xFFFF;
}

std::string colour_text(const std::array<double, 3>& rgb) {
    std::string text = "#";
    for (double c : rgb) {
        // std::clamp lets NaN through, and converting NaN to unsigned is undefined. A component of
        // 0.5 becomes 127.5, rounds to 128 and prints as 80.
        const double clamped = std::isnan(c) ? 0 : std::clamp(c, 0.0, 1.0);
        text += fmt::format("{:02X}", static_cast<unsigned>(std::round(clamped * 255)));
    }
    return text;
}

// There is no document to look in, so a /Q that is a reference counts as left, as do a missing one
// and numbers other than 1 and 2.
std::string_view alignment(const cos::Dictionary& annot) {
    const cos::Object* q = cos::dict_get(annot, "Q");
    const std::optional<std::int64_t> value =
        q && !q->as_ref() ? cos::object_to_int(*q) : std::nullopt;
    if (value == 1) return "center";
    if (value == 2) return "right";
    return "left";
}

}  // namespace

std::string rich_text_paragraph(std::string_view line) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    std::string text = "<p dir=\"ltr\">";
    for (std::size_t pos = 0; pos < line.size();) {
        // Moves pos past the code point, so the loop has no step of its own. Escaping in a single
        // pass keeps the ampersand of an escape from being escaped again.
        const char32_t c = base::next_code_point(line, pos);
        if (!xml_can_carry(c)) continue;
        switch (c) {
            case U'&':
                text += "&amp;";
                break;
            case U'<':
                text += "&lt;";
                break;
            case U'>':
                text += "&gt;";
                break;
            case U'"':
                text += "&quot;";
                break;
            default:
                base::append_utf8(text, c);
        }
    }
    return text + "</p>";
}

void write_text_box_rich_text(cos::Dictionary& annot) {
    const cos::Object* contents = cos::dict_get(annot, "Contents");
    const cos::PdfString* string = contents ? contents->as_string() : nullptr;
    const std::string text = string ? cos::decode_text_string(string->bytes) : std::string();
    const DefaultAppearance da = read_default_appearance(annot);
    const std::string colour = colour_text(da.colour);
    const std::string size = format_number(da.size);
    const std::string_view align = alignment(annot);

    std::string paragraphs;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find('\n', start);
        // After the last line feed end is npos, and substr cuts the huge length to what remains.
        // Empty text gives one empty paragraph, and a trailing line feed adds one.
        paragraphs += rich_text_paragraph(std::string_view(text).substr(start, end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    const std::string ds =
        fmt::format("font: Helvetica {}pt; text-align:{}; color:{}", size, align, colour);
    const std::string rc = fmt::format(
        "<?xml version=\"1.0\"?><body xmlns=\"http://www.w3.org/1999/xhtml\" "
        "xmlns:xfa=\"http://www.xfa.org/schema/xfa-data/1.0/\" xfa:spec=\"2.0.2\" "
        "style=\"font-size:{}pt;text-align:{};color:{};font-weight:normal;font-style:normal;"
        "font-family:Helvetica;font-stretch:normal\">{}</body>",
        size, align, colour, paragraphs);
    const cos::PdfString ds_string = cos::text_string_object(ds);
    const cos::PdfString rc_string = cos::text_string_object(rc);
    dict_set_string(annot, "DS", ds_string.bytes, ds_string.hex);
    dict_set_string(annot, "RC", rc_string.bytes, rc_string.hex);
}

}  // namespace ts::annot
