#pragma once
// Moving the text of selected regions without touching its text matrix:
// each showing operation is wrapped in a shift of the drawn glyphs (kerning
// along the line, rise across it) and the undoing of that shift.
#include <cstddef>
#include <cstdint>
#include <map>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "content/splice.hpp"
#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_content_writing.hpp"

namespace ts::edit {

// The caller has checked the offset: finite, not zero, at most 1e9.
EditResult<void> move_text_in_selection(cos::Document& document, std::uint64_t page,
                                        std::span<const std::uint64_t> regions, double dx,
                                        double dy);

// Each operation with an entry is replaced by the entry's operations (an
// empty entry deletes it); one buffer per content stream.
EditResult<std::vector<cos::Bytes>> replace_operations(
    const PageContent& content, std::span<const content::Operation> operations,
    const std::map<std::size_t, std::vector<content::Operation>>& replacements);
// The same replacements as byte-range edits of the joined content, in
// operation order.
EditResult<std::vector<content::ContentEdit>> replacement_edits(
    const PageContent& content, std::span<const content::Operation> operations,
    const std::map<std::size_t, std::vector<content::Operation>>& replacements);

// Whether a font draws vertically, following its /Encoding through CMap
// streams; fails for cyclic, too deep or unreadable encodings.
EditResult<bool> font_is_vertical(const cos::Document& document, const cos::Dictionary& font);

}  // namespace ts::edit
