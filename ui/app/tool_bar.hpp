#pragma once
// The floating tool bar of the document view: Select, Hand, the three
// comment groups with their menus, Edit text & images, Fill & Sign with its
// menu, and under them the Fill & Sign text size and the comment tool's
// properties.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

struct App;
struct ThemePalette;
enum class ActiveTool : std::uint8_t;

inline constexpr float kToolButtonSize = 32.0f;

// Draws the column into the current window and applies its clicks; the
// command a click chose runs after the column is drawn.
void tool_bar(App& app, const ThemePalette& palette);

// The column alone: the command id chosen in this frame, if any (tool
// changes made without a command are already applied).
std::optional<std::string_view> tool_bar_column(App& app, const ThemePalette& palette);

// The body of a comment group's menu (group 0, 1 or 2): one row per tool of
// the group; the chosen row's command, with the menu closed.
std::optional<std::string_view> comment_group_menu(std::uint8_t group, App& app,
                                                   const ThemePalette& palette);

// The body of the Fill & Sign menu; `current` is the active Fill & Sign
// tool, or 8 for none.
std::optional<std::string_view> fill_sign_menu(std::uint8_t current, const ThemePalette& palette,
                                               App& app);

// The Fill & Sign button's icon for the active tool.
std::string_view fill_sign_icon(ActiveTool tool, std::uint8_t kind);

}  // namespace ts::ui
