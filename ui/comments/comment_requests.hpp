#pragma once
// The requests the comment menus leave in a tab (the page menu, the comment
// cards): making a comment's look its tool's default, saving or opening its
// attached file, and opening its properties.
#include <optional>

#include "ui/canvas/tab_state.hpp"
#include "ui/comments/attached_files.hpp"
#include "ui/comments/comment_props_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

// Takes the document's tab's requests and carries them out; an attached
// file to open opens last, in a tab of its own. Nothing for a document
// without a tab.
void carry_out_comment_requests(CommentToolState& tools,
                                std::optional<CommentPropsState>& comment_props,
                                const AreaScope& scope, DocumentId document);

}  // namespace ts::ui
