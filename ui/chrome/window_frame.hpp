#pragma once
// The window's own frame, for a window without the system's: resize zones
// along the edges with a thin outline, the round window buttons and the
// title-bar drag of the tab strip. Everything it does to the window goes to
// the shell as window commands.
#include <imgui.h>
#include <imgui_internal.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/color.hpp"

namespace ts::ui {

enum class WindowButton : std::uint8_t { Minimize = 0, MaximizeRestore = 1, Close = 2 };

// The buttons at the start and at the end of the tab strip.
struct WindowControls {
    std::vector<WindowButton> leading;
    std::vector<WindowButton> trailing;
};

struct ResizeZone {
    ImRect rect;
    command::ResizeDirection direction = command::ResizeDirection::North;
};

inline constexpr float kResizeZoneThickness = 5.0f;
inline constexpr float kResizeCornerLength = 16.0f;
inline constexpr float kWindowButtonSize = 24.0f;
inline constexpr float kWindowButtonGap = 6.0f;

// The twelve zones of the window area `window`, corners first; none has
// negative size.
std::array<ResizeZone, 12> resize_zones(const ImRect& window);

// The outline's alpha: stronger on the dark theme.
std::uint8_t frame_outline_alpha(bool dark);

// The width of a row of `count` window buttons (0 for none).
float window_buttons_width(std::size_t count);

// The round background of a window button: `text_primary` scaled by the
// button's state.
Color32 window_button_fill(Color32 text_primary, bool pressed, bool hovered);

// A glyph point: `offset` in the 16 x 16 box around `centre`, on a pixel centre.
ImVec2 glyph_point(ImVec2 centre, ImVec2 offset);

// The window state as the shell reports it; unknown counts as false.
bool window_maximized(const ShellContext& context);
bool window_fullscreen(const ShellContext& context);

// Resize zones and outline; nothing while maximized or full screen.
void window_frame(ShellContext& context);

// The buttons of `buttons` in a row, in order; their clicks become window
// commands.
void window_buttons(ShellContext& context, std::span<const WindowButton> buttons);

// The title bar: the whole current area, under every later widget. A drag
// begins a move, a double click maximizes or restores.
void title_bar_interaction(ShellContext& context, ImGuiID strip_id);

}  // namespace ts::ui
