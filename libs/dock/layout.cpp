/*
 * Supplies the message text for a docking error and builds tab and split nodes, moving the given
 * panels and children into the new node.
 */
#include "dock/layout.hpp"

#include <array>
#include <string_view>

namespace ts::dock {

std::string dock_error_text(DockError error) {
    // Indexed by the numeric value of DockError, so the texts must keep the order of its values, 0
    // to 7.
    static constexpr std::array<std::string_view, 8> kTexts = {
        "docking layout exceeds its size or depth limit",
        "panel occurs in more than one docking location",
        "source panel is not present in the docking layout",
        "docking destination is no longer present",
        "active docking tab is out of bounds",
        "docking geometry is not finite and bounded",
        "docking destination does not support this placement",
        "this panel does not allow the requested docking operation",
    };
    const auto index = static_cast<std::size_t>(error);
    // A value outside the enum, such as 8, gets the first text instead of reading past the array.
    return std::string(index < kTexts.size() ? kTexts[index] : kTexts[0]);
}

DockNode tabs_node(std::vector<PanelId> panels, std::uint64_t active) {
    return DockNode{DockNode::Tabs{std::move(panels), active}};
}

DockNode split_node(SplitAxis axis, SplitSize size, DockNode first, DockNode second) {
    return DockNode{DockNode::Split{axis, size, std::move(first), std::move(second)}};
}

}  // namespace ts::dock
