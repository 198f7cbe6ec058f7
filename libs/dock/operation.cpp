/*
 * Applies one DockOperation to a Layout. Both apply_layout_operation forms go through
 * apply_guarded, which validates the layout, asks the capabilities if it has any, edits a copy,
 * validates that copy and moves it over the original. The edit is a std::visit of TreeOperation,
 * whose overloads change the layout in place and can fail part of the way, hence the copy.
 * CapabilityCheck visits the same variant, so a new alternative needs an overload in both visitors
 * to compile.
 */
#include "dock/operation.hpp"

#include <algorithm>

#include "dock/tree.hpp"

namespace ts::dock {

namespace {

using Op = DockOperation;

std::unexpected<DockError> fail(DockError error) { return std::unexpected(error); }

// A split at Center counts as joining the target's group, so moves_into asks for accepts_tabs
// there just as it does for a tab.
bool side_split(const DockPlacement& placement) {
    const auto* split = std::get_if<DockPlacement::Split>(&placement.value);
    return split && split->zone != DockZone::Center;
}

// Null for a split and for a tab with no panel to go before, so a caller can read the id as
// **before without another test. The pointer leads into the placement and lives no longer than it.
const std::optional<PanelId>* tab_before(const DockPlacement& placement) {
    const auto* tab = std::get_if<DockPlacement::Tab>(&placement.value);
    return tab && tab->before ? &tab->before : nullptr;
}

// The anchor is checked while both panels still show, since remove_panel changes the tree. A panel
// that is its own anchor would have no target left after the removal.
DockResult move_panel(Layout& layout, const Op::Move& move) {
    if (move.panel == move.anchor) return fail(DockError::UnsupportedPlacement);
    if (!layout_shows(layout, move.anchor)) return fail(DockError::DestinationMissing);
    if (const auto* before = tab_before(move.placement)) {
        // A panel placed before itself is already there when it shares the anchor's group, so the
        // move succeeds without a change; in another group there is no such position.
        if (**before == move.panel) {
            if (same_group(layout, move.panel, move.anchor)) return {};
            return fail(DockError::UnsupportedPlacement);
        }
        if (!same_group(layout, **before, move.anchor)) return fail(DockError::DestinationMissing);
    }
    // The removed entry carries the open flag and height along, so a closed stack entry of height
    // 30 arrives in another stack closed and of height 30.
    const std::optional<StackEntry> removed = remove_panel(layout, move.panel);
    if (!removed) return fail(DockError::SourceMissing);
    return insert_panel(layout, *removed, move.anchor, move.placement);
}

DockResult activate(Layout& layout, PanelId panel) {
    if (layout.root) {
        if (DockNode* group = find_group(*layout.root, panel)) {
            if (auto* tabs = std::get_if<DockNode::Tabs>(&group->value)) {
                tabs->active = static_cast<std::uint64_t>(
                    std::find(tabs->panels.begin(), tabs->panels.end(), panel) -
                    tabs->panels.begin());
            } else {
                // In a stack, activating opens the entry and leaves the others as they are. The
                // group was found by this panel, so the lookup is dereferenced without a check.
                find_stack_entry(*group, panel)->open = true;
            }
            return {};
        }
    }
    if (Floating* window = find_floating(layout, panel)) {
        window->active = static_cast<std::uint64_t>(
            std::find(window->panels.begin(), window->panels.end(), panel) -
            window->panels.begin());
        return {};
    }
    return fail(DockError::SourceMissing);
}

struct TreeOperation {
    Layout& layout;

    DockResult operator()(const Op::Move& move) const { return move_panel(layout, move); }

    DockResult operator()(const Op::Float& op) const {
        if (!valid_rect(op.rect)) return fail(DockError::BadGeometry);
        if (!remove_panel(layout, op.panel)) return fail(DockError::SourceMissing);
        layout.floating.push_back(Floating{{op.panel}, 0, op.rect});
        return {};
    }

    DockResult operator()(const Op::Close& op) const {
        if (!remove_panel(layout, op.panel)) return fail(DockError::SourceMissing);
        return {};
    }

    DockResult operator()(const Op::Activate& op) const { return activate(layout, op.panel); }

    DockResult operator()(const Op::Open& op) const {
        // A panel already shown is only activated and the anchor is ignored. For a new panel, a
        // missing anchor is accepted only when there is no root, and the panel becomes the root.
        if (layout_shows(layout, op.panel)) return activate(layout, op.panel);
        if (!op.anchor) {
            if (layout.root) return fail(DockError::DestinationMissing);
            layout.root = tabs_node({op.panel});
            return {};
        }
        if (!layout_shows(layout, *op.anchor)) return fail(DockError::DestinationMissing);
        return insert_panel(layout, StackEntry{op.panel, true, std::nullopt}, *op.anchor,
                            DockPlacement{DockPlacement::Tab{}});
    }

