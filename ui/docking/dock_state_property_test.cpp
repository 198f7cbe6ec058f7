// Random operations on random valid docking states: an accepted change
// leaves a state that validates, a refused one leaves the stored form byte
// for byte, and every state reads back equal from its stored form.
#include <gtest/gtest.h>

#include <limits>
#include <random>

#include "ui/docking/dock_json.hpp"
#include "ui/docking/dock_state.hpp"

namespace ts::ui {
namespace {

using dock::DockOperation;
using dock::DockPlacement;
using dock::DockZone;

// Draws panels, numbers, placements and operations from one seeded generator. It makes no effort
// to keep them legal, so both accepted and refused changes occur.
class RandomDocking {
  public:
    explicit RandomDocking(std::uint32_t seed) : random_(seed) {}

    // Gives 0 to n - 1. It needs n of at least 1, as n - 1 would wrap round for zero.
    std::size_t pick(std::size_t n) {
        return std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }
    PanelId panel() { return static_cast<PanelId>(pick(3)); }
    float number() {
        // Ordinary sizes are mixed with zero, negative, very large and infinite ones, so
        // operations also meet geometry they may have to refuse.
        const float values[] = {0.0f,   0.3f,  1.0f, 120.0f,
                                272.0f, -3.0f, 2e6f, std::numeric_limits<float>::infinity()};
        return values[pick(8)];
    }
    DockPlacement placement() {
        if (pick(2) == 0) {
            return DockPlacement{
                DockPlacement::Tab{pick(2) ? std::optional(panel()) : std::nullopt}};
        }
        return DockPlacement{DockPlacement::Split{static_cast<DockZone>(pick(5))}};
    }
    dock::DockRect rect() { return {number(), number(), number(), number()}; }
    DockOperation operation() {
        switch (pick(10)) {
            case 0:
                return DockOperation{DockOperation::Move{panel(), panel(), placement()}};
            case 1:
                return DockOperation{DockOperation::Float{panel(), rect()}};
            case 2:
                return DockOperation{DockOperation::Close{panel()}};
            case 3:
                return DockOperation{DockOperation::Activate{panel()}};
            case 4:
                return DockOperation{
                    DockOperation::Open{panel(), pick(2) ? std::optional(panel()) : std::nullopt}};
            case 5:
                return DockOperation{DockOperation::OpenAt{panel(), panel(), placement()}};
            case 6:
                return DockOperation{DockOperation::MoveFloating{panel(), rect()}};
            case 7: {
                // The path has zero to two steps, each choosing one of two children, so it can
                // name the root split, a nested one or a split that does not exist.
                std::vector<bool> path(pick(3));
                for (std::size_t i = 0; i < path.size(); ++i) path[i] = pick(2) == 1;
                return DockOperation{DockOperation::ResizeSplit{
                    path, {static_cast<dock::SplitSizeKind>(pick(3)), number()}}};
            }
            case 8:
                return DockOperation{DockOperation::SetStackOpen{panel(), pick(2) == 1}};
            default:
                return DockOperation{DockOperation::ResizeStack{
                    panel(), pick(2) ? std::optional(number()) : std::nullopt}};
        }
    }
    // One change through one of the state's entry points.
    DockOutcome change(DockState& state) {
        // Two of the four draws reach the default, so about half the changes are direct operations
        // and a quarter go to each of the other entry points.
        switch (pick(4)) {
            case 0:
                return set_panel_open(state, panel(), pick(2) == 1);
            case 1:
                return set_tools_panel_side(state, pick(2) == 1);
            default:
                return run_dock_operation(state, operation());
        }
    }

  private:
    std::mt19937 random_;
};

// The fixed seed repeats the same sequence from run to run of one build, so a failure can be
// reproduced. With 200 runs of 30 steps it checks 6000 changes.
TEST(DockStateProperty, RandomChangesKeepStatesValidAndStorable) {
    RandomDocking random(52);
    for (int run = 0; run < 200; ++run) {
        DockState state = default_dock_layout();
        // A random valid start: a few changes from the default.
        for (std::size_t warm = random.pick(6); warm > 0; --warm) (void)random.change(state);
        for (int step = 0; step < 30; ++step) {
            // Taken before the change, since a refusal is judged by comparing the two dumps.
            const std::string before = dock_layout_to_json(state).dump();
            const DockOutcome outcome = random.change(state);
            const std::string after = dock_layout_to_json(state).dump();
            if (outcome) {
                ASSERT_TRUE(validate_dock_layout(state)) << after;
            } else {
                ASSERT_EQ(after, before) << outcome.error();
            }
            // The round trip is checked after refusals too, and the final comparison covers the
            // layout and the hidden list with its order.
            const auto parsed = parse_json_tree(after);
            ASSERT_TRUE(parsed);
            const auto back = parse_dock_state(*parsed);
            ASSERT_TRUE(back) << back.error();
            ASSERT_EQ(*back, state) << after;
        }
    }
}

}  // namespace
}  // namespace ts::ui
