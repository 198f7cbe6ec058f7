#pragma once
// Stand-ins for the measure tool: its panel and its reading of the
// system's measurement unit.
#include <cstdint>

namespace ts::ui {

struct App;

// The measure tool's panel (not built yet: it draws nothing).
void show_measure_tool(App& app);

// The measurement system: unknown until the measure tool lands.
std::uint8_t detect_measurement_system();

}  // namespace ts::ui
