#pragma once
// Stand-in for the comments UI services the shell uses at start.
#include <cstdint>
#include <string>

namespace ts::ui {

// The measurement system: unknown until the comments UI lands.
std::uint8_t detect_measurement_system();
// The default comment author from USER, USERNAME or LOGNAME.
std::string default_author_name();

}  // namespace ts::ui
