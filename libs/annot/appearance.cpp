/*
 * Builds the form XObject that shows an annotation, reading its dictionary and leaving it
 * unchanged. build_appearance_within rejects entries it can't draw, fills a Drawing with the
 * shared values, settles the box and then hands over to draw_kind, which picks the drawing
 * function by subtype. Those functions append to the one Drawing, whose content, resources, box
 * and matrix become the stream at the end. The content is capped, and a drawing that reaches the
 * cap is dropped whole.
 */
#include "annot/appearance.hpp"

#include <algorithm>
#include <cmath>

#include "annot/appearance_kinds.hpp"

namespace ts::annot {
namespace {

// False means either an unknown subtype or a drawing function that refused its entries; the caller
// treats both as no appearance. Caret, Text and FileAttachment have void drawing functions that
// can't refuse, hence the fixed true.
bool draw_kind(Drawing& d, std::string_view subtype) {
    if (subtype == "Square") return draw_rectangle_or_ellipse(d, false);
    if (subtype == "Circle") return draw_rectangle_or_ellipse(d, true);
    if (subtype == "Polygon") return draw_polygon(d, true);
    if (subtype == "PolyLine") return draw_polygon(d, false);
    if (subtype == "Line") return draw_line(d);
    if (subtype == "Ink") return draw_ink(d);
    if (subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" ||
        subtype == "Squiggly") {
        return draw_text_markup(d, subtype);
    }
    if (subtype == "Caret") {
        draw_caret(d);
        return true;
    }
    if (subtype == "Redact") return draw_redaction_mark(d);
    if (subtype == "FreeText") return draw_text_box(d);
    if (subtype == "Text") {
        draw_note(d);
        return true;
    }
    if (subtype == "FileAttachment") {
        draw_attachment(d);
        return true;
    }
    if (subtype == "Stamp") return draw_stamp(d);
    return false;
}

// Starts inside out, so the first point added sets all four sides. With no point added the sides
// stay infinite and usable() is false.
struct Bounds {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // The argument order matters: std::min and std::max return their first argument when the
    // second is NaN, so a NaN coordinate leaves the box as it was. An infinite one makes it
    // unusable.
    void add(double x, double y) {
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    bool usable() const {
        return std::isfinite(x0) && std::isfinite(y0) && std::isfinite(x1) && std::isfinite(y1);
    }
};

void add_points(Bounds& bounds, const std::vector<double>& numbers) {
    // Testing i + 1 leaves out an unpaired last number and lets an empty list pass without
    // underflow.
    for (std::size_t i = 0; i + 1 < numbers.size(); i += 2) bounds.add(numbers[i], numbers[i + 1]);
}

bool holds(const Drawing& d, const Bounds& points) {
    return points.x0 >= d.x0 && points.y0 >= d.y0 && points.x1 <= d.x1 && points.y1 <= d.y1;
}

// The box a kind drawn from points needs: its points (/L, /Vertices,
// /InkList, /QuadPoints) grown by what strokes and line endings reach. A
// producer's /Rect often does not hold them all, and clipping the drawing to
// it would lose strokes and marks. Nothing when /Rect holds every point.
std::optional<Bounds> geometry_bounds(const cos::Dictionary& annot, std::string_view subtype,
                                      double border, const Drawing& d) {
    Bounds bounds;
    // Half of a stroke's width lies outside its path.
    double reach = border / 2;
    if (subtype == "Line" || subtype == "PolyLine" || subtype == "Polygon") {
        const auto points = number_array(annot, subtype == "Line" ? "L" : "Vertices");
        if (!points) return std::nullopt;
        add_points(bounds, *points);
        // A line ending reaches as far as draw_line_ending draws it.
        if (subtype != "Polygon" && cos::dict_contains(annot, "LE")) reach += 3 * border + 6;
    } else if (subtype == "Ink") {
        const cos::Object* list = cos::dict_get(annot, "InkList");
        const cos::Array* strokes = list ? list->as_array() : nullptr;
        if (!strokes) return std::nullopt;
        for (const cos::Object& stroke : *strokes) {
            const cos::Array* numbers = stroke.as_array();
            if (!numbers) return std::nullopt;
            for (std::size_t i = 0; i + 1 < numbers->size(); i += 2) {
                const auto x = (*numbers)[i].as_number(), y = (*numbers)[i + 1].as_number();
                // A pair with a non-number is skipped for the box only; whether the stroke can be
                // drawn is left to draw_ink.
                if (x && y) bounds.add(*x, *y);
            }
        }
        // The smoothed curve may swing a little past its points.
        reach += border;
    } else if (subtype == "Highlight" || subtype == "Underline" || subtype == "StrikeOut" ||
               subtype == "Squiggly") {
        const auto quads = number_array(annot, "QuadPoints");
        if (!quads) return std::nullopt;
        add_points(bounds, *quads);
        // This replaces the border's share, so /BS and /Border don't widen the box of a text
        // markup.
        reach = 4;  // the squiggle's peak and the thickest markup stroke
    } else {
        return std::nullopt;
    }
    // A /Rect that holds every point keeps its own margins.
    if (!bounds.usable() || !std::isfinite(reach) || holds(d, bounds)) return std::nullopt;
    // With border 1 and /LE a line reaches 0.5 + 3 + 6 = 9.5, so points from x 10 to 90 ask for a
    // box from 0.5 to 99.5.
    return Bounds{bounds.x0 - reach, bounds.y0 - reach, bounds.x1 + reach, bounds.y1 + reach};
}

}  // namespace

BuiltAppearance build_appearance_within(const cos::Dictionary& annot, std::size_t max_content,
                                        cos::Document* faces_document) {
    // A measurement without its label text gets no appearance, since the line alone would lose the
    // measured value.
    if (cos::dict_contains(annot, "Measure") && !cos::dict_contains(annot, "TSMeasureValue")) {
        return {};
    }
    const std::optional<std::string_view> subtype = cos::dict_get_name(annot, "Subtype");
    if (!subtype) return {};
    const auto rect = number_array(annot, "Rect");
    if (!rect || rect->size() != 4) return {};
    // An overlong number reads as infinity; no drawing can be placed there.
    if (!std::all_of(rect->begin(), rect->end(), [](double v) { return std::isfinite(v); })) {
        return {};
    }
    const cos::Dictionary* be = direct_dict(annot, "BE");
    // Cloudy edges are drawn for polygons only. Other kinds are refused here, before they could
    // come out with a plain border.
    if (be && cos::dict_get_name(*be, "S") == "C" && *subtype != "Polygon") return {};

    Drawing d(annot, std::min(max_content, kMaxAppearanceContent));
    // /Rect may name its corners in either order: [100 20 0 0] becomes 0, 0, 100, 20. width() and
    // height() rely on this to be non-negative.
    d.x0 = std::min((*rect)[0], (*rect)[2]);
    d.y0 = std::min((*rect)[1], (*rect)[3]);
    d.x1 = std::max((*rect)[0], (*rect)[2]);
    d.y1 = std::max((*rect)[1], (*rect)[3]);
    d.bbox = {d.x0, d.y0, d.x1, d.y1};
    d.faces_document = faces_document;
    const std::optional<double> opacity = direct_number(annot, "CA");
    // Missing and NaN both mean opaque. The NaN test has to come first because std::clamp would
    // pass a NaN through.
    d.opacity = opacity && !std::isnan(*opacity) ? std::clamp(*opacity, 0.0, 1.0) : 1.0;
    d.colour = read_colour(annot, "C");
    if (d.colour.kind == Colour::Kind::Invalid) return {};
    d.border = appearance_border_width(annot);
    const bool highlight = *subtype == "Highlight";
    // The state must be the first content, as gs affects only what is painted after it. A
    // highlight needs it even at full opacity, for the Multiply blend that keeps the text below
    // readable.
    if (d.opacity < 1 || highlight) {
        cos::Dictionary state;
        cos::dict_set(state, "Type", cos::name_object("ExtGState"));
        if (highlight) cos::dict_set(state, "BM", cos::name_object("Multiply"));
        cos::dict_set(state, "CA", cos::Object::real(d.opacity));
        cos::dict_set(state, "ca", cos::Object::real(d.opacity));
        cos::Dictionary states;
        cos::dict_set(states, "GS0", cos::Object(std::move(state)));
        cos::dict_set(d.resources, "ExtGState", cos::Object(std::move(states)));
        d.content.text("/GS0 gs\n");
    }
    // The box only grows beyond /Rect here. It is settled before draw_kind runs, because a drawing
    // function may replace it, as turn_frame does.
    if (const auto reach = geometry_bounds(annot, *subtype, d.border, d)) {
        d.bbox = {std::min(d.x0, reach->x0), std::min(d.y0, reach->y0), std::max(d.x1, reach->x1),
                  std::max(d.y1, reach->y1)};
    }
    const bool drawn = draw_kind(d, *subtype);
    // Comes after the shape so that the label is painted on top of it.
    if (drawn && (*subtype == "Line" || *subtype == "Polygon" || *subtype == "PolyLine")) {
        draw_measurement_label(d);
    }
    // A drawing past the cap still cost its writing.
    const std::size_t size = d.content.full() ? d.content.cap() : d.content.str().size();
    // Content cut off at the cap is never returned, but its size is, so a caller can count the
    // work done.
    if (!drawn || d.content.full()) return {std::nullopt, size};
    cos::Stream stream = make_form_xobject(d.bbox, std::move(d.resources), d.content.str());
    if (d.matrix) {
        cos::Array matrix;
        for (double v : *d.matrix) matrix.push_back(cos::Object::real(v));
        cos::dict_set(stream.dict, "Matrix", cos::Object(std::move(matrix)));
    }
    return {std::move(stream), size};
}

std::optional<cos::Stream> build_appearance(const cos::Dictionary& annot) {
    // Passes no faces_document, so text beyond the standard fonts shows as "?".
    return build_appearance_within(annot, kMaxAppearanceContent).stream;
}

}  // namespace ts::annot
