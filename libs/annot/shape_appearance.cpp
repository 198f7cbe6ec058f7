/*
 * Writes the PDF operators that draw shapes, lines, ink, text markup, carets, redaction marks and
 * measurement labels. The draw functions append to the content of a Drawing, which already carries
 * the border, colour and rectangle; a result of false means the annotation could not be drawn.
 * Entries are checked before anything is written, but a line ending can still fail after the path
 * is out, so content may then be partly filled. Colours, width and dashes go out before a path
 * begins, since PDF allows no such operators between building a path and painting it.
 */
#include "annot/shape_appearance.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "annot/appearance_kinds.hpp"
#include "annot/line_endings.hpp"
#include "base/utf8.hpp"
#include "cos/object.hpp"
#include "fonts/text_width.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::annot {
namespace {

constexpr std::array<double, 3> kBlueMark{0, 0.47, 0.84};
constexpr double kMaxSegments = 10000;

// A segment count from a real quotient, clamped to 1..10,000 (NaN gives 1).
std::size_t segment_count(double value) {
    // std::clamp returns NaN unchanged, and converting NaN or a too large double to an integer is
    // undefined, so both are dealt with before the cast.
    if (std::isnan(value)) return 1;
    return static_cast<std::size_t>(std::clamp(value, 1.0, kMaxSegments));
}

// In PDF a width of 0 still draws the thinnest line the device can make, so a border of 0 or less
// has to leave out the stroke itself. The operator n ends a path without painting it.
const char* paint_operator(bool stroked, bool filled, double border) {
    if (stroked) {
        if (filled) return border > 0 ? "B\n" : "f\n";
        return border > 0 ? "S\n" : "n\n";
    }
    return filled ? "f\n" : "n\n";
}

// /LE of a line or polyline: none when missing, two known names, else
// unusable.
struct Endings {
    // False makes draw_line and draw_polygon give up, while true without names means a plain
    // stroke with no endings.
    bool usable = true;
    std::optional<std::array<std::string, 2>> names;
};

Endings read_endings(const cos::Dictionary& annot) {
    const cos::Object* value = cos::dict_get(annot, "LE");
    if (!value) return {};
    const cos::Array* array = value->as_array();
    if (!array || array->size() != 2) return {false, {}};
    std::array<std::string, 2> names;
    for (std::size_t i = 0; i < 2; ++i) {
        const cos::Name* name = (*array)[i].as_name();
        if (!name || parse_line_ending(name->bytes) == LineEnding::Unknown) return {false, {}};
        names[i] = name->bytes;
    }
    return {true, names};
}

std::optional<std::vector<double>> quad_points(const cos::Dictionary& annot) {
    auto numbers = number_array(annot, "QuadPoints");
    if (!numbers || numbers->empty() || numbers->size() % 8 != 0) return std::nullopt;
    return numbers;
}

Point at(const std::vector<double>& n, std::size_t i) { return {n[i], n[i + 1]}; }

void quad_outline(Content& content, const std::vector<double>& n, std::size_t q) {
    // The corners are stored row by row, two at the top and then two at the bottom, so the outline
    // visits them as 0, 1, 3, 2. In stored order it would cross itself.
    content.point(at(n, q)).text("m ").point(at(n, q + 2)).text("l ");
    content.point(at(n, q + 6)).text("l ").point(at(n, q + 4)).text("l h ");
}

}  // namespace

// Works on a copy of the present /Font dictionary, so fonts already there are kept; a /Font that
// is not a dictionary is replaced.
void add_font_resource(cos::Dictionary& resources, std::string_view resource,
                       std::string_view base_font) {
    cos::Dictionary fonts;
    if (const cos::Object* existing = cos::dict_get(resources, "Font")) {
        if (const cos::Dictionary* dict = existing->as_dict()) fonts = *dict;
    }
    cos::dict_set(fonts, resource, cos::Object(standard_font_dict(base_font)));
    cos::dict_set(resources, "Font", cos::Object(std::move(fonts)));
}

