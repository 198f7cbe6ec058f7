/*
 * Answers the unit query with a constant and draws nothing.
 */
#include "ui/standins/measure.hpp"

namespace ts::ui {

std::uint8_t detect_measurement_system() { return 2; }

void show_measure_tool(App&) {}

}  // namespace ts::ui
