/*
 * Adds two linked annotations for one selection: a StrikeOut over all its quads, then a Caret at
 * the end of the last quad that holds the new text. The StrikeOut has to come first, because its
 * object reference goes into the Caret's /IRT. Each half is added through add_comments, found
 * again from its index with locate_comment, and then given its extra keys by an edit of the stored
 * dictionary.
 */
#include "annot/replace_text.hpp"

#include <algorithm>

#include "annot/add_comments.hpp"
#include "annot/comment_edit_steps.hpp"
#include "annot/comment_model.hpp"

namespace ts::annot {
namespace {

// Leaves kind and contents to the caller; author and page come from the request, so both halves
// agree on them.
NewComment with_look(const CommentLook& look, const ReplaceTextRequest& request) {
    NewComment comment;
    comment.fill = look.fill;
    comment.colour = look.colour;
    comment.opacity = look.opacity;
    comment.width = look.width;
    comment.author = request.author;
    comment.page = request.page;
    return comment;
}

// h wide, centred on the right end of the last line, reaching 0.6·h below
// its bottom and 0.4·h above.
kinds::InsertedText caret_for(const Quad& quad) {
    // A quad is four x, y pairs; taking the extremes over all four makes the result independent of
    // the corner order.
    const double x = std::max({quad[0], quad[2], quad[4], quad[6]});
    const double low = std::min({quad[1], quad[3], quad[5], quad[7]});
    const double high = std::max({quad[1], quad[3], quad[5], quad[7]});
    // A last line from y 100 to 120 that ends at x 200 gives h = 12 and a box from (194, 92.8) to
    // (206, 104.8).
    const double h = std::clamp(0.6 * (high - low), 4.0, 24.0);
    return {{x - 0.5 * h, low - 0.6 * h}, {x + 0.5 * h, low + 0.4 * h}};
}

// The object goes back under its own number and generation, so references to it stay valid. If
// editable_annot fails, change is not called and nothing is stored.
AnnotResult<void> change_dict(cos::Document& document, cos::Reference id, const auto& change) {
    auto editable = editable_annot(document, id);
    if (!editable) return std::unexpected(editable.error());
    change(editable->dict());
    cos::set_object(document, id.number, id.generation, std::move(editable->object));
    return {};
}

}  // namespace

AnnotResult<void> group_with_strikeout(cos::Document& document, cos::Reference caret,
                                       cos::Reference strikeout) {
    return change_dict(document, caret, [&](cos::Dictionary& dict) {
        cos::dict_set(dict, "IRT", cos::Object(strikeout));
        // PDF takes an /IRT without /RT as a reply; Group makes the two annotations one unit.
        cos::dict_set(dict, "RT", cos::name_object("Group"));
        cos::dict_set(dict, "Subj", cos::Object(cos::text_string_object("Replace Text")));
    });
}

AnnotResult<std::size_t> add_replace_text_comment(cos::Document& document,
                                                  const ReplaceTextRequest& request,
                                                  const EditContext& strike_context,
                                                  const EditContext& caret_context) {
    // Also guards quads.back() below, which is undefined on an empty vector.
    if (request.quads.empty()) {
        return std::unexpected(AnnotError{AnnotError::Refused{"select the text to replace first"}});
    }
    NewComment strike = with_look(request.strike_style, request);
    strike.kind = kinds::TextMarkup{MarkupStyle::StrikeOut, request.quads};
    auto strike_index = add_comments(document, strike, strike_context);
    if (!strike_index) return strike_index;
    auto strike_ids = locate_comment(document, request.page, *strike_index);
    if (!strike_ids) return std::unexpected(strike_ids.error());
    if (auto marked = change_dict(document, strike_ids->annot,
                                  [](cos::Dictionary& dict) {
                                      cos::dict_set(dict, "IT",
                                                    cos::name_object("StrikeOutTextEdit"));
                                  });
        !marked) {
        return std::unexpected(marked.error());
    }
    NewComment caret = with_look(request.caret_style, request);
    caret.contents = request.new_text;
    caret.kind = caret_for(request.quads.back());
    auto caret_index = add_comments(document, caret, caret_context);
    if (!caret_index) return caret_index;
    auto caret_ids = locate_comment(document, request.page, *caret_index);
    if (!caret_ids) return std::unexpected(caret_ids.error());
    if (auto grouped = group_with_strikeout(document, caret_ids->annot, strike_ids->annot);
        !grouped) {
        return std::unexpected(grouped.error());
    }
    return *strike_index;
}

}  // namespace ts::annot