bool draw_rectangle_or_ellipse(Drawing& d, bool ellipse) {
    const Colour fill = read_colour(d.annot, "IC");
    const bool stroked = d.colour.is_rgb();
    // Neither colour: an appearance that draws nothing.
    if (!stroked && !fill.is_rgb()) return true;
    if (fill.is_rgb()) fill_colour_operator(d.content, fill.rgb);
    const double b = d.border;
    // A stroke is centred on its path, so moving in by half the border keeps its outer edge on the
    // rectangle: x0 = 10 with a border of 4 puts the path at 12, painted from 10 to 14.
    const double ix0 = d.x0 + b / 2, iy0 = d.y0 + b / 2, ix1 = d.x1 - b / 2, iy1 = d.y1 - b / 2;
    if (stroked) {
        stroke_colour_operator(d.content, d.colour.rgb);
        d.content.number(b).text("w\n").text(dash_operator(d.annot));
    }
    if (ellipse) {
        ellipse_path(d.content, ix0, iy0, ix1, iy1);
    } else {
        d.content.number(ix0).number(iy0).number(ix1 - ix0).number(iy1 - iy0).text("re\n");
    }
    d.content.text(paint_operator(stroked, fill.is_rgb(), b));
    return true;
}

// Builds the path only; the caller paints it. Each edge gets a whole number of bumps, so that they
// meet at the corners: with radius 7.5 an edge of 100 gives 100 / 15 = 6.67, rounded to 7 bumps
// about 14.3 wide.
void cloud_path(Content& content, std::span<const Point> vertices, double radius) {
    if (vertices.empty()) return;
    double area = 0;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        const Point& p = vertices[i];
        const Point& q = vertices[(i + 1) % vertices.size()];
        area += p.x * q.y - p.y * q.x;
    }
    // The sum is twice the signed area, positive for counterclockwise vertices. The normal below
    // then points to the right of travel, which is outward; a clockwise outline needs the sign
    // turned or its bumps would face inward.
    const double a = area >= 0 ? 1 : -1;
    content.point(vertices[0]).text("m\n");
    for (std::size_t i = 0; i < vertices.size() && !content.full(); ++i) {
        const Point p = vertices[i];
        const Point q = vertices[(i + 1) % vertices.size()];
        const Point delta{q.x - p.x, q.y - p.y};
        const double length = std::hypot(delta.x, delta.y);
        // Skips repeated points, such as a last vertex equal to the first, because the length is a
        // divisor below. The negated test also catches NaN.
        if (!(length >= 0.000001)) continue;
        const double rounded = std::round(length / (2 * radius));
        const std::size_t n = segment_count(rounded);
        const Point step{delta.x / n, delta.y / n};
        // Both control points stand off the edge by two thirds of the bump's width. A cubic
        // reaches three quarters of that, so a bump 14.3 wide rises about 7.1, close to a
        // semicircle.
        const double bulge = a * (2.0 / 3.0) * (length / n) / length;
        const Point normal{delta.y * bulge, -delta.x * bulge};
        for (std::size_t k = 0; k < n && !content.full(); ++k) {
            const Point from{p.x + k * step.x, p.y + k * step.y};
            const Point to{p.x + (k + 1) * step.x, p.y + (k + 1) * step.y};
            content.point({from.x + normal.x, from.y + normal.y});
            content.point({to.x + normal.x, to.y + normal.y}).point(to).text("c\n");
        }
    }
    content.text("h\n");
}

