#pragma once
// The Field Properties controls of a field's look and place: the border
// and fill colours, the line thickness and style, the widget rectangle and
// its rotation. Each edits the values it is given in place.
#include <cstdint>
#include <optional>
#include <string_view>

#include "forms/field_property_changes.hpp"
#include "ui/forms/field_properties_state.hpp"

namespace ts::ui {

// A colour button whose pop-up is the colour choice; true when chosen.
bool text_colour_button(std::string_view id, forms::Rgb& colour);

// A number field in points ("%.2f pt"), dragged by `speed` per pixel and
// held within [min, max] also when typed; a value that is not finite keeps
// the old one. True when the value changed.
bool points_drag_field(std::string_view id, double& value, double min, double max, float speed,
                       float width);

const char* border_style_label(forms::BorderStyle style);

// "No color" and the colour button; true when the colour changed.
bool optional_color_entry(std::optional<forms::Rgb>& colour);
// The entry in its own id scope, "field-color" and the row number.
bool color_entry_row(std::optional<forms::Rgb>& colour, int row);
// The pop-up list of "Line Style:".
void border_style_choices(forms::BorderStyle& style);
// "Border Color:", "Fill Color:", "Line Thickness:" and "Line Style:" rows
// of the current two-column grid.
void borders_and_colors_grid(forms::FieldAppearance& appearance);

// "Left:", "Bottom:" / "Width:", "Height:" rows of the current four-column
// grid: corners within ±14400 points, sides 4 to 14400.
void field_position_grid(FieldPropertiesState& state);
// "Rotation:" and its drop-down of 0°, 90°, 180° and 270°.
void field_rotation_row(FieldPropertiesState& state);

}  // namespace ts::ui
