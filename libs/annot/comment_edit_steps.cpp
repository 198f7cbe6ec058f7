/*
 * Gives comment edits their common start: find the comment, refuse it if locked, then work on a
 * copy of its object. Errors travel back in the AnnotResult, while the plain readers fall back to
 * an empty dictionary or string.
 */
#include "annot/comment_edit_steps.hpp"

#include <fmt/format.h>

#include <algorithm>

#include "annot/appearance_writer.hpp"
#include "base/utf8.hpp"

namespace ts::annot {

AnnotResult<CommentIds> locate_unlocked_comment(cos::Document& document, std::size_t page,
                                                std::size_t index) {
    auto ids = locate_comment(document, page, index);
    if (!ids) return ids;
    if (annotation_flags(document, ids->annot.number) & kFlagLocked) {
        return std::unexpected(AnnotError{AnnotError::Refused{"the comment is locked"}});
    }
    return ids;
}

AnnotResult<EditableAnnot> editable_annot(const cos::Document& document, cos::Reference annot) {
    // A clone, so changes made through dict() do not reach the document by themselves.
    EditableAnnot out{cos::clone_object(*cos::get_object(document, annot.number))};
    // dict() assumes a stream when the object is no dictionary, so other kinds have to be turned
    // away here.
    if (!out.object.as_dict() && !out.object.as_stream()) {
        return std::unexpected(AnnotError{AnnotError::Pdf{cos::PdfError::not_dictionary(annot)}});
    }
    return out;
}

cos::Dictionary annotation_dictionary(const cos::Document& document, cos::Reference annot) {
    const cos::SharedObject object = cos::get_object(document, annot.number);
    const cos::Dictionary* dict = dictionary_of(*object);
    // Returned by value because the pointer is into an object held only by this function's local
    // handle.
    return dict ? *dict : cos::Dictionary{};
}

std::string subtype_text(const cos::Dictionary& annot) {
    const cos::Object* entry = cos::dict_get(annot, "Subtype");
    const cos::Name* name = entry ? entry->as_name() : nullptr;
    return name ? base::utf8_lossy(name->bytes) : "";
}

std::string text_box_da(const std::array<double, 3>& colour, double size) {
    auto c = [&](std::size_t i) { return format_number(std::clamp(colour[i], 0.0, 1.0)); };
    // Colour 1.2 0.5 0 at size 12 gives "1 0.5 0 rg /Helv 12 Tf". Only the colour is clamped, not
    // the size.
    return fmt::format("{} {} {} rg /Helv {} Tf", c(0), c(1), c(2), format_number(size));
}

}  // namespace ts::annot
