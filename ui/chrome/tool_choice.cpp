/*
 * Translates between the workspace's page tool and the tool bar's shorter list, and reads and
 * writes the comment groups' slots within bounds. The equal numbers asserted below are what lets
 * the setter cast where the getter switches.
 */
#include "ui/chrome/tool_choice.hpp"

namespace ts::ui {

// The tool bar's values are the page tool kinds' own numbers.
static_assert(int(ActiveTool::Select) == int(PageToolKind::Select) &&
              int(ActiveTool::Hand) == int(PageToolKind::Hand) &&
              int(ActiveTool::Comment) == int(PageToolKind::Comment) &&
              int(ActiveTool::FillSign) == int(PageToolKind::FillSign) &&
              int(ActiveTool::EditText) == int(PageToolKind::EditText) &&
              int(ActiveTool::Stamp) == int(PageToolKind::Stamp));

ActiveTool active_tool(const Workspace& workspace) {
    switch (workspace.page_tool.kind) {
        case PageToolKind::Select:
            return ActiveTool::Select;
        case PageToolKind::Hand:
            return ActiveTool::Hand;
        case PageToolKind::Comment:
            return ActiveTool::Comment;
        case PageToolKind::FillSign:
            return ActiveTool::FillSign;
        case PageToolKind::EditText:
            return ActiveTool::EditText;
        case PageToolKind::Stamp:
            return ActiveTool::Stamp;
        default:
            return ActiveTool::Other;
    }
}

std::uint8_t active_tool_kind(const Workspace& workspace) { return workspace.page_tool.sub; }

void set_active_tool(Workspace& workspace, ActiveTool tool, std::uint8_t kind) {
    // Other covers the remaining kinds together, so there is no single kind to switch to and the
    // current tool stays.
    if (tool == ActiveTool::Other) return;
    // Replaces the page tool as a whole, so its third member returns to 0 even when the same tool
    // is chosen again.
    workspace.page_tool = PageTool{static_cast<PageToolKind>(tool), kind, 0};
}

std::uint8_t comment_slot(const std::array<std::uint8_t, 3>& group_tools, std::uint8_t group) {
    // A group past 2 reads as 0, the number of the sticky note tool.
    return group < group_tools.size() ? group_tools[group] : 0;
}

void set_comment_slot(std::array<std::uint8_t, 3>& group_tools, std::uint8_t group,
                      std::uint8_t tool) {
    if (group < group_tools.size()) group_tools[group] = tool;
}

}  // namespace ts::ui
