#pragma once
// Drawing basics shared by the appearance builders and field writers: numbers
// in content streams, widget rotation and form geometry, default-appearance
// texts, /MK colours, borders and backgrounds, and list-box geometry. Pure
// functions; malformed entries fall back to defaults.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "cos/document.hpp"
#include "forms/field_model.hpp"

namespace ts::forms {

// At most three decimals, trailing zeros and point dropped; magnitudes below
// 0.0005 and non-finite values give "0".
std::string format_pdf_number(double value);

// /MK /R as 0, 90, 180 or 270 (other values 0). Without /MK /R, the quarter
// turn of the existing normal appearance's /Matrix, so that a rebuilt
// appearance keeps the way the widget was drawn.
std::uint32_t widget_rotation(const cos::Document& document, const cos::Dictionary& widget);
// The quarter turn (0, 90, 180, 270) of /AP /N's /Matrix; 0 for any other.
std::uint32_t appearance_turn(const cos::Document& document, const cos::Dictionary& widget);
// The rotation rule applied to one /R value.
std::uint32_t rotation_from_object(const cos::Object& value);

struct FormGeometry {
    std::optional<std::array<double, 6>> matrix;
    double width = 0;
    double height = 0;
    friend bool operator==(const FormGeometry&, const FormGeometry&) = default;
};

// The appearance form of a widget rectangle (each side at least 1) turned by
// `rotation`.
FormGeometry form_geometry(const std::array<double, 4>& rect, std::uint32_t rotation);
// The appearance form of a widget: form_geometry with widget_rotation, except
// that an existing appearance's /Matrix that mirrors, scales or swaps the axes
// is kept with the sides it maps onto the rectangle.
FormGeometry widget_geometry(const cos::Document& document, const cos::Dictionary& widget,
                             const std::array<double, 4>& rect);
// Sets /BBox and, for a rotated widget, /Matrix.
void set_form_geometry(cos::Dictionary& stream_dict, const FormGeometry& geometry);

struct DefaultAppearance {
    std::string font = "Helv";
    std::string color = "0 g";
    double size = 0;  // 0..300; 0 is automatic
    friend bool operator==(const DefaultAppearance&, const DefaultAppearance&) = default;
};

DefaultAppearance parse_field_da(std::string_view da);

// "g", "rg" or "k" operator of /MK /BC or /BG; nothing without 1, 3 or 4 numbers.
std::optional<std::string> mk_color_operator(const cos::Document& document,
                                             const cos::Dictionary* mk, std::string_view key);
// The stroking form of a fill-colour operator; "0 G" when it is none.
std::string stroke_color_operator(std::string_view fill);

struct BorderDrawing {
    std::string content;
    double width = 0;
};

BorderDrawing build_border_background(const cos::Document& document, const cos::Dictionary& widget,
                                      double width, double height);

ListBoxLayout list_box_layout(const cos::Document& document, std::string_view default_da,
                              const cos::Dictionary* field, const cos::Dictionary& widget);

// (top index kept within the options, top index before that limit).
std::pair<std::size_t, std::size_t> list_box_top_index(std::size_t top,
                                                       std::span<const std::size_t> selected,
                                                       std::size_t rows, std::size_t options);

}  // namespace ts::forms
