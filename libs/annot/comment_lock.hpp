#pragma once
// Locking and unlocking a comment: bit 128 of its /F.
#include <cstddef>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// Changes only /F: neither /M nor the appearance.
AnnotResult<void> set_comment_locked(cos::Document& document, std::size_t page, std::size_t index,
                                     bool locked);

}  // namespace ts::annot
