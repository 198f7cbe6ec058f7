#pragma once
// Finding the text-showing operations of a run that an edit does not cover.
#include <cstddef>
#include <optional>
#include <set>
#include <span>

#include "content/operation.hpp"

namespace ts::edit {

// From `index` on, the next operation that shows text (', ", Tj or TJ) whose
// index + base is not in `handled`; `index` ends just after it (or at the
// end). The kind is the quote character for the quote operators and 'j' for
// Tj and TJ.
std::optional<char> next_unhandled_text_show(std::span<const content::Operation> operations,
                                             std::size_t& index,
                                             const std::set<std::size_t>& handled,
                                             std::size_t base);

}  // namespace ts::edit
