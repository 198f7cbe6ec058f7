#pragma once
// Marking selected text for replacement: a StrikeOut over it and, grouped
// with it, a Caret carrying the new text.
#include <cstddef>
#include <string_view>
#include <vector>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// The style part of a NewComment.
struct CommentLook {
    std::optional<Rgb> fill;
    Rgb colour{1, 0, 0};
    double opacity = 1;
    double width = 1;
};

struct ReplaceTextRequest {
    std::size_t page = 0;
    std::vector<Quad> quads;
    std::string new_text;
    std::string author;
    CommentLook strike_style;
    CommentLook caret_style;
};

// The StrikeOut's index; the Caret follows it.
AnnotResult<std::size_t> add_replace_text_comment(cos::Document& document,
                                                  const ReplaceTextRequest& request,
                                                  const EditContext& strike_context,
                                                  const EditContext& caret_context);
// Points the Caret at the StrikeOut as one group.
AnnotResult<void> group_with_strikeout(cos::Document& document, cos::Reference caret,
                                       cos::Reference strikeout);

}  // namespace ts::annot
