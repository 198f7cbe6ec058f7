#pragma once
// Copies of chosen pages put into the same document, and the copy-in that
// page replacement shares. Copied form fields keep their names.
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// Without a position the copies land right after the last chosen page; an
// index given twice is copied once.
OrganizeResult<void> duplicate_pages(cos::Document& document, std::span<const std::uint64_t> pages,
                                     std::optional<std::uint64_t> position);

// The new pages' references, in index order.
OrganizeResult<std::vector<cos::Reference>> copy_pages_in(cos::Document& document,
                                                          const cos::Document& source,
                                                          std::span<const std::uint64_t> pages,
                                                          std::uint64_t position);

}  // namespace ts::organize
