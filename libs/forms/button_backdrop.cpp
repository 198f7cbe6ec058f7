/*
 * Builds the PDF drawing operators for a push button's background and border from the widget's /MK
 * colours. push_button_backdrop settles the geometry first, so it is returned even without /MK,
 * then adds a filled and a stroked rectangle for those colours that mk_rgb_components can read.
 */
#include "forms/button_backdrop.hpp"

#include <fmt/format.h>

#include <vector>

#include "forms/read_helpers.hpp"

namespace ts::forms {

std::optional<std::string> mk_rgb_components(const cos::Dictionary& mk, std::string_view key) {
    const cos::Object* value = cos::dict_get(mk, key);
    const cos::Array* items = value ? value->as_array() : nullptr;
    if (!items) return std::nullopt;
    std::vector<double> numbers;
    for (const cos::Object& item : *items) {
        if (auto n = item.as_number()) numbers.push_back(*n);
        // Stops at a fourth number, so a CMYK colour gives nothing; items that are not numbers are
        // passed over uncounted.
        if (numbers.size() > 3) return std::nullopt;
    }
    if (numbers.size() != 3) return std::nullopt;
    return fmt::format("{} {} {}", format_pdf_number(numbers[0]), format_pdf_number(numbers[1]),
                       format_pdf_number(numbers[2]));
}

ButtonBackdrop push_button_backdrop(const cos::Document& document, const FieldWidget& widget) {
    const cos::SharedObject object = cos::get_object(document, widget.object.number);
    const cos::Dictionary* found = object ? dictionary_of(*object) : nullptr;
    static const cos::Dictionary kNoEntries;
    const cos::Dictionary& dict = found ? *found : kNoEntries;
    ButtonBackdrop backdrop;
    backdrop.geometry = widget_geometry(document, dict, widget.rect);
    const cos::Object* mk_value = cos::dict_get(dict, "MK");
    const std::optional<cos::Dictionary> mk =
        mk_value ? cos::resolve_dict(document, *mk_value) : std::nullopt;
    if (!mk) return backdrop;
    const double w = backdrop.geometry.width;
    const double h = backdrop.geometry.height;
    if (auto background = mk_rgb_components(*mk, "BG")) {
        backdrop.content += fmt::format("{} rg 0 0 {:.3f} {:.3f} re f\n", *background, w, h);
    }
    // The 1 wide line is centred on its path, so the path is inset by 0.5: in a 100 by 20 box it
    // runs from 0.5 to 99.5 and the ink ends at the edge. It comes after the fill, which would
    // otherwise cover it.
    if (auto border = mk_rgb_components(*mk, "BC")) {
        backdrop.content +=
            fmt::format("{} RG 1 w 0.5 0.5 {:.3f} {:.3f} re S\n", *border, w - 1, h - 1);
    }
    return backdrop;
}

}  // namespace ts::forms
