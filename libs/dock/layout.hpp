#pragma once
// The docking layout as plain data: a tree of splits whose leaves are panel
// groups (tab groups and stacks), plus floating windows. Every type copies
// deeply and compares by value (floats by ordinary float equality).
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "dock/boxed.hpp"

namespace ts::dock {

// The panels the window can dock, stored as "canvas", "tools", "inspector".
enum class PanelId : std::uint8_t { Canvas = 0, Tools = 1, Inspector = 2 };
inline constexpr std::size_t kPanelIdCount = 3;

// Horizontal: first child on the left; Vertical: first child on top.
enum class SplitAxis : std::uint8_t { Horizontal = 0, Vertical = 1 };

// How a split divides its extent: the first child's share (0..1), or the
// first or second child's extent in points (0..1,000,000).
enum class SplitSizeKind : std::uint8_t { Ratio = 0, FixedFirst = 1, FixedSecond = 2 };
struct SplitSize {
    SplitSizeKind kind = SplitSizeKind::Ratio;
    float value = 0.5f;
    bool operator==(const SplitSize&) const = default;
};

struct StackEntry {
    PanelId panel = PanelId::Canvas;
    bool open = true;
    std::optional<float> height;  // none: automatic
    bool operator==(const StackEntry&) const = default;
};

// x, y, width, height in points.
using DockRect = std::array<float, 4>;

struct DockNode {
    struct Split {
        SplitAxis axis = SplitAxis::Horizontal;
        SplitSize size;
        Boxed<DockNode> first;
        Boxed<DockNode> second;
        bool operator==(const Split&) const = default;
    };
    struct Tabs {
        std::vector<PanelId> panels;
        std::uint64_t active = 0;
        bool operator==(const Tabs&) const = default;
    };
    struct Stack {
        std::vector<StackEntry> entries;
        bool operator==(const Stack&) const = default;
    };
    // An empty tab group until given a value (a split's children need one).
    DockNode() : value(Tabs{}) {}
    DockNode(Split split) : value(std::move(split)) {}  // NOLINT: a node is its variant
    DockNode(Tabs tabs) : value(std::move(tabs)) {}     // NOLINT
    DockNode(Stack stack) : value(std::move(stack)) {}  // NOLINT

    // Tag order: Split 0, Tabs 1, Stack 2.
    std::variant<Split, Tabs, Stack> value;
    bool operator==(const DockNode&) const = default;
};

struct Floating {
    std::vector<PanelId> panels;
    std::uint64_t active = 0;
    DockRect rect{};
    bool operator==(const Floating&) const = default;
};

struct Layout {
    std::optional<DockNode> root;
    std::vector<Floating> floating;  // creation order
    bool operator==(const Layout&) const = default;
};

enum class DockZone : std::uint8_t { Center = 0, Left = 1, Right = 2, Top = 3, Bottom = 4 };

// Beside a target panel: into its group (before `before`, else at the end),
// or as a split of its group on one side (Center: right after the target).
struct DockPlacement {
    struct Tab {
        std::optional<PanelId> before;
        bool operator==(const Tab&) const = default;
    };
    struct Split {
        DockZone zone = DockZone::Center;
        bool operator==(const Split&) const = default;
    };
    std::variant<Tab, Split> value;
    bool operator==(const DockPlacement&) const = default;
};

// A panel's remembered stack state: open flag and height.
struct StackState {
    bool open = true;
    std::optional<float> height;
    bool operator==(const StackState&) const = default;
};

// Where a panel taken out of the layout returns.
struct Location {
    std::optional<DockRect> floating;
    std::optional<PanelId> anchor;
    DockPlacement placement;
    std::optional<SplitSize> size;
    std::optional<StackState> stack;
    std::vector<PanelId> sibling;  // the other side of the split, in tree order
    bool operator==(const Location&) const = default;
};

enum class DockError : std::uint8_t {
    LimitExceeded = 0,
    DuplicatePanel = 1,
    SourceMissing = 2,
    DestinationMissing = 3,
    ActiveOutOfBounds = 4,
    BadGeometry = 5,
    UnsupportedPlacement = 6,
    NotAllowed = 7,
};

std::string dock_error_text(DockError error);

// Limits of a valid layout.
inline constexpr std::size_t kMaxFloatingWindows = 4096;
inline constexpr std::size_t kMaxTreeDepth = 64;
inline constexpr std::size_t kMaxTreeNodes = 8192;
inline constexpr std::size_t kMaxGroupPanels = 4096;
inline constexpr std::size_t kMaxPanels = 4096;
// Points standing for an unbounded extent.
inline constexpr float kUnbounded = 1'000'000.0f;

// Shorthands for building nodes.
DockNode tabs_node(std::vector<PanelId> panels, std::uint64_t active = 0);
DockNode split_node(SplitAxis axis, SplitSize size, DockNode first, DockNode second);

}  // namespace ts::dock
