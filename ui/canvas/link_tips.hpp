#pragma once
// Followable links and hover tips on a painted page: over a link the pointer
// becomes a hand and a tip says where it goes, and a click with the select
// tool hands its action to the document view; comments under the pointer
// give their author and contents as a tip; a signature badge's tip comes
// last, when nothing else gave one.
#include <optional>
#include <span>
#include <string>

#include "ui/canvas/link_action.hpp"
#include "ui/canvas/page_info.hpp"
#include "ui/canvas/view_session.hpp"

namespace ts::ui {

struct PageStepContext;

// A text for the interface as the user reads it: translated and filled, or
// as it is.
std::string shown_text(const DisplayText& text);

// The tip of a comment under the pointer: the author (else the subtype),
// then one line feed and the contents when there are any. None for replies,
// hidden comments, and, with `hide_empty_highlights`, highlights without
// contents.
std::optional<std::string> comment_tip(const CommentArea& comment, bool hide_empty_highlights);

// Link hover, tips and clicks, then the comment tips, of the page.
void link_and_comment_tips_step(PageStepContext& step);

// At the end of the page: a badge's tip when no link or comment gave one.
void tip_merge_step(PageStepContext& step);

}  // namespace ts::ui