    DockResult operator()(const Op::OpenAt& op) const {
        if (layout_shows(layout, op.panel)) {
            return move_panel(layout, Op::Move{op.panel, op.anchor, op.placement});
        }
        if (const auto* before = tab_before(op.placement);
            before && !same_group(layout, **before, op.anchor)) {
            return fail(DockError::DestinationMissing);
        }
        return insert_panel(layout, StackEntry{op.panel, true, std::nullopt}, op.anchor,
                            op.placement);
    }

    DockResult operator()(const Op::MoveFloating& op) const {
        if (!valid_rect(op.rect)) return fail(DockError::BadGeometry);
        Floating* window = find_floating(layout, op.panel);
        if (!window) return fail(DockError::SourceMissing);
        // The panel stands for its whole window, so tabs sharing the window move with it.
        window->rect = op.rect;
        return {};
    }

    DockResult operator()(const Op::ResizeSplit& op) const {
        // A path of n steps ends at level n + 1, so one as long as the depth limit points below
        // any valid tree.
        if (op.path.size() >= kMaxTreeDepth) return fail(DockError::LimitExceeded);
        if (!valid_split_size(op.size)) return fail(DockError::BadGeometry);
        if (!layout.root) return fail(DockError::DestinationMissing);
        DockNode* node = &*layout.root;
        // An empty path names the root split; {true, false} goes to the root's second child and
        // then to that one's first. Meeting a group before the path ends fails, and so does a path
        // that ends on a group.
        for (const bool second : op.path) {
            auto* split = std::get_if<DockNode::Split>(&node->value);
            if (!split) return fail(DockError::DestinationMissing);
            node = second ? &*split->second : &*split->first;
        }
        auto* split = std::get_if<DockNode::Split>(&node->value);
        if (!split) return fail(DockError::DestinationMissing);
        split->size = op.size;
        return {};
    }

    DockResult operator()(const Op::SetStackOpen& op) const {
        // Only the docked tree is searched, so a panel in a window or a tab group gives
        // SourceMissing.
        StackEntry* entry = layout.root ? find_stack_entry(*layout.root, op.panel) : nullptr;
        if (!entry) return fail(DockError::SourceMissing);
        entry->open = op.open;
        return {};
    }

    DockResult operator()(const Op::ResizeStack& op) const {
        if (op.height && !valid_height(*op.height)) return fail(DockError::BadGeometry);
        StackEntry* entry = layout.root ? find_stack_entry(*layout.root, op.panel) : nullptr;
        if (!entry) return fail(DockError::SourceMissing);
        entry->height = op.height;
        return {};
    }
};

struct CapabilityCheck {
    const CapabilityFn& caps;

    bool moves_into(PanelId panel, PanelId target, const DockPlacement& placement) const {
        return caps(panel).movable && (side_split(placement) || caps(target).accepts_tabs);
    }
    bool operator()(const Op::Move& op) const {
        return moves_into(op.panel, op.anchor, op.placement);
    }
    bool operator()(const Op::OpenAt& op) const {
        return moves_into(op.panel, op.anchor, op.placement);
    }
    bool operator()(const Op::Float& op) const {
        const PanelCapabilities c = caps(op.panel);
        return c.floatable && c.movable;
    }
    bool operator()(const Op::MoveFloating& op) const { return caps(op.panel).movable; }
    bool operator()(const Op::Close& op) const { return caps(op.panel).closable; }
    bool operator()(const Op::Open& op) const {
        return !op.anchor || caps(*op.anchor).accepts_tabs;
    }
    bool operator()(const Op::Activate&) const { return true; }
    bool operator()(const Op::ResizeSplit&) const { return true; }
    bool operator()(const Op::SetStackOpen&) const { return true; }
    bool operator()(const Op::ResizeStack&) const { return true; }
};

DockResult apply_guarded(Layout& layout, const DockOperation& operation,
                         const CapabilityFn* capabilities) {
    if (auto valid = validate_layout(layout); !valid) return valid;
    // A null capabilities pointer skips the check, which is how the Unchecked form gets through.
    // Validation comes first, so an invalid layout is reported as such even when the operation is
    // not allowed.
    if (capabilities && !std::visit(CapabilityCheck{*capabilities}, operation.value)) {
        return fail(DockError::NotAllowed);
    }
    Layout copy = layout;
    if (auto applied = apply_layout_tree_operation(copy, operation); !applied) return applied;
    if (auto valid = validate_layout(copy); !valid) return valid;
    layout = std::move(copy);
    return {};
}

}  // namespace

DockResult apply_layout_tree_operation(Layout& layout, const DockOperation& operation) {
    return std::visit(TreeOperation{layout}, operation.value);
}

DockResult apply_layout_operation(Layout& layout, const DockOperation& operation,
                                  const CapabilityFn& capabilities) {
    return apply_guarded(layout, operation, &capabilities);
}

void apply_layout_operation(Layout& layout, const DockOperation& operation, Unchecked) {
    (void)apply_guarded(layout, operation, nullptr);
}

}  // namespace ts::dock
