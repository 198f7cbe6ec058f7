#pragma once
// The shaped rewrite of a text region: every character gets a font that can
// show it, complex-script text is shaped with the complete source face and
// embedded anew, and the lines are wrapped, placed and written in place of
// the region's text.
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"
#include "edit/edit_error.hpp"
#include "edit/paragraphs.hpp"
#include "edit/styled_measure.hpp"
#include "edit/text_format.hpp"
#include "edit/text_regions.hpp"

namespace ts::edit {

// Returns the name of the last fallback font used, when one was.
EditResult<std::optional<std::string>> shape_replacement_text(
    cos::Document& document, std::size_t page, const TextRegion& region,
    std::span<const Paragraph> paragraphs, const std::optional<std::string>& replacement,
    const TextFormat& format);

// (Tf size, text scale) of a paragraph with the size its style range or
// the format gives it.
std::pair<double, double> styled_tf_size(
    const std::unordered_map<std::size_t, TextStyleRange>& range_of_paragraph,
    const TextFormat& format, const Paragraph& paragraph, std::size_t index);

// Page units per text-space unit along the baseline.
double advance_scale(const Paragraph& paragraph);

// The union of the listed paragraphs' boxes; indices out of range skipped.
std::optional<cos::Rect> paragraphs_box(std::span<const Paragraph> paragraphs,
                                        std::span<const std::size_t> indices);

bool same_segment(const StyledChar& a, const StyledChar& b);
bool mixed_styled_chars(std::span<const StyledChar> chars, const StyledChar& reference);

EditError fallback_font_load_error();
EditError full_source_font_load_error();
EditError source_font_load_error();
EditError paragraph_font_missing_error();
EditError shaped_font_missing_error();
EditError cannot_edit_here_error();
EditError shaped_glyph_limit_error();

}  // namespace ts::edit
