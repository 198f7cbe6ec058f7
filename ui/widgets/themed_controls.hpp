#pragma once
// Check boxes and radio buttons with the theme's control look, adjusted in a
// scope of their own so the style of later widgets stays as it was.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/theme/palette.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/widgets/control_row.hpp"

namespace ts::ui {

// The height of a themed check box or radio button, and its width with the
// label (display text).
float themed_control_height();
float themed_control_width(std::string_view label);

struct ControlStroke {
    float width = 0.0f;
    Color32 color;
    // No stroke: width 0 or less, or a transparent colour.
    bool missing() const { return !(width > 0.0f) || color.a == 0; }
    bool operator==(const ControlStroke&) const = default;
};

// The look of a small control in the states ImGui tells apart: one corner
// radius for all of them, the fill at rest, and the outline when disabled,
// at rest and hovered.
struct ControlVisuals {
    float radius = 6.0f;
    Color32 inactive_fill;
    ControlStroke noninteractive;
    ControlStroke inactive;
    ControlStroke hovered;
    bool operator==(const ControlVisuals&) const = default;
};

// The current ImGui style's visuals (ImGui keeps one frame border, which
// serves every state).
ControlVisuals current_control_visuals();

// Check box: the radius when given; in the light theme a rest fill equal to
// `field_bg` becomes `hover_bg`; missing rest and hover outlines become
// 1 point `border` and `text_secondary`.
ControlVisuals checkbox_visuals(ControlVisuals visuals, const ThemePalette& palette,
                                std::optional<std::uint8_t> radius);
// Radio button: the radius when given; in the light theme a rest fill equal
// to `field_bg` becomes the panel grey `hover_bg`; missing disabled and rest
// outlines become 1 point `border` and `text_secondary`.
ControlVisuals radio_visuals(ControlVisuals visuals, const ThemePalette& palette,
                             std::optional<std::uint8_t> radius);

// A click toggles `value`.
Response add_themed_checkbox(std::string_view label, bool& value,
                             std::optional<std::uint8_t> radius = std::nullopt);
// The widget changes nothing; the caller acts on a click.
Response themed_radio_button(std::string_view label, bool checked,
                             std::optional<std::uint8_t> radius = std::nullopt);
// A check box over a set of option keys, ticked while `key` is in `keys`:
// ticking appends it, unticking removes every copy and keeps the others'
// order. `label` is the English text; it is shown translated.
void property_toggle_button(std::vector<std::uint8_t>& keys, std::uint8_t key,
                            std::string_view label);
// The themed check box, inside a disabled scope when not enabled.
Response scope_enabled_if(bool enabled, std::string_view label, bool& value);

// A themed radio button (display text) as a control of a row; `chosen` runs
// when it is clicked.
RowControl radio_control(std::string_view label, bool checked, std::function<void()> chosen);
// A themed check box (display text) as a control of a row; a click toggles
// `value`.
RowControl checkbox_control(std::string_view label, bool& value);

}  // namespace ts::ui
