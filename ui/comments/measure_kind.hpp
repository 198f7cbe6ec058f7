#pragma once
// The kinds of measurement the measure tool takes.
#include <cstdint>

namespace ts::ui {

enum class MeasureKind : std::uint8_t {
    Distance = 0,
    Perimeter = 1,
    Area = 2,
    Calibrate = 3,
    None = 4,
};

}  // namespace ts::ui
