/*
 * Writes the content streams for text boxes, note icons and attachment icons, and reads the
 * annotation entries they depend on. A text box takes its colour and size from /DA, settles its
 * frame, then paints callout line, fill, border and clipped text in that order, so later parts
 * cover earlier ones. The drawing object passed in carries the state: content, resources, box and
 * matrix. A false result means the entries cannot be drawn as given. The two icon painters cannot
 * fail and draw in a fixed 20 by 20 box.
 */
#include "annot/text_appearance.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "annot/appearance_kinds.hpp"
#include "annot/fallback_text.hpp"
#include "annot/line_endings.hpp"
#include "base/utf8.hpp"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

std::optional<double> parse_number(std::string_view token) {
    // std::from_chars does not accept a leading plus sign, so it is stripped first.
    if (!token.empty() && token.front() == '+') token.remove_prefix(1);
    double value = 0;
    const auto [end, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // The whole token has to be a number: "12" passes, "12pt" does not.
    if (ec != std::errc() || end != token.data() + token.size()) return std::nullopt;
    return value;
}

// Splits on white space alone, so "/Helv 12 Tf" gives three tokens. The views point into text,
// which must outlive them.
std::vector<std::string_view> tokens_of(std::string_view text) {
    std::vector<std::string_view> tokens;
    std::size_t pos = 0;
    while (pos < text.size()) {
        const std::size_t start = text.find_first_not_of(" \t\r\n\f\v", pos);
        if (start == std::string_view::npos) break;
        std::size_t end = text.find_first_of(" \t\r\n\f\v", start);
        if (end == std::string_view::npos) end = text.size();
        tokens.push_back(text.substr(start, end - start));
        pos = end;
    }
    return tokens;
}

struct Frame {
    double l, b, r, t;
};

// A missing entry, or one that is not a string, reads as empty text.
std::string contents_text(const cos::Dictionary& annot) {
    const cos::Object* value = cos::dict_get(annot, "Contents");
    const cos::PdfString* string = value ? value->as_string() : nullptr;
    return string ? cos::decode_text_string(string->bytes) : std::string();
}

}  // namespace

// Sets up a box whose own axes are upright and a matrix that turns it into the annotation's
// rectangle. For [10 20 110 50] and 90 degrees the box is 30 by 100, and the matrix sends (0, 0)
// to (110, 20) and (30, 100) to (10, 50), so the rectangle is covered exactly. Sides under 1 are
// refused before anything is changed; turn 0 leaves the matrix alone.
bool turn_frame(Drawing& d, int turn) {
    const double w = d.width(), h = d.height();
    const double fw = turn == 90 || turn == 270 ? h : w;
    const double fh = turn == 90 || turn == 270 ? w : h;
    if (fw < 1 || fh < 1) return false;
    d.bbox = {0, 0, fw, fh};
    if (turn == 90) d.matrix = {0, 1, -1, 0, d.x1, d.y0};
    if (turn == 180) d.matrix = {-1, 0, 0, -1, d.x1, d.y1};
    if (turn == 270) d.matrix = {0, -1, 1, 0, d.x0, d.y1};
    return true;
}

// Scans for operators and looks back at the tokens before them, so a later valid operator
// overrides an earlier one. An operator with unreadable operands is skipped and the previous value
// stays.
DefaultAppearance read_default_appearance(const cos::Dictionary& annot) {
    DefaultAppearance da;
    const cos::Object* value = cos::dict_get(annot, "DA");
    if (const cos::PdfString* string = value ? value->as_string() : nullptr) {
        const std::vector<std::string_view> tokens = tokens_of(string->bytes);
        for (std::size_t i = 0; i < tokens.size(); ++i) {
            if (tokens[i] == "g" && i >= 1) {
                if (const auto gray = parse_number(tokens[i - 1])) da.colour = {*gray, *gray, *gray};
            } else if (tokens[i] == "rg" && i >= 3) {
                const auto r = parse_number(tokens[i - 3]);
                const auto g = parse_number(tokens[i - 2]);
                const auto b = parse_number(tokens[i - 1]);
                if (r && g && b) da.colour = {*r, *g, *b};
            } else if (tokens[i] == "Tf" && i >= 1) {
                // Zero and negative sizes keep the earlier size, 12 by default: "/Helv 0 Tf" still
                // draws at 12.
                if (const auto size = parse_number(tokens[i - 1]); size && *size > 0) da.size = *size;
            }
        }
    }
    // std::from_chars accepts "nan", and std::clamp would let it through because comparisons with
    // NaN are false.
    for (double& c : da.colour) c = std::isnan(c) ? 0 : std::clamp(c, 0.0, 1.0);
    da.size = std::min(da.size, 400.0);
    return da;
}

int read_quarter_turn(const cos::Dictionary& annot, std::string_view key) {
    const cos::Object* value = cos::dict_get(annot, key);
    // A reference is not followed; it counts as no turn.
    if (!value || value->as_ref()) return 0;
    const std::optional<std::int64_t> degrees = cos::object_to_int(*value);
    if (!degrees) return 0;
    // The remainder keeps the sign, so -90 becomes 270 after adding 360. The integer division then
    // rounds down to a quarter: 100 gives 90, 45 gives 0.
    std::int64_t r = *degrees % 360;
    if (r < 0) r += 360;
    return static_cast<int>(r / 90 * 90);
}

