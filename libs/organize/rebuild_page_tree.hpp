#pragma once
// The open-time repair of a document whose page tree lists no pages: every
// page object of the file, in file order, under a new root node.
#include <cstdint>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// The number of pages put into a new tree, or 0 when the tree is usable or
// the file holds no page object (nothing is changed then).
OrganizeResult<std::uint64_t> rebuild_page_tree(cos::Document& document);

}  // namespace ts::organize
