#pragma once
// The comment area's commands: the stamp pane, flattening, hiding the
// comments and the summary by their ids, and the comment tools and
// measurements chosen by the shape of theirs.
#include <span>
#include <string_view>

#include "ui/comments/tool_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<CommentToolState>> comment_commands();

// Runs a "measure." command or one that chooses a comment tool (a text
// markup tool marks the selected text at once); false for any other id.
bool run_comment_tool_command(CommentToolState& tools, const AreaScope& scope, std::string_view id);

}  // namespace ts::ui
