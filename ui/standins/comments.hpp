#pragma once
// Stand-in for the comments UI services the shell uses at start.
#include <cstdint>
#include <string>
#include <vector>

#include "ui/settings/records.hpp"

namespace ts::ui {

// The measurement system: unknown until the comments UI lands.
std::uint8_t detect_measurement_system();
// The default comment author from USER, USERNAME or LOGNAME.
std::string default_author_name();
// One entry per comment tool, each with the built-in default style.
std::vector<CommentStyleEntry> default_comment_styles();

}  // namespace ts::ui
