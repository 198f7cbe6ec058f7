/*
 * Each edit function unpacks one edit, hands its values to the matching annotation call and
 * reduces the outcome to success or an engine error. Most forward directly, with a newly drawn
 * identifier where the call takes one. Stamps first bring a picture into the document and work out
 * a rectangle, property changes convert numeric codes, text replacement draws two identifiers, and
 * erasing converts the path. Values the library returns are dropped, except in add_stamp, which
 * needs the new comment's index for a second call.
 */
#include "engine/comment_edits.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "annot/add_comments.hpp"
#include "annot/comment_lock.hpp"
#include "annot/comment_properties.hpp"
#include "annot/comment_replies.hpp"
#include "annot/comment_text.hpp"
#include "annot/delete_comment.hpp"
#include "annot/erase_ink.hpp"
#include "annot/move_comment.hpp"
#include "annot/picture_stamps.hpp"
#include "annot/replace_text.hpp"
#include "cos/page_tree.hpp"
#include "engine/picture_sources.hpp"

namespace ts::engine {

// Takes the identifier by value so that its two members can be moved on; callers pass the
// temporary from new_instance_id.
annot::EditContext annot_context(InstanceId id) { return {std::move(id.id), std::move(id.date)}; }

// Returns std::unexpected rather than a full result, so any function here can return it directly.
// The library's message text is kept and only the kind is added.
std::unexpected<EngineError> annotation_error(const annot::AnnotError& error) {
    return std::unexpected(EngineError::with_text(EngineError::Kind::Annotation, error.message()));
}

namespace {

// Discards the success value whatever its type, so calls that yield an index and calls that yield
// nothing can end in the same way.
template <class T>
std::expected<void, EngineError> done(const annot::AnnotResult<T>& result) {
    if (!result) return annotation_error(result.error());
    return {};
}

}  // namespace

std::expected<void, EngineError> add_comment(cos::Document& document, const edits::AddComment& edit,
                                             EditContext& context) {
    return done(
        annot::add_comments(document, edit.comment, annot_context(new_instance_id(context))));
}

// Deleting and locking take no EditContext because their library calls need no identifier.
std::expected<void, EngineError> delete_comment(cos::Document& document,
                                                const edits::DeleteComment& edit) {
    return done(annot::delete_comment(document, edit.page, edit.index));
}

std::expected<void, EngineError> set_locked(cos::Document& document, const edits::SetLocked& edit) {
    return done(annot::set_comment_locked(document, edit.page, edit.index, edit.locked));
}

std::expected<void, EngineError> reply(cos::Document& document, const edits::Reply& edit,
                                       EditContext& context) {
    return done(annot::add_reply(document, edit.page, edit.index, edit.text, edit.author,
                                 annot_context(new_instance_id(context)),
                                 annot::ReviewState::Plain));
}

// The status number is converted without a range check here; the library judges it, so 9 comes
// back as "invalid review status".
std::expected<void, EngineError> set_status(cos::Document& document, const edits::SetStatus& edit,
                                            EditContext& context) {
    return done(annot::set_review_status(document, edit.page, edit.index,
                                         static_cast<annot::ReviewState>(edit.status), edit.author,
                                         annot_context(new_instance_id(context))));
}

// The offsets are relative: 5, 5 takes a rectangle from 10, 10, 60, 40 to 15, 15, 65, 45.
std::expected<void, EngineError> move_comment(cos::Document& document,
                                              const edits::MoveComment& edit,
                                              EditContext& context) {
    return done(annot::move_comment(document, edit.page, edit.index, edit.dx, edit.dy,
                                    annot_context(new_instance_id(context))));
}

// The rectangle is the new position itself, not a change to the old one, and is passed as two
// opposite corners.
std::expected<void, EngineError> resize_comment(cos::Document& document,
                                                const edits::ResizeComment& edit,
                                                EditContext& context) {
    const Rect& r = edit.rectangle;
    return done(annot::resize_comment(document, edit.page, edit.index, {r.x0, r.y0}, {r.x1, r.y1},
                                      annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> edit_text(cos::Document& document, const edits::EditComment& edit,
                                           EditContext& context) {
    return done(annot::edit_comment_text(document, edit.page, edit.index, edit.text,
                                         annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> set_checkmark(cos::Document& document,
                                               const edits::SetCheckmark& edit,
                                               EditContext& context) {
    return done(annot::set_checkmark(document, edit.page, edit.index, edit.marked, edit.author,
                                     annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> set_properties(cos::Document& document,
                                                const edits::SetCommentProperties& edit,
                                                EditContext& context) {
    annot::StyleChange change{edit.colour, edit.opacity, edit.border_width, std::nullopt};
    // An absent list and an empty one differ: without a list the optional stays empty, while an
    // empty list still fills it with an empty vector.
    if (edit.line_endings) {
        auto& endings = change.line_endings.emplace();
        for (std::uint8_t code : *edit.line_endings) {
            // Codes up to 9 are cast to the enum; from 10 on they become None, so an unknown code
            // never reaches the library as an enum value without a name here.
            endings.push_back(code <= 9 ? static_cast<annot::LineEnding>(code)
                                        : annot::LineEnding::None);
        }
    }
    return done(annot::set_comment_properties(document, edit.page, edit.index, change,
                                              annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> set_fill(cos::Document& document, const edits::SetFillColour& edit,
                                          EditContext& context) {
    return done(annot::set_comment_fill(document, edit.page, edit.index, edit.colour,
                                        annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> set_font_size(cos::Document& document,
                                               const edits::SetFontSize& edit,
                                               EditContext& context) {
    return done(annot::set_comment_font_size(document, edit.page, edit.index, edit.size,
                                             annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> set_note_properties(cos::Document& document,
                                                     const edits::SetNoteProperties& edit,
                                                     EditContext& context) {
    std::optional<annot::NoteIcon> icon;
    // An icon code above 6 is lowered to 6, so 2 stays 2 and 9 becomes 6. An absent icon must stay
    // absent: the library refuses an icon on anything but a sticky note, while a change of author
    // alone passes.
    if (edit.icon) icon = static_cast<annot::NoteIcon>(std::min<std::uint8_t>(*edit.icon, 6));
    return done(annot::set_note_icon(document, edit.page, edit.index, edit.author, edit.subject,
                                     icon, annot_context(new_instance_id(context))));
}

std::expected<void, EngineError> add_stamp(cos::Document& document, const edits::AddStamp& edit,
                                           EditContext& context) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    // Checked before the picture is imported, so a wrong page adds nothing to the document, and
    // before pages is indexed below. The message counts from one: index 4 is reported as page 5.
    if (edit.page >= pages.size()) {
        return std::unexpected(EngineError::with_text(
            EngineError::Kind::Annotation, fmt::format("page {} does not exist", edit.page + 1)));
    }
    auto placed = picture_file_as_xobject(document, edit.picture);
    // This error is already an EngineError and is passed on as it is, without annotation_error.
    if (!placed) return std::unexpected(placed.error());
    const int rotation = cos::page_rotation(pages[edit.page].dict, document);
    Rect r = edit.rectangle;
    // Only a rectangle whose corners coincide counts as a point; one with a single side of zero
    // goes on unchanged.
    if (r.x0 == r.x1 && r.y0 == r.y1) {
        // The lower limit of 1 keeps the divisor below above zero and gives an empty picture a
        // rectangle with some area.
        double w = std::max(placed->width, 1.0), h = std::max(placed->height, 1.0);
        // Shrinks but never enlarges: 400 by 200 gets the factor 0.5, while 50 by 20 keeps the
        // factor 1.
        const double scale = std::min(200 / std::max(w, h), 1.0);
        // On a page turned by a quarter the sides trade places, so a picture of 200 by 100 covers
        // 100 by 200 in the page's own coordinates.
        if (rotation == 90 || rotation == 270) std::swap(w, h);
        r = {r.x0 - scale * w / 2, r.y0 - scale * h / 2, r.x0 + scale * w / 2,
             r.y0 + scale * h / 2};
    }
    annot::NewComment stamp;
    stamp.contents = edit.contents;
    stamp.author = edit.author;
    stamp.page = edit.page;
    // The size given here is the picture's own, not the limited and swapped w and h, which only
    // shape the rectangle.
    stamp.kind = annot::kinds::PictureStamp{!placed->from_pdf,
                                            {r.x0, r.y0},
                                            {r.x1, r.y1},
                                            {placed->number, placed->generation},
                                            {placed->width, placed->height},
                                            edit.contents};
    // The index is kept rather than passed through done, because orienting addresses the stamp by
    // it and can only run once the stamp exists.
    auto index = annot::add_comments(document, stamp, annot_context(new_instance_id(context)));
    if (!index) return annotation_error(index.error());
    return done(annot::orient_stamp(document, edit.page, *index, static_cast<unsigned>(rotation)));
}

std::expected<void, EngineError> replace_text(cos::Document& document,
                                              const edits::ReplaceText& edit,
                                              EditContext& context) {
    // CommentStyle supplies three of the four values; the first is left empty.
    auto look = [](const CommentStyle& style) {
        return annot::CommentLook{std::nullopt, style.colour, style.opacity, style.border_width};
    };
    annot::ReplaceTextRequest request{edit.page,
                                      edit.quads,
                                      edit.new_text,
                                      edit.author,
                                      look(edit.strike_style),
                                      look(edit.caret_style)};
    // Two separate statements fix the order in which the identifiers are drawn; as arguments of
    // one call their order would be unspecified. The strikeout and the caret are separate comments
    // and need different names.
    const annot::EditContext strike = annot_context(new_instance_id(context));
    const annot::EditContext caret = annot_context(new_instance_id(context));
    return done(annot::add_replace_text_comment(document, request, strike, caret));
}

std::expected<void, EngineError> erase(cos::Document& document, const edits::Erase& edit,
                                       EditContext& context) {
    // The library has a point type of its own, so the path is copied point by point in the same
    // order.
    std::vector<annot::Point> path;
    path.reserve(edit.path.size());
    for (const Point& point : edit.path) path.push_back({point.x, point.y});
    return done(annot::erase_ink(document, edit.page, edit.index, path, edit.width / 2,
                                 annot_context(new_instance_id(context))));
}

}  // namespace ts::engine
