/*
 * Limits a subform's instance count to its bounds, and reaches the `props` member that each record
 * type in a node's variant must have for the visits to compile.
 */
#include "xfa/template_model.hpp"

#include <algorithm>

namespace ts::xfa {

std::uint64_t subform_occurrences(const XfaSubform& subform, std::optional<std::uint64_t> in_data) {
    std::uint64_t count = in_data && *in_data > 0 ? *in_data : subform.occur_initial;
    count = std::max(count, subform.occur_min);
    // Applied last, so a max below the min would win.
    if (subform.occur_max) count = std::min(count, *subform.occur_max);
    return count;
}

const XfaCommon& XfaNode::props() const {
    return std::visit([](const auto& held) -> const XfaCommon& { return held.props; }, record);
}

XfaCommon& XfaNode::props() {
    return std::visit([](auto& held) -> XfaCommon& { return held.props; }, record);
}

}  // namespace ts::xfa
