#pragma once
// The row below the tab strip: the Menu button with its popup, the five
// workspace modes, and from the right the assistant, the document buttons
// and the search field that opens the command palette.
#include <imgui.h>

#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct AreaScope;
struct AssistantState;
struct Chrome;
struct CombineState;

// The records the bar draws from and changes besides what an area sees.
struct ModeBarRecords {
    const CombineState& combine;  // the menus' rows
    AssistantState& assistant;    // the local assistant's window
    Chrome& chrome;               // the search field opens the palette
};

inline constexpr float kModeBarSearchWidth = 260.0f;
inline constexpr float kModeBarSearchHeight = 32.0f;

// Draws the bar in the current window's content region and carries out its
// clicks, but for the command one chose, which it returns for the caller to
// run in the same frame.
std::optional<std::string> show_mode_bar(const AreaScope& scope, const ModeBarRecords& records,
                                         ImU32 separator_colour);

// The content of the Menu popup: the menus in a scroll area. Returns the
// command chosen.
std::optional<std::string> mode_bar_menu_popup(const AreaScope& scope,
                                               const CombineState& combine);

// Print, Save and Document properties, leftwards from `right`; returns the
// left edge of the group. A command clicked goes to `chosen`.
float document_quick_actions(const AreaScope& scope, float right, float centre_y,
                             std::optional<std::string>& chosen);

// The search field's text, translated.
std::string_view mode_bar_search_text();

}  // namespace ts::ui