bool draw_polygon(Drawing& d, bool closed) {
    const auto numbers = number_array(d.annot, "Vertices");
    // Two points are the least that will do: the endings of an open line read vertices[1] and
    // vertices[n - 2].
    if (!numbers || numbers->size() < 4 || numbers->size() % 2 != 0) return false;
    if (!std::all_of(numbers->begin(), numbers->end(), [](double v) { return std::isfinite(v); })) {
        return false;
    }
    std::vector<Point> vertices;
    for (std::size_t i = 0; i < numbers->size(); i += 2) vertices.push_back(at(*numbers, i));
    // On an open line /IC does not fill the path; it colours only the endings further down.
    const Colour fill = closed ? read_colour(d.annot, "IC") : Colour{};
    const bool filled = fill.is_rgb();
    const Endings endings = closed ? Endings{} : read_endings(d.annot);
    if (!endings.usable) return false;
    if (filled) fill_colour_operator(d.content, fill.rgb);
    const bool stroked = d.colour.is_rgb();
    if (stroked) {
        stroke_colour_operator(d.content, d.colour.rgb);
        d.content.number(d.border).text("w 1 J 1 j\n").text(dash_operator(d.annot));
    }
    const cos::Dictionary* be = direct_dict(d.annot, "BE");
    if (closed && be && cos::dict_get_name(*be, "S") == "C") {
        // A missing or NaN intensity counts as 1. Intensity 2 with a border of 2 gives a radius of
        // 2 * (3 + 6) = 18.
        const double intensity = direct_number(*be, "I").value_or(1);
        const double radius = std::clamp(std::isnan(intensity) ? 1.0 : intensity, 0.5, 2.0) *
                              (1.5 * std::max(d.border, 0.0) + 6);
        cloud_path(d.content, vertices, radius);
    } else {
        d.content.point(vertices[0]).text("m\n");
        for (std::size_t i = 1; i < vertices.size() && !d.content.full(); ++i) {
            d.content.point(vertices[i]).text("l\n");
        }
        if (closed) d.content.text("h\n");
    }
    d.content.text(paint_operator(stroked, filled, d.border));
    if (!closed && stroked && endings.names) {
        const Colour ic = read_colour(d.annot, "IC");
        // Back to a solid line, or the endings would take on the dashes of the line just painted.
        d.content.text("[] 0 d\n");
        fill_colour_operator(d.content, ic.is_rgb() ? ic.rgb : d.colour.rgb);
        const std::size_t n = vertices.size();
        if (!draw_line_ending(d.content, (*endings.names)[0], vertices[0], vertices[1], d.border) ||
            !draw_line_ending(d.content, (*endings.names)[1], vertices[n - 1], vertices[n - 2],
                              d.border)) {
            return false;
        }
    }
    return true;
}

bool draw_line(Drawing& d) {
    const auto l = number_array(d.annot, "L");
    if (!l || l->size() != 4) return false;
    if (!std::all_of(l->begin(), l->end(), [](double v) { return std::isfinite(v); })) return false;
    if (!d.colour.is_rgb()) return false;
    const Endings endings = read_endings(d.annot);
    if (!endings.usable) return false;
    const Colour ic = read_colour(d.annot, "IC");
    const Point p1 = at(*l, 0);
    const Point p2 = at(*l, 2);
    stroke_colour_operator(d.content, d.colour.rgb);
    // This colour is for the endings alone, as the line itself is only stroked; without an RGB /IC
    // they take the line's colour.
    fill_colour_operator(d.content, ic.is_rgb() ? ic.rgb : d.colour.rgb);
    d.content.number(d.border).text("w 1 J 1 j\n").text(dash_operator(d.annot));
    d.content.point(p1).text("m ").point(p2).text("l S\n[] 0 d\n");
    if (endings.names) {
        return draw_line_ending(d.content, (*endings.names)[0], p1, p2, d.border) &&
               draw_line_ending(d.content, (*endings.names)[1], p2, p1, d.border);
    }
    return true;
}

// Catmull-Rom splines as cubic curves: the stroke passes through each point, and its direction
// there follows the chord between the two neighbours, so segments join smoothly. The first and
// last points stand in for the neighbours they lack. For (0,0), (6,0), (12,6) the first segment
// has controls (1,0) and (4,-1), and the second starts with (8,1), straight across (6,0) from
// (4,-1).
std::vector<CubicSegment> smooth_stroke(std::span<const Point> points) {
    std::vector<CubicSegment> segments;
    const std::size_t n = points.size();
    if (n < 2) return segments;
    segments.reserve(n - 1);
    for (std::size_t i = 0; i + 1 < n; ++i) {
        const Point before = points[i == 0 ? 0 : i - 1];
        const Point after = points[std::min(i + 2, n - 1)];
        const Point p = points[i];
        const Point q = points[i + 1];
        segments.push_back({{p.x + (q.x - before.x) / 6, p.y + (q.y - before.y) / 6},
                            {q.x - (after.x - p.x) / 6, q.y - (after.y - p.y) / 6},
                            q});
    }
    return segments;
}

