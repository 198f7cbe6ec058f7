#pragma once
// The desktop's colour scheme as the window shell reads it.
#include <cstdint>

namespace ts::ui {

enum class SystemTheme : std::uint8_t { Unknown, Light, Dark };

}  // namespace ts::ui
