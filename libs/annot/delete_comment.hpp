#pragma once
// Removing a comment from its page together with its replies, the replies
// of those, and their pop-ups.
#include <cstddef>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// Refused "the comment is locked" for a locked comment. A direct
// annotation dictionary is removed by its position alone. Only the page's
// /Annots changes; the removed objects stay, unreferenced from it.
AnnotResult<void> delete_comment(cos::Document& document, std::size_t page, std::size_t index);

}  // namespace ts::annot
