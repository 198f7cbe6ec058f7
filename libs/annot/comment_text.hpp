#pragma once
// Changing what a comment says: its text, its author, subject and icon,
// and the checkmark replies that mark it.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// No lock check: a locked comment's text can still be edited. A text box
// is fitted to the new text and drawn again.
AnnotResult<void> edit_comment_text(cos::Document& document, std::size_t page, std::size_t index,
                                    std::string_view text, const EditContext& context);
// An icon is for sticky notes only; a note is drawn again when given one.
AnnotResult<void> set_note_icon(cos::Document& document, std::size_t page, std::size_t index,
                                const std::optional<std::string>& author,
                                const std::optional<std::string>& subject,
                                std::optional<NoteIcon> icon, const EditContext& context);
// A hidden reply "Marked set by {author}" (or Unmarked); its index.
AnnotResult<std::size_t> set_checkmark(cos::Document& document, std::size_t page, std::size_t index,
                                       bool marked, std::string_view author,
                                       const EditContext& context);

}  // namespace ts::annot
