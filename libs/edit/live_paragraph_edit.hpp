#pragma once
// Replacing the text of one paragraph as the user types it, and the
// formatted edit of a text region; finding overprinted copies of text.
#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <unordered_set>

#include "content/operation.hpp"
#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/paragraphs.hpp"
#include "edit/text_format.hpp"

namespace ts::edit {

// Line breaks become spaces. The paragraph's own font is kept when it can
// show the text; otherwise a standard font or fallback fonts write it.
EditResult<void> apply_live_paragraph_edit(cos::Document& document, std::size_t page,
                                           std::size_t paragraph, std::string_view text);

// `region` counts the page's text regions. Returns the name of a font the
// edit substituted, when it did.
EditResult<std::optional<std::string>> edit_paragraph_text(cos::Document& document,
                                                           std::size_t page, std::size_t region,
                                                           std::string_view text,
                                                           const TextFormat& format);

// Paragraph pairs compared in one search for overprinted copies.
inline constexpr std::size_t kMaxDuplicateComparisons = 20'000'000;

// The operations of every paragraph that draws the same text on the same
// spot as one of the targets (bold by overprinting, an invisible text layer
// over its image), the targets' own included.
std::unordered_set<std::size_t> duplicate_paragraph_ops(std::span<const Paragraph> paragraphs,
                                                        std::span<const Paragraph> targets);

// The size operand of the nearest Tf before the index, when it is a number.
std::optional<double> last_font_size_before(std::span<const content::Operation> operations,
                                            std::size_t index);

}  // namespace ts::edit
