#pragma once
// Which fragments the fragment merge can ever join to another, told before
// it runs, so that fragments standing alone never enter its index. Used by
// fragment_merge.cpp alone.
#include <cstddef>
#include <vector>

#include "text/fragment_index.hpp"

namespace ts::text::merge_index {

// Fragments in groups that never join across, group after group, each
// group's in list order; a fragment that never joins another is in none.
// One group of every fragment when a box edge, midline or height is not
// finite, or when the groups keep growing pass after pass.
struct JoinGroups {
    std::vector<std::size_t> ids;
    std::vector<std::size_t> ends;  // per group: where its ids end
    // Whether every fragment's box edges and height are finite, told by the
    // same look at them.
    bool finite = true;
};
JoinGroups groups_that_may_join(const std::vector<FragmentShape>& fragments);

}  // namespace ts::text::merge_index
