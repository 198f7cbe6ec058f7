#pragma once
// The active tool as the tool bar, the stamp list and the tool keys see it:
// the tool and, for comments, Fill & Sign and stamps, which one; and the
// comment tool each comment group of the tool bar last used.
#include <array>
#include <cstdint>

#include "ui/canvas/workspace.hpp"

namespace ts::ui {

// The tool values the tool bar tells apart; every other tool is Other.
enum class ActiveTool : std::uint8_t {
    Select = 0,
    Hand = 1,
    Comment = 2,
    FillSign = 6,
    EditText = 10,
    Stamp = 11,
    Other = 255,
};

ActiveTool active_tool(const Workspace& workspace);
// The comment tool, Fill & Sign tool or stamp kind of the active tool.
std::uint8_t active_tool_kind(const Workspace& workspace);
void set_active_tool(Workspace& workspace, ActiveTool tool, std::uint8_t kind = 0);

// The comment tool last chosen in a comment group (0, 1 or 2).
std::uint8_t comment_slot(const std::array<std::uint8_t, 3>& group_tools, std::uint8_t group);
void set_comment_slot(std::array<std::uint8_t, 3>& group_tools, std::uint8_t group,
                      std::uint8_t tool);

}  // namespace ts::ui
