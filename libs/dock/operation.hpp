#pragma once
// Every change of a docking layout as one value, the per-panel flags that may
// forbid it, and the guarded entry point that applies it atomically.
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "dock/layout.hpp"
#include "dock/validate.hpp"

namespace ts::dock {

struct DockOperation {
    struct Move {
        PanelId panel;
        PanelId anchor;  // the target
        DockPlacement placement;
        bool operator==(const Move&) const = default;
    };
    struct Float {
        PanelId panel;
        DockRect rect;
        bool operator==(const Float&) const = default;
    };
    struct Close {
        PanelId panel;
        bool operator==(const Close&) const = default;
    };
    struct Activate {
        PanelId panel;
        bool operator==(const Activate&) const = default;
    };
    struct Open {
        PanelId panel;
        std::optional<PanelId> anchor;
        bool operator==(const Open&) const = default;
    };
    struct OpenAt {
        PanelId panel;
        PanelId anchor;  // the target
        DockPlacement placement;
        bool operator==(const OpenAt&) const = default;
    };
    struct MoveFloating {
        PanelId panel;
        DockRect rect;
        bool operator==(const MoveFloating&) const = default;
    };
    struct ResizeSplit {
        std::vector<bool> path;  // false: first child, true: second, from the root
        SplitSize size;
        bool operator==(const ResizeSplit&) const = default;
    };
    struct SetStackOpen {
        PanelId panel;
        bool open;
        bool operator==(const SetStackOpen&) const = default;
    };
    struct ResizeStack {
        PanelId panel;
        std::optional<float> height;  // none: automatic
        bool operator==(const ResizeStack&) const = default;
    };
    // Tag order as listed.
    std::variant<Move, Float, Close, Activate, Open, OpenAt, MoveFloating, ResizeSplit,
                 SetStackOpen, ResizeStack>
        value;
    bool operator==(const DockOperation&) const = default;
};

struct PanelCapabilities {
    bool movable = false;
    bool floatable = false;
    bool closable = false;
    bool accepts_tabs = false;
    bool operator==(const PanelCapabilities&) const = default;
};
using CapabilityFn = std::function<PanelCapabilities(PanelId)>;

// Applies the operation in place; on failure the layout may be half changed,
// so it is used only on a copy.
DockResult apply_layout_tree_operation(Layout& layout, const DockOperation& operation);

// Validates, checks the capabilities, applies to a copy and validates the
// result; the layout changes only on success.
DockResult apply_layout_operation(Layout& layout, const DockOperation& operation,
                                  const CapabilityFn& capabilities);

// The same without capability checks and without a result: a failure leaves
// the layout as it was (the dock area's display copy).
struct Unchecked {};
inline constexpr Unchecked kUnchecked{};
void apply_layout_operation(Layout& layout, const DockOperation& operation, Unchecked);

}  // namespace ts::dock
