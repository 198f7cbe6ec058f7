#pragma once
// Answers to a comment: the reply rows under a card and the reply box of
// the selected card.
#include <optional>
#include <string>
#include <string_view>

#include "annot/comment_list.hpp"
#include "engine/document_edit.hpp"
#include "ui/comments/comment_dates.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/key_events.hpp"

namespace ts::ui {

// The initials badge, then the author line and the text.
void reply_row(const ThemePalette& palette, const annot::CommentRecord& reply,
               const CommentDateStyle& dates);
void reply_row_body(const ThemePalette& palette, const annot::CommentRecord& reply,
                    const CommentDateStyle& dates);

// The reply box under the selected card: plain Enter or "Post" sends the
// trimmed text (Shift+Enter adds a line); blank text sends nothing.
void reply_box(std::string& reply_text, FrameKeys& keys,
               std::optional<engine::DocumentEdit>& pending_edit,
               const annot::CommentRecord& record, std::string_view author_name);

// The text without leading and trailing Unicode white space.
std::string_view trimmed_text(std::string_view text);

}  // namespace ts::ui
