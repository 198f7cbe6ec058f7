#pragma once
// Which fragments the fragment merge can ever join to another, told before
// it runs, so that fragments standing alone never enter its index. Used by
// fragment_merge.cpp alone.
#include <cstddef>
#include <vector>

#include "text/fragment_index.hpp"

namespace ts::text::merge_index {

// The fragments that might ever join another, in list order; every one
// when a box edge, midline or height is not finite.
std::vector<std::size_t> fragments_that_may_join(const std::vector<FragmentShape>& fragments);

}  // namespace ts::text::merge_index
