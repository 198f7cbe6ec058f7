/*
 * Edits the wording and labels of existing comments and adds checkmark replies. The functions turn
 * a page and index into references first and stop at the first error. The two editing functions
 * change the dictionary from editable_annot, store it with set_object, and only then redraw, since
 * the drawing step is given just the comment's reference. set_checkmark leaves its parent alone
 * and appends a new annotation to the page instead.
 */
#include "annot/comment_text.hpp"

#include <fmt/format.h>

#include "annot/comment_builders.hpp"
#include "annot/comment_edit_steps.hpp"
#include "annot/comment_properties.hpp"
#include "annot/move_comment.hpp"
#include "annot/redraw.hpp"
#include "annot/resolved_entries.hpp"
#include "annot/rich_text.hpp"

namespace ts::annot {

AnnotResult<void> edit_comment_text(cos::Document& document, std::size_t page, std::size_t index,
                                    std::string_view text, const EditContext& context) {
    auto ids = locate_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    auto editable = editable_annot(document, ids->annot);
    if (!editable) return std::unexpected(editable.error());
    cos::Dictionary& dict = editable->dict();
    cos::dict_set(dict, "Contents", cos::Object(cos::text_string_object(text)));
    const bool text_box = subtype_text(dict) == "FreeText";
    // /RC holds the same words as rich text. For a text box it is rewritten to match; for other
    // comments it is dropped, or it would go on carrying the old wording.
    if (text_box) {
        write_text_box_rich_text(dict);
    } else {
        cos::dict_remove(dict, "RC");
    }
    set_modified_date(dict, context);
    // Must be computed before the store below, which moves the object out and leaves the dict
    // reference unusable.
    const auto fitted =
        text_box ? fit_text_box_rect(resolved_entries(document, dict), text) : std::nullopt;
    cos::set_object(document, ids->annot.number, ids->annot.generation,
                    std::move(editable->object));
    if (!text_box) return {};
    // The fitted values are two opposite corners, x and y of each. Without a fitted rectangle the
    // box keeps its size and only its appearance is rebuilt.
    if (fitted) {
        return set_comment_rect(document, ids->annot, {(*fitted)[0], (*fitted)[1]},
                                {(*fitted)[2], (*fitted)[3]}, context, true);
    }
    return rebuild_comment_appearance(document, ids->annot);
}

AnnotResult<void> set_note_icon(cos::Document& document, std::size_t page, std::size_t index,
                                const std::optional<std::string>& author,
                                const std::optional<std::string>& subject,
                                std::optional<NoteIcon> icon, const EditContext& context) {
    // Unlike a text edit, this one goes through the lookup that insists on an unlocked comment.
    auto ids = locate_unlocked_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    auto editable = editable_annot(document, ids->annot);
    if (!editable) return std::unexpected(editable.error());
    cos::Dictionary& dict = editable->dict();
    // Tested before any entry is set, so a refused icon does not leave a new author or subject
    // behind.
    if (icon && subtype_text(dict) != "Text") {
        return std::unexpected(AnnotError{AnnotError::Refused{"only sticky notes have an icon"}});
    }
    // An empty optional leaves the entry as it is, whereas an empty string is written as empty
    // text.
    if (author) cos::dict_set(dict, "T", cos::Object(cos::text_string_object(*author)));
    if (subject) cos::dict_set(dict, "Subj", cos::Object(cos::text_string_object(*subject)));
    if (icon) cos::dict_set(dict, "Name", cos::name_object(note_icon_name(*icon)));
    set_modified_date(dict, context);
    cos::set_object(document, ids->annot.number, ids->annot.generation,
                    std::move(editable->object));
    // Author and subject do not alter the drawn icon, so the appearance is redone only for a new
    // icon.
    if (!icon) return {};
    return regenerate_comment_appearance(document, ids->annot);
}

// Each call appends another reply; an earlier mark is neither searched for nor changed. Marking
// with an empty author writes "Marked set by unknown".
AnnotResult<std::size_t> set_checkmark(cos::Document& document, std::size_t page, std::size_t index,
                                       bool marked, std::string_view author,
                                       const EditContext& context) {
    auto ids = locate_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    const cos::Dictionary parent = annotation_dictionary(document, ids->annot);
    if (subtype_text(parent) == "Popup") {
        return std::unexpected(AnnotError{AnnotError::Refused{"pop-ups can't be marked"}});
    }
    const std::string_view state = marked ? "Marked" : "Unmarked";
    const std::string_view name = author.empty() ? std::string_view("unknown") : author;
    cos::Dictionary reply = new_annotation_dict(
        "Text", {}, ids->page, fmt::format("{} set by {}", state, name), name, context);
    const cos::Object* rect = cos::dict_get(parent, "Rect");
    // A /Rect given by reference is cloned as that reference. A parent without one gives the reply
    // [0 0 0 0].
    cos::dict_set(
        reply, "Rect",
        rect ? cos::clone_object(*rect) : cos::Object(real_array(std::array<double, 4>{})));
    cos::dict_set(reply, "IRT", cos::Object(ids->annot));
    // 30 is 2 + 4 + 8 + 16: hidden, print, no zoom, no rotate.
    cos::dict_set(reply, "F", cos::Object::integer(30));
    cos::dict_set(reply, "State", cos::Object(cos::text_string_object(state)));
    cos::dict_set(reply, "StateModel", cos::Object(cos::text_string_object("Marked")));
    const std::uint32_t number = cos::add_object(document, std::move(reply));
    std::vector<cos::Object> annots = page_annots(document, ids->page.number).copy();
    // The old length is the index the new reply will have, so it is taken before appending.
    const std::size_t at = annots.size();
    annots.emplace_back(cos::Reference{number, 0});
    if (auto written = write_page_annots(document, ids->page, std::move(annots)); !written) {
        return std::unexpected(written.error());
    }
    return at;
}

}  // namespace ts::annot
