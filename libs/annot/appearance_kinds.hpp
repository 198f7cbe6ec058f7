#pragma once
// The drawing of each kind of comment, called by build_appearance once the
// shared entries (rectangle, colour, opacity, border) have been read.
#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "annot/appearance_writer.hpp"
#include "cos/document.hpp"

namespace ts::annot {

struct Drawing {
    Drawing(const cos::Dictionary& dict, std::size_t max_content)
        : annot(dict), content(max_content) {}

    const cos::Dictionary& annot;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // the normalised /Rect
    Colour colour;
    double border = 1;
    double opacity = 1;
    cos::Dictionary resources;
    Content content;
    std::array<double, 4> bbox{};
    std::optional<std::array<double, 6>> matrix;
    // Where text the standard fonts cannot show embeds its fallback faces;
    // without it that text shows as "?".
    cos::Document* faces_document = nullptr;

    double width() const { return x1 - x0; }
    double height() const { return y1 - y0; }
};

bool draw_rectangle_or_ellipse(Drawing& d, bool ellipse);
bool draw_polygon(Drawing& d, bool closed);
bool draw_line(Drawing& d);
bool draw_ink(Drawing& d);
bool draw_text_markup(Drawing& d, std::string_view subtype);
void draw_caret(Drawing& d);
bool draw_redaction_mark(Drawing& d);
void draw_measurement_label(Drawing& d);

bool draw_text_box(Drawing& d);
void draw_note(Drawing& d);
void draw_attachment(Drawing& d);
bool draw_stamp(Drawing& d);

// Draws in a frame of its own for a quarter turn: the frame (0, 0, fw, fh)
// becomes the BBox and /Matrix maps it onto /Rect. False when the turned
// frame is smaller than 1 either way.
bool turn_frame(Drawing& d, int turn);

// Adds the font under /Font of the resources, keeping fonts already there.
void add_font_resource(cos::Dictionary& resources, std::string_view resource,
                       std::string_view base_font);

}  // namespace ts::annot
