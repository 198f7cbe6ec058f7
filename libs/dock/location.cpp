/*
 * Records a panel's place in a layout as a Location and later puts the panel back there. Recording
 * prefers a neighbour in the same group; a docked panel alone in its group is described by the
 * nearest enclosing split whose other side holds panels, with that split's size and the other
 * side's panel list. Restoring works on a copy: the floating rect picks the window or the tree
 * branch, the anchor picks the spot, then stack state is reapplied and the result validated.
 */
#include "dock/location.hpp"

#include <algorithm>
#include <utility>

#include "dock/tree.hpp"

namespace ts::dock {

namespace {

// The group's neighbours of the panel: the first other panel and the panel
// after it.
void group_neighbours(const std::vector<PanelId>& panels, PanelId panel, Location& location) {
    // A panel alone in its group leaves the anchor empty, which sends location_of on to the
    // enclosing splits. With panels {1, 2, 3}, panel 2 gets anchor 1 and a tab before 3, while
    // panel 3 gets anchor 1 and a tab with no panel to go before.
    for (PanelId other : panels) {
        if (other != panel) {
            location.anchor = other;
            break;
        }
    }
    const auto it = std::find(panels.begin(), panels.end(), panel);
    std::optional<PanelId> next;
    if (it != panels.end() && it + 1 != panels.end()) next = *(it + 1);
    location.placement = DockPlacement{DockPlacement::Tab{next}};
}

// Callers pass a tab group or a stack: std::get throws on a split.
std::vector<PanelId> group_panels(const DockNode& group) {
    if (const auto* tabs = std::get_if<DockNode::Tabs>(&group.value)) return tabs->panels;
    std::vector<PanelId> panels;
    for (const StackEntry& e : std::get<DockNode::Stack>(group.value).entries) {
        panels.push_back(e.panel);
    }
    return panels;
}

// The splits from the root down to the first group holding the panel, each
// with the side taken (false first, true second); none when no group does.
std::optional<std::vector<std::pair<const DockNode::Split*, bool>>> path_to_group(
    const DockNode& root, PanelId panel, const DockNode*& group) {
    struct Frame {
        const DockNode* node;
        std::vector<std::pair<const DockNode::Split*, bool>> path;
    };
    std::vector<Frame> stack{{&root, {}}};
    while (!stack.empty()) {
        Frame frame = std::move(stack.back());
        stack.pop_back();
        if (const auto* split = std::get_if<DockNode::Split>(&frame.node->value)) {
            // The path is copied before the first side is added, because both children share the
            // prefix up to this split. Pushing the second child first makes the first child come
            // off the stack first.
            auto second = frame.path;
            second.emplace_back(split, true);
            frame.path.emplace_back(split, false);
            stack.push_back({&*split->second, std::move(second)});
            stack.push_back({&*split->first, std::move(frame.path)});
        } else if (group_holds(*frame.node, panel)) {
            // The group and the splits in the path point into the caller's tree, so they hold only
            // while that tree is left unchanged.
            group = frame.node;
            return std::move(frame.path);
        }
    }
    return std::nullopt;
}

// Names the side the panel itself was on, not that of its sibling: the second child of a
// horizontal split gives Right, and restore_docked turns Right back into a new second child.
DockZone side_of(SplitAxis axis, bool second) {
    if (axis == SplitAxis::Horizontal) return second ? DockZone::Right : DockZone::Left;
    return second ? DockZone::Bottom : DockZone::Top;
}

// The first subtree (a node before its children) whose panels are exactly
// the sibling set; null when none.
DockNode* find_sibling_subtree(DockNode& root, const std::vector<PanelId>& sibling) {
    std::vector<DockNode*> stack{&root};
    while (!stack.empty()) {
        DockNode* node = stack.back();
        stack.pop_back();
        const std::vector<PanelId> panels = subtree_panels(*node);
        // With equal sizes and no panel listed twice in the subtree, containment is enough for the
        // sets to be equal, whatever the order: sibling {1, 2} matches a subtree listing 2, 1.
        if (panels.size() == sibling.size() &&
            std::all_of(panels.begin(), panels.end(), [&](PanelId p) {
                return std::find(sibling.begin(), sibling.end(), p) != sibling.end();
            })) {
            // An outer split with an empty group on one side holds the same panels as its other
            // child; testing the parent first picks the outer one.
            return node;
        }
        if (auto* split = std::get_if<DockNode::Split>(&node->value)) {
            stack.push_back(&*split->second);
            stack.push_back(&*split->first);
        }
    }
    return nullptr;
}

bool holds_repeat(const std::vector<PanelId>& panels) {
    std::vector<PanelId> sorted = panels;
    std::sort(sorted.begin(), sorted.end());
    return std::adjacent_find(sorted.begin(), sorted.end()) != sorted.end();
}

bool is_single_tab_of(const DockNode& node, PanelId panel) {
    const auto* tabs = std::get_if<DockNode::Tabs>(&node.value);
    return tabs && tabs->panels.size() == 1 && tabs->panels.front() == panel;
}

// The first split (depth first) with a one-panel tab group of the panel as
// a direct child takes the size.
void set_single_panel_split_size(DockNode& root, PanelId panel, SplitSize size) {
    std::vector<DockNode*> stack{&root};
    while (!stack.empty()) {
        DockNode* node = stack.back();
        stack.pop_back();
        auto* split = std::get_if<DockNode::Split>(&node->value);
        if (!split) continue;
        if (is_single_tab_of(*split->first, panel) || is_single_tab_of(*split->second, panel)) {
            split->size = size;
            return;
        }
        stack.push_back(&*split->second);
        stack.push_back(&*split->first);
    }
}

// Gives the panel a stack entry to carry its saved open flag and height when it came back as the
// only tab of its group. A group with other tabs, or one that is a stack already, is left alone.
void stack_single_panel(DockNode& root, PanelId panel) {
    DockNode* group = find_group(root, panel);
    if (group && is_single_tab_of(*group, panel)) {
        *group = DockNode{DockNode::Stack{{StackEntry{panel, true, std::nullopt}}}};
    }
}

DockResult restore_floating(Layout& copy, PanelId panel, const Location& location) {
    if (!valid_rect(*location.floating)) return std::unexpected(DockError::BadGeometry);
    // No anchor means the panel had its window to itself, so it gets a new one at the saved rect.
    // With an anchor it joins the anchor's window, and the saved rect is checked here but not
    // applied.
    if (!location.anchor) {
        copy.floating.push_back(Floating{{panel}, 0, *location.floating});
        return {};
    }
    Floating* window = find_floating(copy, *location.anchor);
    if (!window) return std::unexpected(DockError::DestinationMissing);
    if (const auto* tab = std::get_if<DockPlacement::Tab>(&location.placement.value);
        tab && tab->before &&
        std::find(window->panels.begin(), window->panels.end(), *tab->before) ==
            window->panels.end()) {
        return std::unexpected(DockError::DestinationMissing);
    }
    return insert_panel(copy, StackEntry{panel, true, std::nullopt}, *location.anchor,
                        location.placement);
}

DockResult restore_docked(Layout& copy, PanelId panel, const Location& location) {
    // Without an anchor the panel can only become the root, so a layout that has a root by now is
    // refused.
    if (!location.anchor) {
        if (copy.root) return std::unexpected(DockError::DestinationMissing);
        copy.root = tabs_node({panel});
        return {};
    }
    const PanelId anchor = *location.anchor;
    const auto* split = std::get_if<DockPlacement::Split>(&location.placement.value);
    // A saved sibling set is split as a whole, not just the anchor's group. If panel 1 stood left
    // of a split of 2 over 3, sibling {2, 3} finds that inner split, and panel 1 again spans the
    // height of both.
    if (split && split->zone != DockZone::Center && !location.sibling.empty()) {
        const auto& sibling = location.sibling;
        if (sibling.size() > kMaxPanels) return std::unexpected(DockError::LimitExceeded);
        if (holds_repeat(sibling) ||
            std::find(sibling.begin(), sibling.end(), anchor) == sibling.end()) {
            return std::unexpected(DockError::UnsupportedPlacement);
        }
        if (!copy.root) return std::unexpected(DockError::DestinationMissing);
        DockNode* subtree = find_sibling_subtree(*copy.root, sibling);
        if (!subtree) return std::unexpected(DockError::DestinationMissing);
        const DockZone zone = split->zone;
        const SplitAxis axis = zone == DockZone::Top || zone == DockZone::Bottom
                                   ? SplitAxis::Vertical
                                   : SplitAxis::Horizontal;
        const SplitSize size = location.size.value_or(SplitSize{SplitSizeKind::Ratio, 0.5f});
        // The subtree is moved out before its node is overwritten with the new split. Reusing the
        // node in place keeps the parent's link as it is.
        DockNode old = std::move(*subtree);
        DockNode fresh = tabs_node({panel});
        const bool new_first = zone == DockZone::Left || zone == DockZone::Top;
        *subtree = new_first ? split_node(axis, size, std::move(fresh), std::move(old))
                             : split_node(axis, size, std::move(old), std::move(fresh));
        return {};
    }
    if (const auto* tab = std::get_if<DockPlacement::Tab>(&location.placement.value);
        tab && tab->before && !same_group(copy, anchor, *tab->before)) {
        return std::unexpected(DockError::DestinationMissing);
    }
    if (auto inserted =
            insert_panel(copy, StackEntry{panel, true, std::nullopt}, anchor, location.placement);
        !inserted) {
        return inserted;
    }
    if (location.size && copy.root) set_single_panel_split_size(*copy.root, panel, *location.size);
    return {};
}

}  // namespace

std::optional<Location> location_of(const Layout& layout, PanelId panel) {
    Location location;
    if (const Floating* window = find_floating(layout, panel);
        window && !(layout.root && find_group(*layout.root, panel))) {
        location.floating = window->rect;
        group_neighbours(window->panels, panel, location);
        return location;
    }
    if (!layout.root) return std::nullopt;
    const DockNode* group = nullptr;
    const auto path = path_to_group(*layout.root, panel, group);
    if (!path) return std::nullopt;
    group_neighbours(group_panels(*group), panel, location);
    if (const auto* stack = std::get_if<DockNode::Stack>(&group->value)) {
        for (const StackEntry& e : stack->entries) {
            if (e.panel == panel) {
                location.stack = StackState{e.open, e.height};
                break;
            }
        }
    }
    // Runs only when the group gave no anchor, from the innermost split outwards, and passes over
    // sides with no panels. For 1 beside a split of 2 and 3, panel 2 stops at the inner split with
    // anchor 3 and sibling {3}, not at the root.
    for (auto it = path->rbegin(); it != path->rend() && !location.anchor; ++it) {
        const auto& [split, second] = *it;
        const DockNode& other = second ? *split->first : *split->second;
        const std::optional<PanelId> anchor = first_panel(other);
        if (!anchor) continue;
        location.anchor = anchor;
        location.placement = DockPlacement{DockPlacement::Split{side_of(split->axis, second)}};
        location.size = split->size;
        location.sibling = subtree_panels(other);
    }
    return location;
}

DockResult restore_panel(Layout& layout, PanelId panel, const Location& location) {
    auto restored = restored_layout(layout, panel, location);
    if (!restored) return std::unexpected(restored.error());
    layout = std::move(*restored);
    return {};
}

std::expected<Layout, DockError> restored_layout(const Layout& layout, PanelId panel,
                                                 const Location& location) {
    if (auto valid = validate_layout(layout); !valid) return std::unexpected(valid.error());
    if (layout_shows(layout, panel)) return std::unexpected(DockError::DuplicatePanel);
    if (location.size && !valid_split_size(*location.size)) {
        return std::unexpected(DockError::BadGeometry);
    }
    if (location.stack && location.stack->height && !valid_height(*location.stack->height)) {
        return std::unexpected(DockError::BadGeometry);
    }
    // A docked return needs its anchor: refused before the layout is copied.
    if (!location.floating && location.anchor && !layout_shows(layout, *location.anchor)) {
        return std::unexpected(DockError::DestinationMissing);
    }
    Layout copy = layout;
    DockResult placed = location.floating ? restore_floating(copy, panel, location)
                                          : restore_docked(copy, panel, location);
    if (!placed) return std::unexpected(placed.error());
    // Applies only to a panel in the docked tree. If it joined a tab group with other panels there
    // is no stack entry, and the saved open flag and height are dropped.
    if (location.stack && copy.root) {
        stack_single_panel(*copy.root, panel);
        if (StackEntry* entry = find_stack_entry(*copy.root, panel)) {
            entry->open = location.stack->open;
            entry->height = location.stack->height;
        }
    }
    // The input was valid, but an added panel or split can push the copy past a limit.
    if (auto valid = validate_layout(copy); !valid) return std::unexpected(valid.error());
    return copy;
}

}  // namespace ts::dock
