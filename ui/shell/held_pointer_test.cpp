#include "ui/shell/held_pointer.hpp"

#include <gtest/gtest.h>

#include <cfloat>

namespace ts::ui {
namespace {

// Each step is one frame: where the backend put the pointer, the frame's
// events, and where the toolkit must see it.
TEST(HeldPointer, AnEventsPlaceHoldsUntilTheWindowReportsThePointer) {
    struct Step {
        ImVec2 backend;
        std::vector<InputEvent> events;
        bool window_reported;
        ImVec2 seen;
    };
    const ImVec2 away(-FLT_MAX, -FLT_MAX);  // an unfocused window the pointer is not over
    const std::vector<Step> steps = {
        {{5, 5}, {}, false, {5, 5}},
        {{5, 5}, {PointerMovedEvent{{40, 60}}}, false, {40, 60}},
        {{5, 5}, {}, false, {40, 60}},
        {away, {}, false, {40, 60}},
        {{5, 5}, {PointerMovedEvent{{1, 2}}, PointerMovedEvent{{70, 80}}}, false, {70, 80}},
        {{7, 8}, {}, true, {7, 8}},
        {{9, 9}, {}, false, {9, 9}},
    };
    HeldPointer held;
    ImGuiIO io;
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& step = steps[i];
        if (step.window_reported) held.window_reported();
        io.MousePos = step.backend;
        held.apply(step.events, io);
        EXPECT_EQ(io.MousePos.x, step.seen.x) << "frame " << i;
        EXPECT_EQ(io.MousePos.y, step.seen.y) << "frame " << i;
    }
}

}  // namespace
}  // namespace ts::ui