bool draw_text_box(Drawing& d) {
    const DefaultAppearance da = read_default_appearance(d.annot);
    const double s = da.size;
    // Without /BS or /Border the box has no border at all.
    const double b = cos::dict_contains(d.annot, "BS") || cos::dict_contains(d.annot, "Border")
                         ? appearance_border_width(d.annot)
                         : 0;
    Frame f{d.x0, d.y0, d.x1, d.y1};
    // A callout's rectangle also encloses its line, so /RD insets the text frame from it. All
    // entries are validated before any content is written. Callouts take this branch even when a
    // turn is set, so they are not turned.
    if (cos::dict_contains(d.annot, "CL")) {
        const auto cl = number_array(d.annot, "CL");
        const auto rd = number_array(d.annot, "RD");
        // Four or six numbers make two or three points, which guarantees that points[1] exists
        // below.
        if (!cl || (cl->size() != 4 && cl->size() != 6) || !rd || rd->size() != 4) return false;
        if (!std::all_of(rd->begin(), rd->end(), [](double v) { return std::isfinite(v) && v >= 0; })) {
            return false;
        }
        f = {d.x0 + (*rd)[0], d.y0 + (*rd)[1], d.x1 - (*rd)[2], d.y1 - (*rd)[3]};
        // Written as a negated comparison so that a NaN side is refused too.
        if (!(f.r - f.l >= 1) || !(f.t - f.b >= 1)) return false;
        std::string ending = "None";
        if (const cos::Object* le = cos::dict_get(d.annot, "LE")) {
            const cos::Name* name = le->as_name();
            if (!name || parse_line_ending(name->bytes) == LineEnding::Unknown) return false;
            ending = name->bytes;
        }
        if (!std::all_of(cl->begin(), cl->end(), [](double v) { return std::isfinite(v); })) {
            return false;
        }
        std::vector<Point> points;
        for (std::size_t i = 0; i + 1 < cl->size(); i += 2) points.push_back({(*cl)[i], (*cl)[i + 1]});
        const Colour fill = d.colour;
        // The callout line stays visible without a border: its width is at least 0.5.
        const double lw = std::max(b, 0.5);
        stroke_colour_operator(d.content, da.colour);
        fill_colour_operator(d.content, fill.is_rgb() ? fill.rgb : std::array<double, 3>{1, 1, 1});
        d.content.number(lw).text("w 1 J 1 j\n").point(points[0]).text("m\n");
        for (std::size_t i = 1; i < points.size(); ++i) d.content.point(points[i]).text("l\n");
        d.content.text("S\n");
        // The ending sits on the first point, and the second gives its direction. It is filled
        // with the fill colour set above, white when there is none.
        if (!draw_line_ending(d.content, ending, points[0], points[1], lw)) return false;
    } else if (const int turn = read_quarter_turn(d.annot, "TSTextRotate"); turn != 0) {
        if (!turn_frame(d, turn)) return false;
        // From here on the frame is in the turned box's coordinates, starting at 0.
        f = {0, 0, d.bbox[2], d.bbox[3]};
    }
    const double fw = f.r - f.l, fh = f.t - f.b;
    if (d.colour.is_rgb()) {
        fill_colour_operator(d.content, d.colour.rgb);
        d.content.number(f.l).number(f.b).number(fw).number(fh).text("re f\n");
    }
    if (b > 0) {
        stroke_colour_operator(d.content, da.colour);
        d.content.number(b).text("w\n").text(dash_operator(d.annot));
        // A stroke is centred on its path, so insetting by half the width keeps it inside the
        // frame: width 3 in a 100 by 50 box gives 1.5 1.5 97 47.
        d.content.number(f.l + b / 2).number(f.b + b / 2).number(fw - b).number(fh - b);
        d.content.text("re S\n[] 0 d\n");
    }
    const std::string text = contents_text(d.annot);
    const cos::Object* q_value = cos::dict_get(d.annot, "Q");
    // Only an integral number aligns: 1.0 centres, while 1.5 or a reference falls back to left.
    const std::int64_t align = q_value && !q_value->as_ref() ? cos::object_to_int(*q_value).value_or(0) : 0;
    const double p = b + 2;
    // The floor of 1 keeps the wrap width positive in boxes narrower than their padding.
    const double wrap = std::max(fw - 2 * p, 1.0);
    // First baseline: a box 50 high with size 12 and no border gives 50 - 2 - 10.8 = 37.2.
    double y = f.t - p - 0.9 * s;
    // Text the standard fonts cannot show is written in the fallback faces
    // when the document the comment lives in can take their fonts.
    if (d.faces_document && fonts::first_unencodable_char(text)) {
        d.content.number(f.l).number(f.b).number(fw).number(fh).text("re W n\n");
        fill_colour_operator(d.content, da.colour);
        // This route returns early, so neither the Helvetica text nor its font resource is added
        // here.
        write_text_in_fallback_faces(*d.faces_document, d, text, s, f.l + p, wrap, y, f.b - s,
                                     align);
        return true;
    }
    d.content.number(f.l).number(f.b).number(fw).number(fh).text("re W n\nBT\n/Helv ");
    d.content.number(s).text("Tf\n");
    fill_colour_operator(d.content, da.colour);
    for (const std::string& line : fonts::wrap_text_helvetica(text, s, wrap)) {
        // A line may start up to one size below the frame, where the clip trims it. In a box 20
        // high at size 12 the baselines 7.2 and -7.2 are kept, and -21.6 ends the loop.
        if (!(y >= f.b - s) || d.content.full()) break;
        const double lw = fonts::helvetica_text_width(line, s);
        // Centring "Hi" at size 12 in a 100 wide box: the width is 11.328, so x is 2 + (96 -
        // 11.328) / 2 = 44.336.
        const double x = align == 1 ? f.l + p + (wrap - lw) / 2 : align == 2 ? f.r - p - lw : f.l + p;
        // Tm sets an absolute position, so each line is placed independently of the one before.
        d.content.text("1 0 0 1 ").number(x).number(y).text("Tm ");
        d.content.text(fonts::literal_string(fonts::encode_win_ansi(line))).text(" Tj\n");
        y -= 1.2 * s;
    }
    d.content.text("ET\n");
    add_font_resource(d.resources, "Helv", "Helvetica");
    return true;
}

