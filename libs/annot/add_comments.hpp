#pragma once
// Creating one comment from its description: the annotation with the
// standard keys of its kind and the private ones, its appearance, and (for
// a sticky note) its pop-up, appended to the page's /Annots.
#include <cstddef>

#include "annot/annot_error.hpp"
#include "annot/new_comment.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// The position of the new comment in the page's /Annots.
AnnotResult<std::size_t> add_comments(cos::Document& document, const NewComment& comment,
                                      const EditContext& context);

}  // namespace ts::annot
