#pragma once

#include <utility>
#include <vector>

#include "dock/layout.hpp"
#include "dock/tree.hpp"

// Short names for the panels and the default layout shared by the dock tests.
namespace ts::dock::fixtures {

inline constexpr PanelId C = PanelId::Canvas;
inline constexpr PanelId T = PanelId::Tools;
inline constexpr PanelId I = PanelId::Inspector;

inline SplitSize ratio(float v) { return {SplitSizeKind::Ratio, v}; }

inline DockNode stack_node(std::vector<StackEntry> entries) {
    return DockNode{DockNode::Stack{std::move(entries)}};
}

// Tools 272 wide on the left, inspector 330 wide on the right.
inline Layout app_default() {
    return Layout{
        split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 272.0f}, tabs_node({T}),
                   split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedSecond, 330.0f},
                              tabs_node({C}), tabs_node({I}))),
        {}};
}

}  // namespace ts::dock::fixtures
