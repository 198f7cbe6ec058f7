/*
 * Creates replies as separate note annotations and appends them to the page's /Annots.
 * `set_review_status` only checks the state and composes the sentence, then leaves the rest to
 * `add_reply`. That function adds the appearance and the reply to the document first and writes
 * the page's list last, since the list needs the reply's object number.
 */
#include "annot/comment_replies.hpp"

#include <fmt/format.h>

#include <array>

#include "annot/comment_builders.hpp"
#include "annot/comment_model.hpp"

namespace ts::annot {
namespace {

// An empty form: the reply draws nothing on the page.
cos::Reference empty_appearance(cos::Document& document) {
    cos::Dictionary form;
    cos::dict_set(form, "Type", cos::name_object("XObject"));
    cos::dict_set(form, "Subtype", cos::name_object("Form"));
    // A bounding box of four zeros and a stream without content.
    cos::dict_set(form, "BBox", cos::Object(real_array(std::array<double, 4>{})));
    return {cos::add_object(document, cos::Object(cos::new_stream(std::move(form), {}))), 0};
}

}  // namespace

// The state's number is the index, so the texts must stay in the order of the enum. Plain is 5,
// past the end, and gives an empty text.
std::string_view review_state_text(ReviewState state) {
    static constexpr std::array<std::string_view, 5> kTexts = {"None", "Accepted", "Rejected",
                                                               "Cancelled", "Completed"};
    const auto at = static_cast<std::size_t>(state);
    return at < kTexts.size() ? kTexts[at] : std::string_view{};
}

AnnotResult<std::size_t> add_reply(cos::Document& document, std::size_t page, std::size_t index,
                                   std::string_view text, std::string_view author,
                                   const EditContext& context, ReviewState state) {
    auto ids = locate_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    const cos::SharedObject parent_object = cos::get_object(document, ids->annot.number);
    const cos::Dictionary* found = dictionary_of(*parent_object);
    // Copied, so the parent's entries stay usable while objects are added below. If the object is
    // no dictionary, the parent counts as empty and the reply gets a zero rectangle and no colour.
    const cos::Dictionary parent = found ? *found : cos::Dictionary{};
    if (cos::dict_get_name(parent, "Subtype") == "Popup") {
        return std::unexpected(AnnotError{AnnotError::Refused{"pop-ups can't be replied to"}});
    }
    cos::Dictionary reply = new_annotation_dict("Text", {}, ids->page, text, author, context);
    const cos::Object* rect = cos::dict_get(parent, "Rect");
    cos::dict_set(
        reply, "Rect",
        rect ? cos::clone_object(*rect) : cos::Object(real_array(std::array<double, 4>{})));
    // 4 (print) + 8 (no zoom) + 16 (no rotate). The hidden bit, 2, is not set; it is the empty
    // appearance that keeps the page blank.
    cos::dict_set(reply, "F", cos::Object::integer(28));
    cos::dict_set(reply, "IRT", cos::Object(ids->annot));
    cos::dict_set(reply, "Name", cos::name_object("Comment"));
    if (const cos::Object* colour = cos::dict_get(parent, "C")) {
        cos::dict_set(reply, "C", cos::clone_object(*colour));
    }
    // /State has a meaning only together with its /StateModel, so both are written or neither is.
    if (state != ReviewState::Plain) {
        cos::dict_set(reply, "State",
                      cos::Object(cos::text_string_object(review_state_text(state))));
        cos::dict_set(reply, "StateModel", cos::Object(cos::text_string_object("Review")));
        cos::dict_set(reply, "Subj", cos::Object(cos::text_string_object("Status")));
    }
    cos::Dictionary appearance;
    cos::dict_set(appearance, "N", cos::Object(empty_appearance(document)));
    cos::dict_set(reply, "AP", cos::Object(std::move(appearance)));
    const std::uint32_t number = cos::add_object(document, std::move(reply));
    std::vector<cos::Object> annots = page_annots(document, ids->page.number).copy();
    // The size before appending is the index of the new reply: with three annotations present it
    // is 3.
    const std::size_t at = annots.size();
    annots.emplace_back(cos::Reference{number, 0});
    if (auto written = write_page_annots(document, ids->page, std::move(annots)); !written) {
        return std::unexpected(written.error());
    }
    return at;
}

AnnotResult<std::size_t> set_review_status(cos::Document& document, std::size_t page,
                                           std::size_t index, ReviewState state,
                                           std::string_view author, const EditContext& context) {
    // Refuses Plain, which has no state to set, and any number cast to the enum from beyond it.
    if (state > ReviewState::Completed) {
        return std::unexpected(AnnotError{AnnotError::Refused{"invalid review status"}});
    }
    // Accepted without an author gives "Accepted set by unknown". The fallback name is for this
    // sentence only; `author` itself is passed on as given.
    const std::string text = fmt::format("{} set by {}", review_state_text(state),
                                         author.empty() ? std::string_view("unknown") : author);
    return add_reply(document, page, index, text, author, context, state);
}

}  // namespace ts::annot