std::string ink_stroke_path(std::span<const Point> points) {
    Content path(std::string::npos);
    if (points.empty()) return {};
    path.point(points[0]).text("m\n");
    if (points.size() == 1) {
        // With the round caps that draw_ink sets, a line this short shows a single point as a dot
        // as wide as the border.
        path.point({points[0].x + 0.01, points[0].y}).text("l\n");
    } else if (points.size() == 2) {
        path.point(points[1]).text("l\n");
    } else {
        for (const CubicSegment& segment : smooth_stroke(points)) {
            path.point(segment.c1).point(segment.c2).point(segment.end).text("c\n");
        }
    }
    return path.str();
}

bool draw_ink(Drawing& d) {
    if (!d.colour.is_rgb()) return false;
    const cos::Object* list = cos::dict_get(d.annot, "InkList");
    const cos::Array* strokes = list ? list->as_array() : nullptr;
    if (!strokes) return false;
    // All strokes are read before the first operator is written, so a bad entry leaves the content
    // untouched.
    std::vector<std::vector<Point>> paths;
    for (const cos::Object& stroke : *strokes) {
        const cos::Array* numbers = stroke.as_array();
        if (!numbers) return false;
        std::vector<Point> points;
        for (std::size_t i = 0; i < numbers->size(); ++i) {
            const std::optional<double> value = (*numbers)[i].as_number();
            if (!value) return false;
            // A pair is complete at each odd index, and the number before it was checked on the
            // previous pass. A leftover last number is dropped.
            if (i % 2 == 1) points.push_back({*(*numbers)[i - 1].as_number(), *value});
        }
        paths.push_back(std::move(points));
    }
    stroke_colour_operator(d.content, d.colour.rgb);
    d.content.number(d.border).text("w 1 J 1 j\n");
    for (const std::vector<Point>& points : paths) {
        if (points.empty() || d.content.full()) continue;
        d.content.text(ink_stroke_path(points)).text("S\n");
    }
    return true;
}

bool draw_text_markup(Drawing& d, std::string_view subtype) {
    const auto n = quad_points(d.annot);
    if (!n || !d.colour.is_rgb()) return false;
    for (std::size_t q = 0; q < n->size() && !d.content.full(); q += 8) {
        const Point p1 = at(*n, q), p2 = at(*n, q + 2), p3 = at(*n, q + 4), p4 = at(*n, q + 6);
        const double height = std::hypot(p1.x - p3.x, p1.y - p3.y);
        if (subtype == "Highlight") {
            fill_colour_operator(d.content, d.colour.rgb);
            quad_outline(d.content, *n, q);
            d.content.text("f\n");
        } else if (subtype == "Underline" || subtype == "StrikeOut") {
            // The share of the height above the bottom edge: at height 20 an underline sits 1.6 up
            // and a strikeout 8.4, both 1.4 wide. Measuring along the quad's own sides keeps the
            // line in step with rotated text.
            const double f = subtype == "Underline" ? 0.08 : 0.42;
            const Point a{p3.x + (p1.x - p3.x) * f, p3.y + (p1.y - p3.y) * f};
            const Point b{p4.x + (p2.x - p4.x) * f, p4.y + (p2.y - p4.y) * f};
            stroke_colour_operator(d.content, d.colour.rgb);
            d.content.number(std::clamp(0.07 * height, 0.5, 3.0)).text("w\n");
            d.content.point(a).text("m ").point(b).text("l S\n");
        } else {
            // Any other subtype gets a zigzag that starts at its peak and touches the bottom edge
            // at odd k. Height 20 and run 100 give a peak of 2.4 and 100 / 5 = 20 segments.
            const double peak = 2 * std::max(0.06 * height, 0.75);
            const double run = std::hypot(p4.x - p3.x, p4.y - p3.y);
            const std::size_t count = segment_count(std::ceil(run / std::max(0.25 * height, 1.5)));
            // A unit vector from the bottom edge to the top; a quad without height would divide by
            // zero, so it takes straight up instead.
            const Point up =
                height == 0 ? Point{0, 1} : Point{(p1.x - p3.x) / height, (p1.y - p3.y) / height};
            stroke_colour_operator(d.content, d.colour.rgb);
            d.content.number(std::clamp(0.05 * height, 0.5, 2.0)).text("w 1 j\n");
            for (std::size_t k = 0; k <= count && !d.content.full(); ++k) {
                const double t = static_cast<double>(k) / static_cast<double>(count);
                const double lift = k % 2 == 0 ? peak : 0;
                d.content.point({p3.x + (p4.x - p3.x) * t + up.x * lift,
                                 p3.y + (p4.y - p3.y) * t + up.y * lift});
                d.content.text(k == 0 ? "m\n" : "l\n");
            }
            d.content.text("S\n");
        }
    }
    return true;
}

