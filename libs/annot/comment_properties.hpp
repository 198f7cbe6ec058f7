#pragma once
// Changing how a comment looks: its style, fill and a text box's font
// size. Each redraws the comment and stores the old dictionary again when
// the redraw fails.
#include <cstddef>
#include <optional>
#include <span>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

struct StyleChange {
    std::optional<Rgb> colour = {};
    std::optional<double> opacity = {};
    std::optional<double> border_width = {};
    std::optional<std::vector<LineEnding>> line_endings = {};  // one for a callout, two for lines
};

AnnotResult<void> set_comment_properties(cos::Document& document, std::size_t page,
                                         std::size_t index, const StyleChange& change,
                                         const EditContext& context);
// None removes the fill.
AnnotResult<void> set_comment_fill(cos::Document& document, std::size_t page, std::size_t index,
                                   const std::optional<Rgb>& fill, const EditContext& context);
AnnotResult<void> set_comment_font_size(cos::Document& document, std::size_t page,
                                        std::size_t index, double size, const EditContext& context);

// A text box's rectangle fitted to the text at its /DA font size: as wide
// as now, as high as the wrapped lines need; none without a usable /Rect.
std::optional<std::array<double, 4>> fit_text_box_rect(const cos::Dictionary& annot,
                                                       std::string_view text);

}  // namespace ts::annot
