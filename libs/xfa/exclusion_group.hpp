#pragma once
// An exclusion group: check buttons of which at most one is on, laid out
// as one radio-button group.
#include <cstdint>

#include "xfa/layout_state.hpp"

namespace ts::xfa {

LayoutResult lay_out_exclusion_group(LayoutState& state, const XfaExclGroup& group, LayoutRect box,
                                     const StyleContext& style, std::size_t depth,
                                     std::uint64_t occurrence);

}  // namespace ts::xfa
