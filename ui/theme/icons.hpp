#pragma once
// The interface's icon set and the square icon button every tool row uses.
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string_view>

#include "dock/icon_set.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

// Built on first use (thread-safe): white strokes 1.75 wide, addressed as
// "bytes://icons/<name>.svg", unknown names falling back to "square".
const dock::IconSet& load_icon_set();

// The square of side `size` centred on `centre`, corners snapped to the
// pixel grid of `pixels_per_point`.
ImRect snapped_icon_rect(ImVec2 centre, float size, float pixels_per_point);

// The display's physical pixels per point (1 when unknown).
float display_pixels_per_point();

// Draws the icon `name` tinted into the snapped square of side `size`
// centred in `rect`, rasterised at exactly that many pixels.
void icon_image(const ImRect& rect, std::string_view name, float size, Color32 tint);

// Shows `text` as the hovered item's tooltip once the pointer has rested
// for the style's tooltip delay. Call only while the item is hovered.
void hover_tooltip(std::string_view text);

// The square tool button: animated background, the icon at half its size,
// a focus ring. A size that is not finite, not positive or above 4096 gives
// an empty hover-only area and draws nothing.
Response icon_button(std::string_view name, float size, bool selected,
                     std::optional<std::string_view> tooltip = std::nullopt);

// The tab strip's button: size 24, not selected, disabled when not enabled.
Response tool_button(bool enabled, std::string_view name, std::string_view tooltip);

}  // namespace ts::ui
