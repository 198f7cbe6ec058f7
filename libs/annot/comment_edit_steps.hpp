#pragma once
// Steps the comment property and text edits share.
#include <string>

#include "annot/annot_error.hpp"
#include "annot/comment_model.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// The comment's ids after locate_comment, refused when it is locked.
AnnotResult<CommentIds> locate_unlocked_comment(cos::Document& document, std::size_t page,
                                                std::size_t index);
// A copy of the annotation object and its dictionary, or NotDictionary.
struct EditableAnnot {
    cos::Object object;  // a dictionary or a stream
    cos::Dictionary& dict() {
        return object.as_dict() ? *object.as_dict() : object.as_stream()->dict;
    }
};
AnnotResult<EditableAnnot> editable_annot(const cos::Document& document, cos::Reference annot);
// The dictionary as stored, empty when the object is none.
cos::Dictionary annotation_dictionary(const cos::Document& document, cos::Reference annot);
std::string subtype_text(const cos::Dictionary& annot);
// "{r} {g} {b} rg /Helv {size} Tf", clamped.
std::string text_box_da(const std::array<double, 3>& colour, double size);

}  // namespace ts::annot