namespace {

std::string icon_name(const cos::Dictionary& annot, std::string_view fallback) {
    const std::optional<std::string_view> name = cos::dict_get_name(annot, "Name");
    return name ? base::utf8_lossy(*name) : std::string(fallback);
}

}  // namespace

// Paints a balloon for the name Comment and a page with a folded corner for any other name, such
// as Key. The paths use 0 to 20 coordinates whatever the rectangle, which is why the box is
// replaced at the end.
void draw_note(Drawing& d) {
    fill_colour_operator(d.content, d.colour.is_rgb() ? d.colour.rgb : std::array<double, 3>{1, 0.82, 0});
    d.content.text("0.25 0.25 0.25 RG 0.8 w 1 j 1 J\n");
    if (icon_name(d.annot, "Note") == "Comment") {
        d.content.text(
            "3 18.5 m 17 18.5 l 18.5 18.5 18.5 17 18.5 17 c 18.5 8 l 18.5 6.5 17 6.5 17 6.5 c 9.5 "
            "6.5 l 5 2 l 5.5 6.5 l 3 6.5 l 1.5 6.5 1.5 8 1.5 8 c 1.5 17 l 1.5 18.5 3 18.5 3 18.5 c "
            "h B\n4.5 15 m 15.5 15 l 4.5 12.5 m 15.5 12.5 l 4.5 10 m 11.5 10 l S\n");
    } else {
        d.content.text(
            "3 19 m 13 19 l 17 15 l 17 1 l 3 1 l h B\n13 19 m 13 15 l 17 15 l S\n5.5 12 m 14.5 12 l "
            "5.5 9 m 14.5 9 l 5.5 6 m 11.5 6 l S\n");
    }
    d.bbox = {0, 0, 20, 20};
}

void draw_attachment(Drawing& d) {
    const auto colour = d.colour.is_rgb() ? d.colour.rgb : std::array<double, 3>{0, 0.47, 0.84};
    // Fill and stroke get the same colour because the icons mix stroked lines with filled shapes.
    fill_colour_operator(d.content, colour);
    stroke_colour_operator(d.content, colour);
    d.content.text("1.2 w 1 j 1 J\n");
    const std::string name = icon_name(d.annot, "PushPin");
    if (name == "Graph") {
        d.content.text("3 3 m 3 17 l 3 3 m 17 3 l S\n5 3 3 6 re 9 3 3 10 re 13 3 3 13 re f\n");
    } else if (name == "Paperclip") {
        d.content.text("8 4 m 8 15 l 8 18 13 18 13 15 c 13 6 l 13 3 10 3 10 6 c 10 14 l S\n");
    } else if (name == "Tag") {
        d.content.text(
            "3 10 m 8 15 l 17 15 l 17 5 l 8 5 l h S\n7.3 10 m 7.3 10.7 6.7 11.3 6 11.3 c 5.3 11.3 "
            "4.7 10.7 4.7 10 c 4.7 9.3 5.3 8.7 6 8.7 c 6.7 8.7 7.3 9.3 7.3 10 c f\n");
    } else {
        // PushPin and unknown names both end here.
        d.content.text(
            "10 2 m 10 9 l S\n6 9 m 14 9 l 14 11 l 12 12 l 12 16 l 13.5 17 l 13.5 18.5 l 6.5 18.5 l "
            "6.5 17 l 8 16 l 8 12 l 6 11 l h f\n");
    }
    d.bbox = {0, 0, 20, 20};
}

}  // namespace ts::annot
