// The docking bookkeeping of every frame: validate_dock_layout and the two
// set_panel_open calls that follow the panel flags, on the default state and
// on the largest valid one (8,191 nodes, 64 deep, both side panes hidden:
// with the document view always shown, two is the most hidden pairs a valid
// state holds).
#include "ui/docking/dock_state.hpp"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <bit>
#include <utility>
#include <variant>

#include "dock/validate.hpp"

namespace {

using ts::dock::DockNode;
using ts::dock::PanelId;
using ts::ui::DockState;

DockNode split(DockNode first, DockNode second) {
    return ts::dock::split_node(ts::dock::SplitAxis::Horizontal,
                                {ts::dock::SplitSizeKind::Ratio, 0.5f}, std::move(first),
                                std::move(second));
}

// A balanced subtree of `nodes` nodes (odd) with empty tab groups as leaves.
DockNode balanced(std::size_t nodes) {
    if (nodes <= 1) return ts::dock::tabs_node({});
    std::size_t first = (nodes - 1) / 2;
    if (first % 2 == 0) --first;
    return split(balanced(first), balanced(nodes - 1 - first));
}

std::size_t depth_of(std::size_t nodes) { return std::bit_width(nodes); }

// A spine of 63 splits down to the document view at depth 64; each spine
// split's other child is as large a balanced subtree as its depth allows,
// so that the tree has 8,191 nodes.
DockState largest_state() {
    constexpr std::size_t kSpine = ts::dock::kMaxTreeDepth - 1;
    std::size_t remaining = ts::dock::kMaxTreeNodes - 1 - kSpine - 1;
    std::vector<std::size_t> sizes;
    for (std::size_t level = 1; level <= kSpine; ++level) {
        const std::size_t later = kSpine - level;
        std::size_t size = remaining - later;
        while (depth_of(size) > ts::dock::kMaxTreeDepth - level) size = size / 2;
        if (size % 2 == 0) --size;
        sizes.push_back(size);
        remaining -= size;
    }
    DockNode node = ts::dock::tabs_node({PanelId::Canvas});
    for (auto it = sizes.rbegin(); it != sizes.rend(); ++it)
        node = split(balanced(*it), std::move(node));
    DockState state{ts::dock::Layout{std::move(node), {}}, {}};
    // Both return as floating windows of their own: the check restores each
    // into a full copy of the tree and validates it, the costliest return a
    // valid state of this tree allows (a docked return beside the document
    // view would split it below the depth limit).
    const ts::dock::DockPlacement tab{ts::dock::DockPlacement::Tab{}};
    for (const PanelId panel : {PanelId::Tools, PanelId::Inspector}) {
        const float x = panel == PanelId::Tools ? 0.0f : 400.0f;
        state.hidden.emplace_back(
            panel, ts::dock::Location{ts::dock::DockRect{x, 0, 300, 500}, {}, tab, {}, {}, {}});
    }
    return state;
}

// Nodes and depth of a tree, reported beside the figures.
std::pair<std::size_t, std::size_t> tree_size(const DockNode& node) {
    const auto* split = std::get_if<DockNode::Split>(&node.value);
    if (!split) return {1, 1};
    const auto [first_nodes, first_depth] = tree_size(*split->first);
    const auto [second_nodes, second_depth] = tree_size(*split->second);
    return {first_nodes + second_nodes + 1, std::max(first_depth, second_depth) + 1};
}

void frame_bookkeeping(benchmark::State& bench, DockState state, bool shown) {
    if (!ts::ui::validate_dock_layout(state)) {
        bench.SkipWithError("the state does not validate");
        return;
    }
    for (auto _ : bench) {
        auto valid = ts::ui::validate_dock_layout(state);
        auto tools = ts::ui::set_panel_open(state, PanelId::Tools, shown);
        auto inspector = ts::ui::set_panel_open(state, PanelId::Inspector, shown);
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(tools);
        benchmark::DoNotOptimize(inspector);
    }
    const auto [nodes, depth] = tree_size(*state.layout.root);
    bench.counters["nodes"] = static_cast<double>(nodes);
    bench.counters["depth"] = static_cast<double>(depth);
    bench.counters["hidden"] = static_cast<double>(state.hidden.size());
}

void BM_DefaultState(benchmark::State& bench) {
    frame_bookkeeping(bench, ts::ui::default_dock_layout(), true);
}
BENCHMARK(BM_DefaultState)->Unit(benchmark::kMicrosecond);

void BM_LargestState(benchmark::State& bench) { frame_bookkeeping(bench, largest_state(), false); }
BENCHMARK(BM_LargestState)->Unit(benchmark::kMicrosecond);

}  // namespace
