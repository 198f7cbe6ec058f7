#pragma once
// Primitive edits and lookups of a layout's tree and floating windows. The
// edits change the layout in place, so the guarded operations use them only
// on a copy.
#include <expected>
#include <optional>
#include <vector>

#include "dock/layout.hpp"
#include "dock/validate.hpp"

namespace ts::dock {

// A group's first panel; a split's from its first child, else its second.
std::optional<PanelId> first_panel(const DockNode& node);
// Every panel of a subtree in tree order (no limit: callers validate first).
std::vector<PanelId> subtree_panels(const DockNode& node);

// The first tree group holding the panel, depth first (a group is a Tabs or
// Stack node); null when none does.
DockNode* find_group(DockNode& root, PanelId panel);
const DockNode* find_group(const DockNode& root, PanelId panel);
Floating* find_floating(Layout& layout, PanelId panel);
const Floating* find_floating(const Layout& layout, PanelId panel);
bool group_holds(const DockNode& group, PanelId panel);

// Whether one tree group, or failing that one floating window, holds both.
bool same_group(const Layout& layout, PanelId a, PanelId b);

// Takes the panel out; a group left empty disappears, and a split that lost
// one side is replaced by the other. The removed entry ({open, no height}
// unless it sat in a stack), or none when the panel is not in the layout.
std::optional<StackEntry> remove_panel(Layout& layout, PanelId panel);

// Puts the entry beside the target with the placement: success,
// DestinationMissing or UnsupportedPlacement (a floating window cannot split).
DockResult insert_panel(Layout& layout, const StackEntry& entry, PanelId target,
                        const DockPlacement& placement);

// The panel's entry in a tree stack, or null.
StackEntry* find_stack_entry(DockNode& node, PanelId panel);

}  // namespace ts::dock
