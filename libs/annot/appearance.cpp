#include "annot/appearance.hpp"

#include <algorithm>
#include <cmath>

#include "annot/appearance_kinds.hpp"

namespace ts::annot {
namespace {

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

}  // namespace

BuiltAppearance build_appearance_within(const cos::Dictionary& annot, std::size_t max_content) {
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
    if (be && cos::dict_get_name(*be, "S") == "C" && *subtype != "Polygon") return {};

    Drawing d(annot, std::min(max_content, kMaxAppearanceContent));
    d.x0 = std::min((*rect)[0], (*rect)[2]);
    d.y0 = std::min((*rect)[1], (*rect)[3]);
    d.x1 = std::max((*rect)[0], (*rect)[2]);
    d.y1 = std::max((*rect)[1], (*rect)[3]);
    d.bbox = {d.x0, d.y0, d.x1, d.y1};
    const std::optional<double> opacity = direct_number(annot, "CA");
    d.opacity = opacity && !std::isnan(*opacity) ? std::clamp(*opacity, 0.0, 1.0) : 1.0;
    d.colour = read_colour(annot, "C");
    if (d.colour.kind == Colour::Kind::Invalid) return {};
    d.border = appearance_border_width(annot);
    const bool highlight = *subtype == "Highlight";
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
    const bool drawn = draw_kind(d, *subtype);
    if (drawn && (*subtype == "Line" || *subtype == "Polygon" || *subtype == "PolyLine")) {
        draw_measurement_label(d);
    }
    // A drawing past the cap still cost its writing.
    const std::size_t size = d.content.full() ? d.content.cap() : d.content.str().size();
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
    return build_appearance_within(annot, kMaxAppearanceContent).stream;
}

}  // namespace ts::annot
