#pragma once
// Subforms flowed through the content areas and pages: repeats for the
// data, page breaks, tables with their overflow leader.
#include <cstdint>
#include <optional>

#include "xfa/layout_state.hpp"

namespace ts::xfa {

struct FlowSpace {
    double x = 0;
    double w = 0;
};

LayoutResult flow_subform(LayoutState& state, const XfaSubform& subform,
                          std::optional<FlowSpace> available, const StyleContext& style,
                          std::size_t depth, std::uint64_t occurrence);

}  // namespace ts::xfa
