#pragma once
// The floating tool bar of the document view: Select, Hand, the three
// comment groups with their menus, Edit text & images, Fill & Sign with its
// menu, and under them the Fill & Sign text size and the comment tool's
// properties.
#include <cstdint>
#include <optional>
#include <string_view>

namespace ts::ui {

struct AreaScope;
struct CommentToolState;
struct FillSignState;
struct ThemePalette;
struct Workspace;
enum class ActiveTool : std::uint8_t;

// The tools' records the column changes besides what an area sees.
struct ToolBarRecords {
    CommentToolState& comment_tools;  // each group's tool and its properties
    FillSignState& fill_sign;         // the Fill & Sign menu's rail
};

inline constexpr float kToolButtonSize = 32.0f;

// Draws the column into the current window and applies its clicks: the
// command id chosen in this frame, if any, for the caller to run after the
// column is drawn (tool changes made without a command are already applied).
std::optional<std::string_view> tool_bar_column(const AreaScope& scope,
                                                const ToolBarRecords& records,
                                                const ThemePalette& palette);

// The body of a comment group's menu (group 0, 1 or 2): one row per tool of
// the group; the chosen row's command, with the menu closed.
std::optional<std::string_view> comment_group_menu(std::uint8_t group,
                                                   const Workspace& workspace,
                                                   const ThemePalette& palette);

// The body of the Fill & Sign menu; `current` is the active Fill & Sign
// tool, or 8 for none.
std::optional<std::string_view> fill_sign_menu(std::uint8_t current, const ThemePalette& palette,
                                               const AreaScope& scope, FillSignState& fill_sign);

// The Fill & Sign button's icon for the active tool.
std::string_view fill_sign_icon(ActiveTool tool, std::uint8_t kind);

}  // namespace ts::ui
