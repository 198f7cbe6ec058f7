/*
 * Finds characters that no face can show, and writes wrapped text in Helvetica and the fallback
 * faces as content operators. The writer enters the fonts into the resources first, then wraps the
 * text and aligns and places one line at a time inside a single BT/ET pair.
 */
#include "annot/fallback_text.hpp"

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "fonts/text_page_faces.hpp"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

constexpr std::string_view kHelvetica = "Helv";

// The faces read once per thread, for asking which character they map.
const fonts::TextPageFaces& probing_faces() {
    thread_local const fonts::TextPageFaces faces =
        fonts::TextPageFaces::with_fallbacks(std::string(kHelvetica));
    return faces;
}

}  // namespace

std::optional<char32_t> first_char_without_face(std::string_view text) {
    const fonts::TextPageFaces& faces = probing_faces();
    for (const char32_t c : base::code_points(text)) {
        if (base::is_white_space(c)) continue;
        if (!faces.face_of(c)) return c;
    }
    return std::nullopt;
}

void write_text_in_fallback_faces(cos::Document& document, Drawing& d, std::string_view text,
                                  double size, double left, double width, double top,
                                  double bottom, std::int64_t align) {
    fonts::TextPageFaces faces = fonts::TextPageFaces::with_fallbacks(std::string(kHelvetica));
    // Comes before the /Font lookup, so that there is a dictionary for embed to fill. The name has
    // to match the /Helv selected by the Tf below.
    add_font_resource(d.resources, kHelvetica, "Helvetica");
    cos::Dictionary* fonts = nullptr;
    if (cos::Object* entry = cos::dict_get_mut(d.resources, "Font")) fonts = entry->as_dict();
    if (fonts) faces.embed(document, text, *fonts, fonts::TextPageFaces::Programs::whole_shared);

    d.content.text("BT\n/Helv ").number(size).text("Tf\n");
    // Starts as the face that the Tf above has just selected.
    int current = fonts::TextPageFaces::kHelvetica;
    double y = top;
    const auto units = [&faces](char32_t c) { return faces.units(c); };
    for (const std::string& line : fonts::wrap_text_measured(text, size, width, units)) {
        // Written as a negation so that a NaN baseline stops the loop too. With top 100, bottom 70
        // and size 12 the baselines 100, 85.6 and 71.2 are written and 56.8 is not.
        if (!(y >= bottom) || d.content.full()) break;
        const double line_width = faces.width(line, size);
        const double x = align == 1   ? left + (width - line_width) / 2
                         : align == 2 ? left + width - line_width
                                      : left;
        // Tm sets the position absolutely, so no line depends on where the one before it ended.
        d.content.text("1 0 0 1 ").number(x).number(y).text("Tm ");
        d.content.text(faces.show_line(line, size, current)).text("\n");
        y -= 1.2 * size;
    }
    d.content.text("ET\n");
}

}  // namespace ts::annot