// Two mirrored curves rise from the bottom corners to a point at the top centre, and h closes the
// base. In a box from (0,0) to (10,20) the first runs from (0,0) by way of (4,4) and (5,15) to
// (5,20).
void draw_caret(Drawing& d) {
    const double w = d.width(), h = d.height(), cx = (d.x0 + d.x1) / 2;
    fill_colour_operator(d.content, d.colour.is_rgb() ? d.colour.rgb : kBlueMark);
    d.content.point({d.x0, d.y0}).text("m ").point({cx - 0.1 * w, d.y0 + 0.2 * h});
    d.content.point({cx, d.y1 - 0.25 * h}).point({cx, d.y1}).text("c ");
    d.content.point({cx, d.y1 - 0.25 * h}).point({cx + 0.1 * w, d.y0 + 0.2 * h});
    d.content.point({d.x1, d.y0}).text("c h f\n");
}

bool draw_redaction_mark(Drawing& d) {
    const auto n = quad_points(d.annot);
    if (!n) return false;
    // The quads are only outlined, with a width of 1 whatever the annotation's border is.
    stroke_colour_operator(
        d.content, d.colour.is_rgb() ? d.colour.rgb : std::array<double, 3>{0.89, 0.13, 0.13});
    d.content.text("1 w\n");
    for (std::size_t q = 0; q < n->size() && !d.content.full(); q += 8) {
        quad_outline(d.content, *n, q);
        d.content.text("S\n");
    }
    return true;
}

void draw_measurement_label(Drawing& d) {
    const cos::Object* value = cos::dict_get(d.annot, "TSMeasureValue");
    const cos::PdfString* string = value ? value->as_string() : nullptr;
    if (!string) return;
    const std::string text = cos::decode_text_string(string->bytes);
    // A label that is too long is left out, like a missing one, without failing the drawing.
    if (base::code_points(text).size() > 256) return;
    const double tw = fonts::helvetica_text_width(text, 10);
    fill_colour_operator(d.content, d.colour.is_rgb() ? d.colour.rgb : kBlueMark);
    // Centres the text across the rectangle, with its baseline 12 below the top: from x 0 to 100 a
    // text 40 wide starts at 30. Tf finds /Helv by its resource name, so the font has to be
    // registered below under that same name.
    d.content.text("BT /Helv 10 Tf ").number((d.x0 + d.x1 - tw) / 2).number(d.y1 - 12);
    d.content.text("Td ").text(fonts::literal_string(fonts::encode_win_ansi(text)));
    d.content.text(" Tj ET\n");
    add_font_resource(d.resources, "Helv", "Helvetica");
}

}  // namespace ts::annot
