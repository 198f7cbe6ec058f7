#pragma once
// A page's content streams decoded and joined into one piece of data, as a
// form made from the page draws it.
#include <cstddef>
#include <cstdint>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// The streams of the page's /Contents in order, each followed by a newline,
// in at most `budget` bytes for the whole page: a list that names one
// compressed bomb many times fails at the budget instead of exhausting
// memory. `index` (zero-based) numbers the page in the messages.
OrganizeResult<cos::Bytes> joined_page_content(const cos::Document& source,
                                               const cos::Dictionary* page, std::uint64_t index,
                                               std::size_t budget);

}  // namespace ts::organize
