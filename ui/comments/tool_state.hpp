#pragma once
// The comment tool state of the App: the author written into new comments,
// the remembered look of every tool, and the tool choices that last while
// the program runs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "ui/canvas/comment_kind.hpp"
#include "ui/settings/records.hpp"

namespace ts::ui {

// The remembered look of one tool; its tool is a CommentKind value.
using ToolStyle = CommentStyleEntry;

struct CommentToolState {
    std::string author;
    std::vector<ToolStyle> comment_styles;  // one entry per kind
    bool keep_tool_selected = false;
    bool hide_empty_highlight_hover = false;
    // The tool last chosen in each tool group (by ToolGroup), as CommentKind
    // values: note, highlight and drawing at first.
    std::array<std::uint8_t, 3> group_tools = {0, 2, 6};
};

// The look of a tool without an entry.
inline constexpr ToolStyle kFallbackToolStyle = {0, {1.0, 0.82, 0.0}, 1.0, 1.0, std::nullopt};

// The first of USER, USERNAME and LOGNAME that is set, valid UTF-8 and not
// blank, unchanged; "Guest" when none is. `lookup` reads a variable.
std::string default_comment_author(const std::function<const char*(const char*)>& lookup);

// The built-in state, the author from the process environment.
CommentToolState default_comment_tool_state();

// The kind's entry, or the fallback look (for that kind).
ToolStyle tool_style(const CommentToolState& state, CommentKind kind);
// The kind's entry to change; nullptr when there is none.
ToolStyle* tool_style_entry(CommentToolState& state, CommentKind kind);

// The edit that adds a comment of the tool's look and the state's author.
engine::DocumentEdit new_comment_edit(std::uint64_t page, const CommentToolState& state,
                                      CommentKind kind, annot::NewCommentKind spec,
                                      std::string contents);

// The translated label of a line-ending style; "None" outside 1 to 9.
std::string line_ending_label(std::uint8_t ending);

}  // namespace ts::ui
