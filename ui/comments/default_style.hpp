#pragma once
// Making an existing comment's look the default of its tool, and opening
// the properties dialog on a comment.
#include <cstdint>
#include <optional>

#include "annot/comment_list.hpp"
#include "annot/comment_style.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/comments/comment_props_state.hpp"
#include "ui/comments/tool_state.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct DefaultStyle {
    CommentKind kind;
    ToolStyle style;
};

// The tool a comment's look becomes the default of (a line with an arrow
// ending counts as the arrow tool) and that tool's new look; none for a
// comment of no tool kind.
std::optional<DefaultStyle> default_style_from_comment(const CommentToolState& state,
                                                       const annot::CommentRecord& comment,
                                                       const annot::CommentStyle& style);

// Stores the look of the active document's comment (page, index) as its
// tool's default and says so in the notice; nothing when the comment is
// not found or is of no tool kind.
void set_default_comment_style(Documents& documents, CommentToolState& comment_tools,
                               NoticeState& notice, std::uint64_t page, std::uint64_t index,
                               const annot::CommentStyle& style);

// "Make Current Properties Default": the comment's own look, read from the
// document; nothing when it cannot be read.
void use_comment_style_as_default(Documents& documents, CommentToolState& comment_tools,
                                  NoticeState& notice, std::uint64_t page, std::uint64_t index);

// Opens the comment properties dialog on the comment; nothing when it
// cannot be read.
void open_comment_properties(Documents& documents, std::optional<CommentPropsState>& comment_props,
                             Requests& requests, std::uint64_t page, std::uint64_t index);

}  // namespace ts::ui
