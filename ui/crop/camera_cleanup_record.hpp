#pragma once
// What the camera tool keeps for one tab: the clean-up of a photographed
// page while it is on. The tab holds it in its tool records, made on first
// use.
#include <array>
#include <cstdint>
#include <memory>

#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

// The clean-up of a photographed page while it is on: the corners in page
// space, the page, the extra quarter turns, how many undo steps its last
// application made, the mode chosen (0 original, 1 colour, 2 greyscale,
// 3 black and white; 4 the clean-up is off) and strength, and those of the
// last application that succeeded; the enhancement still running, if any.
struct CameraRun;
struct CameraCleanup {
    std::array<std::array<double, 2>, 4> corners{};
    std::uint64_t page = 0;
    std::int64_t rotation = 0;
    std::uint64_t steps = 0;
    std::uint8_t mode = 4;
    std::uint8_t strength = 50;
    std::uint8_t applied_mode = 4;
    std::uint8_t applied_strength = 50;
    std::shared_ptr<CameraRun> run;
};

}  // namespace ts::ui
