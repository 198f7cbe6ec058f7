/*
 * Sets or clears the lock of one comment by storing a changed copy of its object. locate_comment
 * has to run first: it gives an annotation written directly into the list an object number, and
 * set_object stores by number.
 */
#include "annot/comment_lock.hpp"

#include "annot/comment_model.hpp"

namespace ts::annot {

AnnotResult<void> set_comment_locked(cos::Document& document, std::size_t page, std::size_t index,
                                     bool locked) {
    auto ids = locate_comment(document, page, index);
    if (!ids) return std::unexpected(ids.error());
    const std::int64_t flags = annotation_flags(document, ids->annot.number);
    cos::Object annot = cos::clone_object(*cos::get_object(document, ids->annot.number));
    cos::Dictionary* dict = annot.as_dict()     ? annot.as_dict()
                            : annot.as_stream() ? &annot.as_stream()->dict
                                                : nullptr;
    if (!dict) {
        return std::unexpected(
            AnnotError{AnnotError::Pdf{cos::PdfError::not_dictionary(ids->annot)}});
    }
    // The other bits stay: 4 becomes 132 when locked and 4 again when unlocked. An /F that read as
    // 0 because it was unusable is replaced by 128 or 0.
    cos::dict_set(*dict, "F",
                  cos::Object::integer(locked ? flags | kFlagLocked : flags & ~kFlagLocked));
    cos::set_object(document, ids->annot.number, ids->annot.generation, std::move(annot));
    return {};
}

}  // namespace ts::annot
