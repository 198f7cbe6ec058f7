#pragma once
// Stand-in for the measure tool's reading of the system's measurement unit.
#include <cstdint>

namespace ts::ui {

// The measurement system: unknown until the measure tool lands.
std::uint8_t detect_measurement_system();

}  // namespace ts::ui
