/*
 * Draws a stamp annotation into a shared Drawing and returns whether it could. draw_stamp tries
 * its sources in a fixed order: outline array, picture reference, mark by /Name, then the standard
 * stamp table. The first that fits settles the result, so a picture that fails is not followed by
 * a mark. The helpers append to the same content and read the frame and colour from the Drawing.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "annot/appearance_kinds.hpp"
#include "annot/stamps.hpp"
#include "annot/text_appearance.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

bool direct_true(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    const bool* b = value ? value->as_bool() : nullptr;
    return b && *b;
}

// The sum is in thousandths of the font size. The byte must be unsigned, as a plain char from 0x80
// up could become a negative index.
double helvetica_units(std::string_view win_ansi) {
    const auto widths = fonts::standard_font_widths(fonts::StandardFont::Helvetica);
    double sum = 0;
    for (unsigned char byte : win_ansi) sum += widths[byte];
    return sum;
}

void draw_outline(Drawing& d, const cos::Array& figures) {
    fill_colour_operator(d.content, d.colour.is_rgb() ? d.colour.rgb : std::array<double, 3>{0, 0, 0});
    for (const cos::Object& figure : figures) {
        const cos::Array* elements = figure.as_array();
        if (!elements || d.content.full()) continue;
        std::vector<double> numbers;
        for (const cos::Object& element : *elements) {
            if (const auto n = element.as_number()) numbers.push_back(*n);
        }
        // An odd last number has no partner and is dropped.
        for (std::size_t i = 0; i + 1 < numbers.size() && !d.content.full(); i += 2) {
            d.content.point({d.x0 + numbers[i] * d.width(), d.y0 + numbers[i + 1] * d.height()});
            d.content.text(i == 0 ? "m\n" : "l\n");
        }
        if (numbers.size() > 5) d.content.text("h\n");
    }
    d.content.text("f*\n");
}

bool draw_picture(Drawing& d, cos::Reference picture) {
    const bool image = direct_true(d.annot, "TSPictureImage");
    // PDF paints an image into the unit square, so the frame's size is its scale. Other pictures
    // are divided by their stated size: 100 wide in a frame of 200 gives 2.
    double sx = d.width(), sy = d.height();
    if (!image) {
        const auto size = number_array(d.annot, "TSPictureSize");
        // The form !(x > 0) also refuses NaN, and the return comes before any content is written.
        if (!size || size->size() != 2 || !((*size)[0] > 0) || !((*size)[1] > 0)) return false;
        sx /= (*size)[0];
        sy /= (*size)[1];
    }
    d.content.text("q ").number(sx).text("0 0 ").number(sy).number(d.x0).number(d.y0);
    d.content.text("cm /Pic Do Q\n");
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, "Pic", cos::Object(picture));
    cos::dict_set(d.resources, "XObject", cos::Object(std::move(xobjects)));
    if (image) {
        // The matrices turn about the origin: 90 sends (x, y) to (-y, x). Any other value leaves
        // d.matrix as it was.
        const int turn = read_quarter_turn(d.annot, "TSPictureRotate");
        if (turn == 90) d.matrix = {0, 1, -1, 0, 0, 0};
        if (turn == 180) d.matrix = {-1, 0, 0, -1, 0, 0};
        if (turn == 270) d.matrix = {0, -1, 1, 0, 0, 0};
    }
    return true;
}

// An unknown name writes nothing, so draw_stamp can go on to the table.
bool draw_mark(Drawing& d, std::string_view name) {
    const auto colour = d.colour.is_rgb() ? d.colour.rgb : std::array<double, 3>{0, 0, 0};
    const double w = d.width(), h = d.height(), m = std::min(w, h);
    Content& c = d.content;
    if (name == "TSLine") {
        const double ym = d.y0 + 0.5 * h;
        stroke_colour_operator(c, colour);
        c.number(std::clamp(h, 0.5, 2.0)).text("w 1 J\n");
        c.point({d.x0, ym}).text("m ").point({d.x1, ym}).text("l S\n");
    } else if (name == "TSCross") {
        stroke_colour_operator(c, colour);
        c.number(0.12 * m).text("w 1 J\n");
        c.point({d.x0 + 0.18 * w, d.y0 + 0.18 * h}).text("m ");
        c.point({d.x1 - 0.18 * w, d.y1 - 0.18 * h}).text("l ");
        c.point({d.x0 + 0.18 * w, d.y1 - 0.18 * h}).text("m ");
        c.point({d.x1 - 0.18 * w, d.y0 + 0.18 * h}).text("l S\n");
    } else if (name == "TSCheck") {
        stroke_colour_operator(c, colour);
        c.number(0.12 * m).text("w 1 J 1 j\n");
        c.point({d.x0 + 0.15 * w, d.y0 + 0.5 * h}).text("m ");
        c.point({d.x0 + 0.4 * w, d.y0 + 0.2 * h}).text("l ");
        c.point({d.x0 + 0.88 * w, d.y0 + 0.85 * h}).text("l S\n");
    } else if (name == "TSDot") {
        // Taking the radius from the shorter side keeps the dot round: a 40 by 20 frame gives 6.
        const double cx = d.x0 + w / 2, cy = d.y0 + h / 2, r = 0.3 * m;
        fill_colour_operator(c, colour);
        ellipse_path(c, cx - r, cy - r, cx + r, cy + r);
        c.text("f\n");
    } else {
        return false;
    }
    return true;
}

// A standard stamp in the frame (x0, y0, x1, y1): the box or tag, the label
// fitted to the width by one proportional scaling, and the by-line.
void stamp_appearance(Drawing& d, std::size_t kind, std::array<double, 4> frame,
                      std::array<double, 3> colour, const std::optional<std::string>& by_line) {
    const auto [x0, y0, x1, y1] = frame;
    const double height = y1 - y0;
    const bool tag = standard_stamps()[kind].tag;
    const double bw = std::clamp(0.07 * height, 1.0, 3.0);
    // A stroke is centred on its path, so this keeps its edge half a point inside the frame.
    // Height 30 gives width 2.1 and inset 1.55.
    const double inset = bw / 2 + 0.5;
    const double l = x0 + inset, r = x1 - inset, bo = y0 + inset, t = y1 - inset;
    Content& c = d.content;
    if (tag) {
        fill_colour_operator(c, colour);
        stroke_colour_operator(c, colour);
        c.number(bw).text("w 1 j\n").point({l, y0 + 0.5 * height}).text("m ");
        c.point({x0 + 0.45 * height, t}).text("l ").point({r, t}).text("l ").point({r, bo});
        c.text("l ").point({x0 + 0.45 * height, bo}).text("l h B\n");
    } else {
        std::array<double, 3> tint;
        // Keeps 12 percent of the distance from white, for a pale box behind the label: 0.1
        // becomes 0.892.
        for (std::size_t i = 0; i < 3; ++i) tint[i] = 1 - (1 - colour[i]) * 0.12;
        const double rho = std::min(0.2 * height, 8.0);
        // With this factor a cubic Bezier approximates a quarter circle; k is how far each control
        // point lies from its end of the arc.
        const double k = 0.55228475 * rho;
        fill_colour_operator(c, tint);
        stroke_colour_operator(c, colour);
        c.number(bw).text("w\n");
        c.point({l + rho, bo}).text("m ").point({r - rho, bo}).text("l ");
        c.point({r - rho + k, bo}).point({r, bo + rho - k}).point({r, bo + rho}).text("c ");
        c.point({r, t - rho}).text("l ").point({r, t - rho + k}).point({r - rho + k, t});
        c.point({r - rho, t}).text("c ").point({l + rho, t}).text("l ");
        c.point({l + rho - k, t}).point({l, t - rho + k}).point({l, t - rho}).text("c ");
        c.point({l, bo + rho}).text("l ").point({l, bo + rho - k}).point({l + rho - k, bo});
        c.point({l + rho, bo}).text("c h B\n");
    }
    const double left = tag ? 0.45 * height : 2 * bw;
    const double xl = x0 + left;
    const double aw = x1 - 2 * bw - xl;
    const double room = aw - 4;
    // A stamp too narrow for any text keeps its frame alone: a label scaled
    // to no room would get a zero or negative size and be drawn mirrored.
    if (room > 0) {
        const std::array<double, 3> text_colour = tag ? std::array<double, 3>{1, 1, 1} : colour;
        const std::string label = fonts::encode_win_ansi(standard_stamps()[kind].label);
        // The label is drawn in HelvB but measured with Helvetica widths times 1.12.
        // standard_stamp_size uses the same factor, so change both together.
        const double units = helvetica_units(label) * 1.12 / 1000;
        const double z0 = (by_line ? 0.5 : 0.52) * height;
        // Only a label that is too wide shrinks: units 5 at z0 15 need 75, so a room of 60 gives z
        // = 12. The divisor is then above the positive room, never zero.
        const double z = units * z0 > room ? z0 * room / (units * z0) : z0;
        c.text("BT\n");
        fill_colour_operator(c, text_colour);
        c.text("/HelvB ").number(z).text("Tf\n1 0 0 1 ").number(xl + (aw - units * z) / 2);
        // Without a by-line, 0.72 * z counts as the letter height to centre: height 30 and z 15
        // put the baseline 9.6 up. With one, the label moves up to leave space below.
        c.number(by_line ? y0 + 0.48 * height : y0 + (height - 0.72 * z) / 2);
        c.text("Tm ").text(fonts::literal_string(label)).text(" Tj\n");
        if (by_line) {
            const std::string line = fonts::encode_win_ansi(*by_line);
            const double line_units = helvetica_units(line) / 1000;
            const double s0 = 0.22 * height;
            // The by-line shrinks by the same rule, independently of the label, and keeps the fill
            // colour set above.
            const double size = line_units * s0 > room ? s0 * room / (line_units * s0) : s0;
            c.text("/Helv ").number(size).text("Tf\n1 0 0 1 ");
            c.number(xl + (aw - line_units * size) / 2).number(y0 + 0.18 * height);
            c.text("Tm ").text(fonts::literal_string(line)).text(" Tj\n");
        }
        c.text("ET\n");
    }
    add_font_resource(d.resources, "HelvB", "Helvetica-Bold");
    add_font_resource(d.resources, "Helv", "Helvetica");
}

}  // namespace

bool draw_stamp(Drawing& d) {
    if (const cos::Object* outline = cos::dict_get(d.annot, "TSOutline")) {
        if (const cos::Array* figures = outline->as_array()) {
            draw_outline(d, *figures);
            return true;
        }
    }
    if (const cos::Object* picture = cos::dict_get(d.annot, "TSPicture")) {
        if (const cos::Reference* ref = picture->as_ref()) return draw_picture(d, *ref);
    }
    const std::optional<std::string_view> name = cos::dict_get_name(d.annot, "Name");
    if (!name) return false;
    if (draw_mark(d, *name)) return true;
    // kStandardStampCount means not found and must stop here, since stamp_appearance indexes the
    // table without a check.
    const std::size_t kind = find_stamp_kind(*name);
    if (!direct_true(d.annot, "TSStamp") || kind == kStandardStampCount) return false;
    std::optional<std::string> by_line;
    if (const cos::Object* value = cos::dict_get(d.annot, "TSByLine")) {
        if (const cos::PdfString* string = value->as_string()) {
            by_line = cos::decode_text_string(string->bytes);
        }
    }
    // The annotation's RGB colour wins over the table's; marks and outlines fall back to black
    // instead.
    const std::array<double, 3> colour =
        d.colour.is_rgb() ? d.colour.rgb : standard_stamps()[kind].colour;
    const int turn = read_quarter_turn(d.annot, "TSStampRotate");
    // The turn must come first, because d.bbox is read for the call below.
    if (turn != 0 && !turn_frame(d, turn)) return false;
    stamp_appearance(d, kind, d.bbox, colour, by_line);
    return true;
}

}  // namespace ts::annot
