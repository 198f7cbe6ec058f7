#pragma once
// The one enumeration of comment tools and of the kinds of existing
// comments, with each kind's command id, label and tool group, and the
// lookups from a comment's /Subtype and /IT.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "annot/comment_list.hpp"

namespace ts::ui {

enum class CommentKind : std::uint8_t {
    Note = 0,
    TextBox,
    Highlight,
    Underline,
    Strikethrough,
    Squiggly,
    Drawing,
    Line,
    Arrow,
    Rectangle,
    Oval,
    Polygon,
    ConnectedLines,
    Cloud,
    Callout,
    InsertText,
    ReplaceText,
    FileAttachment,
    Eraser,
};

inline constexpr std::size_t kCommentKindCount = 19;
// Stands for no kind where an optional kind is kept in one byte.
inline constexpr std::uint8_t kNoCommentKind = 19;

// The tool slots that remember the last tool chosen.
enum class ToolGroup : std::uint8_t { Placement = 0, Text = 1, Drawing = 2 };

std::string_view comment_kind_command(CommentKind kind);
// The short display name, untranslated.
std::string_view comment_kind_label(CommentKind kind);
ToolGroup comment_kind_group(CommentKind kind);

// The kind whose command id is exactly `id`; none for any other text.
std::optional<CommentKind> comment_kind_for_command(std::string_view id);

// The kind of an existing comment from its /Subtype and /IT, compared byte
// for byte; never an arrow, replace text or eraser.
std::optional<CommentKind> comment_kind(const annot::CommentRecord& comment);

// Moved and resized as a box (ink, stamps, shapes, text boxes but not
// callouts); every other comment is only moved.
bool is_box_comment(const annot::CommentRecord& comment);

// The kinds whose comments take an interior colour.
bool kind_takes_fill(CommentKind kind);
// The kinds with a line thickness in the properties bar.
bool kind_has_thickness(CommentKind kind);
// The thinnest line a tool keeps: 0 for text boxes and callouts, else 0.5.
double kind_min_width(CommentKind kind);

// The comment tool bar's group (0 notes, 1 text markup, 2 drawing) that
// shows the comment tool; 0, 1 and indices past the tools count as group 0.
std::uint8_t comment_tool_group(std::uint8_t comment_tool);

}  // namespace ts::ui
