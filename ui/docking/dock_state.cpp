/*
 * Changes a docking state by editing a copy, validating the result and assigning it back only on
 * success, so a refusal leaves the caller's state as it was. The layout model carries out the
 * operations, while this code adds the rules for the document view and keeps the hidden list in
 * step with the layout. Opening a panel drops its hidden entry and closing one records its return
 * place before the layout changes. Moving the tools pane is built from opening, moving and
 * closing, all on one copy.
 */
#include "ui/docking/dock_state.hpp"

#include <algorithm>

#include "dock/tree.hpp"
#include "dock/validate.hpp"
#include "ui/docking/panel_table.hpp"

namespace ts::ui {

namespace {

using dock::DockOperation;
using dock::DockPlacement;
using dock::DockZone;
constexpr PanelId kCanvas = PanelId::Canvas;

std::unexpected<std::string> fail(std::string text) { return std::unexpected(std::move(text)); }

DockOutcome as_outcome(const dock::DockResult& result) {
    if (result) return {};
    return fail(dock::dock_error_text(result.error()));
}

// A placement that is not a split, such as a tab, would land in the document view's own group, and
// so would a split at Center. Left of the canvas passes, as does a location with another anchor or
// none.
bool restores_over_canvas(const dock::Location& location) {
    if (location.anchor != kCanvas) return false;
    const auto* split = std::get_if<DockPlacement::Split>(&location.placement.value);
    return !split || split->zone == DockZone::Center;
}

// Walks the split tree with an explicit stack and judges just the leaf that holds the canvas. A
// leaf that is not a tab group fails even when it holds the canvas alone.
DockOutcome check_canvas_groups(const dock::DockNode& root) {
    std::vector<const dock::DockNode*> stack{&root};
    while (!stack.empty()) {
        const dock::DockNode* node = stack.back();
        stack.pop_back();
        if (const auto* split = std::get_if<dock::DockNode::Split>(&node->value)) {
            // The second child goes on first, so the first child is popped and visited before it.
            stack.push_back(&*split->second);
            stack.push_back(&*split->first);
            continue;
        }
        if (!dock::group_holds(*node, kCanvas)) continue;
        if (const auto* tabs = std::get_if<dock::DockNode::Tabs>(&node->value)) {
            if (tabs->panels.size() > 1) {
                return fail("The document view cannot share a tab group");
            }
        } else {
            return fail("The document view cannot be collapsed");
        }
    }
    return {};
}

// Does nothing when the panel has no entry, so callers need not check first.
void forget_hidden(DockState& state, PanelId panel) {
    std::erase_if(state.hidden, [panel](const auto& pair) { return pair.first == panel; });
}

// The Split placement of a location, if it is one.
std::optional<DockZone> split_zone(const DockPlacement& placement) {
    const auto* split = std::get_if<DockPlacement::Split>(&placement.value);
    if (!split) return std::nullopt;
    return split->zone;
}

// True only for a docked panel. A floating one counts as shown but is not in the tree.
bool in_tree(const dock::Layout& layout, PanelId panel) {
    return layout.root && dock::find_group(*layout.root, panel) != nullptr;
}

}  // namespace

DockState default_dock_layout() {
    using dock::SplitAxis;
    using dock::SplitSizeKind;
    // The outer split fixes the tools at 272 and gives the rest to the inner split, which fixes
    // the inspector at 330. The document view therefore takes up whatever width remains.
    return DockState{
        dock::Layout{dock::split_node(SplitAxis::Horizontal, {SplitSizeKind::FixedFirst, 272.0f},
                                      dock::tabs_node({PanelId::Tools}),
                                      dock::split_node(SplitAxis::Horizontal,
                                                       {SplitSizeKind::FixedSecond, 330.0f},
                                                       dock::tabs_node({kCanvas}),
                                                       dock::tabs_node({PanelId::Inspector}))),
                     {}},
        {}};
}

bool panel_shown(const DockState& state, PanelId panel) {
    return dock::layout_shows(state.layout, panel);
}

// The order matters: the model's own check comes first, so the later lookups and trial restores
// work on a layout the model accepts, and the first broken rule decides the text.
DockOutcome validate_dock_layout(const DockState& state) {
    if (auto valid = dock::validate_layout(state.layout); !valid) return as_outcome(valid);
    if (!panel_shown(state, kCanvas) || state.hidden.size() > kMaxHiddenPanels) {
        return fail("The panel layout must contain its document view and bounded hidden panels");
    }
    if (dock::find_floating(state.layout, kCanvas)) return fail("The document view cannot float");
    if (state.layout.root) {
        if (auto groups = check_canvas_groups(*state.layout.root); !groups) return groups;
    }
    for (std::size_t at = 0; at < state.hidden.size(); ++at) {
        // Named, not bound: clang with OpenMP cannot capture a structured binding.
        const auto& panel = state.hidden[at].first;
        const auto& location = state.hidden[at].second;
        // Looks only at earlier entries, so the second of two equal panels is the one reported.
        // The size limit above keeps this nested scan to three entries.
        const bool earlier = std::any_of(state.hidden.begin(), state.hidden.begin() + at,
                                         [&](const auto& pair) { return pair.first == panel; });
        if (panel == kCanvas || panel_shown(state, panel) || earlier) {
            return fail("A hidden panel has an invalid or duplicate identity");
        }
        if (restores_over_canvas(location)) {
            return fail("A hidden panel cannot restore over the document view");
        }
        // Tries the return place without changing the state. A missing destination is accepted
        // because set_panel_open can then fall back beside the document view; another error, such
        // as a ratio of 3.0, makes the state invalid.
        const auto restored = dock::restored_layout(state.layout, panel, location);
        if (!restored && restored.error() != dock::DockError::DestinationMissing) {
            return fail(dock::dock_error_text(restored.error()));
        }
    }
    return {};
}

DockOutcome run_dock_operation(DockState& state, const DockOperation& operation) {
    if (auto valid = validate_dock_layout(state); !valid) return valid;
    DockState copy = state;
    if (const auto* open = std::get_if<DockOperation::Open>(&operation.value)) {
        // The entry must go before the final validation, which refuses a panel that is both hidden
        // and shown.
        forget_hidden(copy, open->panel);
    } else if (const auto* open_at = std::get_if<DockOperation::OpenAt>(&operation.value)) {
        forget_hidden(copy, open_at->panel);
    } else if (const auto* close = std::get_if<DockOperation::Close>(&operation.value)) {
        if (auto valid = dock::validate_layout(copy.layout); !valid) return as_outcome(valid);
        // The place has to be read while the panel is still in the layout, since closing removes
        // it.
        auto location = dock::location_of(copy.layout, close->panel);
        if (!location) return as_outcome(std::unexpected(dock::DockError::SourceMissing));
        // Clearing an older entry first keeps one per panel, and the new one joins at the end,
        // which keeps the list oldest first.
        forget_hidden(copy, close->panel);
        copy.hidden.emplace_back(close->panel, std::move(*location));
    }
    if (auto applied = apply_layout_operation(copy.layout, operation); !applied) {
        return as_outcome(applied);
    }
    // The model may accept a change that breaks the document view's rules, so the copy is checked
    // again before it replaces the state.
    if (auto valid = validate_dock_layout(copy); !valid) return valid;
    state = std::move(copy);
    return {};
}

DockOutcome set_panel_open(DockState& state, PanelId panel, bool open) {
    // Asking for what is already so succeeds at once, without validating the state.
    if (panel_shown(state, panel) == open) return {};
    if (!open) return run_dock_operation(state, DockOperation{DockOperation::Close{panel}});
    if (auto valid = validate_dock_layout(state); !valid) return valid;
    DockState copy = state;
    std::optional<dock::Location> location;
    for (const auto& [hidden, place] : copy.hidden) {
        if (hidden == panel) {
            // Copied out because forget_hidden erases the entry it came from.
            location = place;
            break;
        }
    }
    forget_hidden(copy, panel);
    if (location && location->floating && location->anchor &&
        !dock::find_floating(copy.layout, *location->anchor)) {
        // The window it shared is gone: it comes back as a window of its own.
        location->anchor.reset();
        location->placement = DockPlacement{DockPlacement::Tab{}};
    }
    // Reached with no remembered place or one that cannot be restored. The tools then open left of
    // the document view and other panels right of it.
    if (!location || !dock::restore_panel(copy.layout, panel, *location)) {
        const DockZone side = panel == PanelId::Tools ? DockZone::Left : DockZone::Right;
        const DockOperation open_at{
            DockOperation::OpenAt{panel, kCanvas, DockPlacement{DockPlacement::Split{side}}}};
        if (auto applied = apply_layout_operation(copy.layout, open_at); !applied) {
            return as_outcome(applied);
        }
    }
    if (auto valid = validate_dock_layout(copy); !valid) return valid;
    state = std::move(copy);
    return {};
}

// A floating pane answers false, a docked one by its present place and a hidden one by its return
// place. A tab placement has no zone, so it never equals Right and also answers false.
bool tools_panel_side(const DockState& state) {
    if (dock::validate_layout(state.layout)) {
        if (dock::find_floating(state.layout, PanelId::Tools)) return false;
        if (in_tree(state.layout, PanelId::Tools)) {
            const auto location = dock::location_of(state.layout, PanelId::Tools);
            return location && split_zone(location->placement) == DockZone::Right;
        }
    }
    for (const auto& [panel, location] : state.hidden) {
        if (panel == PanelId::Tools) return split_zone(location.placement) == DockZone::Right;
    }
    return false;
}

DockOutcome set_tools_panel_side(DockState& state, bool right) {
    DockState copy = state;
    // Read before the pane is opened below, because afterwards it is shown in either case.
    const bool was_shown = panel_shown(copy, PanelId::Tools);
    if (auto shown = set_panel_open(copy, PanelId::Tools, true); !shown) return shown;
    // Beside the inspector only while it is docked: a floating window
    // cannot be split, so the right side would never be reachable.
    const PanelId target =
        right && in_tree(copy.layout, PanelId::Inspector) ? PanelId::Inspector : kCanvas;
    const DockOperation move{DockOperation::Move{
        PanelId::Tools, target,
        DockPlacement{DockPlacement::Split{right ? DockZone::Right : DockZone::Left}}}};
    if (auto moved = run_dock_operation(copy, move); !moved) return moved;
    if (!was_shown && panel_shown(copy, PanelId::Tools)) {
        // Closing again records the place just moved to, which is how a hidden pane gets a new
        // return side without staying open.
        if (auto closed =
                run_dock_operation(copy, DockOperation{DockOperation::Close{PanelId::Tools}});
            !closed) {
            return closed;
        }
    }
    state = std::move(copy);
    return {};
}

}  // namespace ts::ui
