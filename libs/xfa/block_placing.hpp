#pragma once
// A child of known size placed at the flow's cursor: moved to the next
// content area when only a fresh one holds it, and split between items
// across following areas and pages when it still runs past the bottom.
#include <cstdint>

#include "xfa/layout_state.hpp"

namespace ts::xfa {

LayoutResult place_block(LayoutState& state, NodeRef entry, double x, double w, double h,
                         const StyleContext& style, std::size_t depth, std::uint64_t occurrence);

}  // namespace ts::xfa
