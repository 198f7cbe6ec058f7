#include "forms/check_appearance.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "forms/form_xobject.hpp"
#include "forms/names.hpp"

namespace ts::forms {

namespace {

std::string point(double x, double y) { return format_pdf_number(x) + " " + format_pdf_number(y); }

std::string glyph_content(CheckStyle style, double s, double cx, double cy) {
    const std::string lw = format_pdf_number(std::max(0.1 * s, 1.0));
    switch (style) {
        case CheckStyle::Check:
            return fmt::format("0 G\n{} w 1 J 1 j\n{} m {} l {} l S\n", lw,
                               point(cx - 0.28 * s, cy), point(cx - 0.08 * s, cy - 0.22 * s),
                               point(cx + 0.3 * s, cy + 0.25 * s));
        case CheckStyle::Circle: {
            const double r = 0.25 * s;
            const double k = 0.5523 * r;
            return fmt::format("0 g\n{} m {} {} {} c {} {} {} c {} {} {} c {} {} {} c f\n",
                               point(cx + r, cy), point(cx + r, cy + k), point(cx + k, cy + r),
                               point(cx, cy + r), point(cx - k, cy + r), point(cx - r, cy + k),
                               point(cx - r, cy), point(cx - r, cy - k), point(cx - k, cy - r),
                               point(cx, cy - r), point(cx + k, cy - r), point(cx + r, cy - k),
                               point(cx + r, cy));
        }
        case CheckStyle::Cross: {
            const double r = 0.25 * s;
            return fmt::format("0 G\n{} w 1 J\n{} m {} l S\n{} m {} l S\n", lw,
                               point(cx - r, cy - r), point(cx + r, cy + r), point(cx - r, cy + r),
                               point(cx + r, cy - r));
        }
        case CheckStyle::Diamond: {
            const double d = 0.3 * s;
            return filled_polygon({{cx, cy + d}, {cx + d, cy}, {cx, cy - d}, {cx - d, cy}});
        }
        case CheckStyle::Square: {
            const double a = 0.22 * s;
            return fmt::format("0 g\n{} {} {} re f\n", point(cx - a, cy - a),
                               format_pdf_number(2 * a), format_pdf_number(2 * a));
        }
        case CheckStyle::Star: {
            const double outer = 0.32 * s;
            std::vector<std::pair<double, double>> points;
            for (int i = 0; i < 10; ++i) {
                const double radius = i % 2 == 0 ? outer : 0.382 * outer;
                const double angle = (90.0 + 36.0 * i) * std::numbers::pi / 180.0;
                points.emplace_back(cx + radius * std::cos(angle), cy + radius * std::sin(angle));
            }
            return filled_polygon(points);
        }
    }
    return {};
}

}  // namespace

std::string filled_polygon(const std::vector<std::pair<double, double>>& points) {
    std::string content = "0 g\n";
    for (std::size_t i = 0; i < points.size(); ++i) {
        content += point(points[i].first, points[i].second);
        content += i == 0 ? " m " : " l ";
    }
    return content + "h f\n";
}

cos::Dictionary build_check_appearance(cos::Document& document, const FieldWidget& widget,
                                       FieldKind kind, std::string_view on_state) {
    const cos::SharedObject object = cos::get_object(document, widget.object.number);
    const cos::Dictionary* found = object ? object->as_dict() : nullptr;
    static const cos::Dictionary kNoEntries;
    const cos::Dictionary& dict = found ? *found : kNoEntries;

    const FormGeometry geometry = widget_geometry(document, dict, widget.rect);
    const double w = std::max(widget.rect[2] - widget.rect[0], 1.0);
    const double h = std::max(widget.rect[3] - widget.rect[1], 1.0);
    const std::string border =
        build_border_background(document, dict, geometry.width, geometry.height).content;
    const std::string glyph =
        glyph_content(check_style_from_mk(document, dict, kind), std::min(w, h), geometry.width / 2,
                      geometry.height / 2);

    const cos::Reference on = add_form_xobject(document, geometry, border + glyph);
    const cos::Reference off = add_form_xobject(document, geometry, border);
    cos::Dictionary states;
    cos::dict_set(states, decode_name_escapes(on_state), cos::Object(on));
    cos::dict_set(states, "Off", cos::Object(off));
    cos::Dictionary ap;
    cos::dict_set(ap, "N", cos::Object(std::move(states)));
    return ap;
}

}  // namespace ts::forms
