#include "dock/tree.hpp"

#include <algorithm>

namespace ts::dock {

namespace {

bool is_group(const DockNode& node) { return !std::holds_alternative<DockNode::Split>(node.value); }

template <typename Node>
Node* find_group_in(Node& root, PanelId panel) {
    std::vector<Node*> stack{&root};
    while (!stack.empty()) {
        Node* node = stack.back();
        stack.pop_back();
        if (is_group(*node)) {
            if (group_holds(*node, panel)) return node;
            continue;
        }
        auto& split = std::get<DockNode::Split>(node->value);
        stack.push_back(&*split.second);
        stack.push_back(&*split.first);
    }
    return nullptr;
}

template <typename L, typename W>
W* find_floating_in(L& layout, PanelId panel) {
    for (W& window : layout.floating) {
        if (std::find(window.panels.begin(), window.panels.end(), panel) != window.panels.end()) {
            return &window;
        }
    }
    return nullptr;
}

// Deletes the panel at `at` keeping the active panel selected; when the
// active one goes, the nearest remaining index is selected.
void erase_tab(std::vector<PanelId>& panels, std::uint64_t& active, std::size_t at) {
    const std::optional<PanelId> kept =
        active < panels.size() && active != at ? std::optional(panels[active]) : std::nullopt;
    panels.erase(panels.begin() + static_cast<std::ptrdiff_t>(at));
    if (kept) {
        active = static_cast<std::uint64_t>(std::find(panels.begin(), panels.end(), *kept) -
                                            panels.begin());
    } else {
        active = panels.empty() ? 0 : std::min<std::uint64_t>(at, panels.size() - 1);
    }
}

std::optional<std::size_t> index_of(const std::vector<PanelId>& panels, PanelId panel) {
    const auto it = std::find(panels.begin(), panels.end(), panel);
    if (it == panels.end()) return std::nullopt;
    return static_cast<std::size_t>(it - panels.begin());
}

// Removes the panel below `node`; true when the node itself disappears.
bool remove_below(DockNode& node, PanelId panel, std::optional<StackEntry>& removed) {
    if (auto* tabs = std::get_if<DockNode::Tabs>(&node.value)) {
        const auto at = index_of(tabs->panels, panel);
        if (!at) return false;
        erase_tab(tabs->panels, tabs->active, *at);
        removed = StackEntry{panel, true, std::nullopt};
        return tabs->panels.empty();
    }
    if (auto* group = std::get_if<DockNode::Stack>(&node.value)) {
        const auto it = std::find_if(group->entries.begin(), group->entries.end(),
                                     [panel](const StackEntry& e) { return e.panel == panel; });
        if (it == group->entries.end()) return false;
        removed = *it;
        group->entries.erase(it);
        return group->entries.empty();
    }
    auto& split = std::get<DockNode::Split>(node.value);
    const bool first_gone = remove_below(*split.first, panel, removed);
    const bool second_gone = remove_below(*split.second, panel, removed);
    if (first_gone && second_gone) return true;
    if (first_gone || second_gone) {
        DockNode kept = std::move(first_gone ? *split.second : *split.first);
        node = std::move(kept);
    }
    return false;
}

// Where a panel joins a group's list: right after the target for Center,
// before `before` when the group holds it, else at the end.
template <typename List, typename PanelOf>
std::size_t insert_position(const List& list, PanelOf panel_of, PanelId target,
                            const DockPlacement& placement) {
    const auto find = [&](PanelId panel) {
        return static_cast<std::size_t>(
            std::find_if(list.begin(), list.end(),
                         [&](const auto& item) { return panel_of(item) == panel; }) -
            list.begin());
    };
    if (const auto* split = std::get_if<DockPlacement::Split>(&placement.value)) {
        (void)split;
        return std::min(find(target) + 1, list.size());
    }
    const auto& tab = std::get<DockPlacement::Tab>(placement.value);
    return tab.before ? find(*tab.before) : list.size();
}

std::optional<DockZone> side_zone(const DockPlacement& placement) {
    const auto* split = std::get_if<DockPlacement::Split>(&placement.value);
    if (!split || split->zone == DockZone::Center) return std::nullopt;
    return split->zone;
}

PanelId same_panel(PanelId panel) { return panel; }

}  // namespace

std::optional<PanelId> first_panel(const DockNode& node) {
    if (const auto* tabs = std::get_if<DockNode::Tabs>(&node.value)) {
        if (tabs->panels.empty()) return std::nullopt;
        return tabs->panels.front();
    }
    if (const auto* group = std::get_if<DockNode::Stack>(&node.value)) {
        if (group->entries.empty()) return std::nullopt;
        return group->entries.front().panel;
    }
    const auto& split = std::get<DockNode::Split>(node.value);
    if (auto panel = first_panel(*split.first)) return panel;
    return first_panel(*split.second);
}

std::vector<PanelId> subtree_panels(const DockNode& node) {
    std::vector<PanelId> panels;
    std::vector<const DockNode*> stack{&node};
    while (!stack.empty()) {
        const DockNode* at = stack.back();
        stack.pop_back();
        if (const auto* tabs = std::get_if<DockNode::Tabs>(&at->value)) {
            panels.insert(panels.end(), tabs->panels.begin(), tabs->panels.end());
        } else if (const auto* group = std::get_if<DockNode::Stack>(&at->value)) {
            for (const StackEntry& entry : group->entries) panels.push_back(entry.panel);
        } else {
            const auto& split = std::get<DockNode::Split>(at->value);
            stack.push_back(&*split.second);
            stack.push_back(&*split.first);
        }
    }
    return panels;
}

bool group_holds(const DockNode& group, PanelId panel) {
    if (const auto* tabs = std::get_if<DockNode::Tabs>(&group.value)) {
        return index_of(tabs->panels, panel).has_value();
    }
    if (const auto* stack = std::get_if<DockNode::Stack>(&group.value)) {
        return std::any_of(stack->entries.begin(), stack->entries.end(),
                           [panel](const StackEntry& e) { return e.panel == panel; });
    }
    return false;
}

DockNode* find_group(DockNode& root, PanelId panel) { return find_group_in(root, panel); }
const DockNode* find_group(const DockNode& root, PanelId panel) {
    return find_group_in(root, panel);
}
Floating* find_floating(Layout& layout, PanelId panel) {
    return find_floating_in<Layout, Floating>(layout, panel);
}
const Floating* find_floating(const Layout& layout, PanelId panel) {
    return find_floating_in<const Layout, const Floating>(layout, panel);
}

bool same_group(const Layout& layout, PanelId a, PanelId b) {
    if (layout.root) {
        if (const DockNode* group = find_group(*layout.root, a)) {
            if (group_holds(*group, b)) return true;
        }
    }
    const Floating* window = find_floating(layout, a);
    return window && index_of(window->panels, b).has_value();
}

std::optional<StackEntry> remove_panel(Layout& layout, PanelId panel) {
    std::optional<StackEntry> removed;
    if (layout.root && remove_below(*layout.root, panel, removed)) layout.root.reset();
    if (removed) return removed;
    if (Floating* window = find_floating(layout, panel)) {
        erase_tab(window->panels, window->active, *index_of(window->panels, panel));
        removed = StackEntry{panel, true, std::nullopt};
    }
    std::erase_if(layout.floating, [](const Floating& w) { return w.panels.empty(); });
    return removed;
}

DockResult insert_panel(Layout& layout, const StackEntry& entry, PanelId target,
                        const DockPlacement& placement) {
    const std::optional<DockZone> zone = side_zone(placement);
    if (Floating* window = find_floating(layout, target)) {
        if (zone) return std::unexpected(DockError::UnsupportedPlacement);
        const std::size_t at = insert_position(window->panels, same_panel, target, placement);
        window->panels.insert(window->panels.begin() + static_cast<std::ptrdiff_t>(at),
                              entry.panel);
        window->active = at;
        return {};
    }
    if (!layout.root) return std::unexpected(DockError::DestinationMissing);
    DockNode* group = find_group(*layout.root, target);
    if (!group) return std::unexpected(DockError::DestinationMissing);
    if (zone) {
        const SplitAxis axis = *zone == DockZone::Top || *zone == DockZone::Bottom
                                   ? SplitAxis::Vertical
                                   : SplitAxis::Horizontal;
        const bool new_first = *zone == DockZone::Left || *zone == DockZone::Top;
        DockNode old = std::move(*group);
        DockNode fresh = tabs_node({entry.panel});
        *group =
            new_first
                ? split_node(axis, {SplitSizeKind::Ratio, 0.5f}, std::move(fresh), std::move(old))
                : split_node(axis, {SplitSizeKind::Ratio, 0.5f}, std::move(old), std::move(fresh));
        return {};
    }
    if (auto* tabs = std::get_if<DockNode::Tabs>(&group->value)) {
        const std::size_t at = insert_position(tabs->panels, same_panel, target, placement);
        tabs->panels.insert(tabs->panels.begin() + static_cast<std::ptrdiff_t>(at), entry.panel);
        tabs->active = at;
        return {};
    }
    auto& stack = std::get<DockNode::Stack>(group->value);
    const std::size_t at = insert_position(
        stack.entries, [](const StackEntry& e) { return e.panel; }, target, placement);
    stack.entries.insert(stack.entries.begin() + static_cast<std::ptrdiff_t>(at), entry);
    return {};
}

StackEntry* find_stack_entry(DockNode& node, PanelId panel) {
    DockNode* group = find_group(node, panel);
    if (!group) return nullptr;
    auto* stack = std::get_if<DockNode::Stack>(&group->value);
    if (!stack) return nullptr;
    for (StackEntry& entry : stack->entries) {
        if (entry.panel == panel) return &entry;
    }
    return nullptr;
}

}  // namespace ts::dock
