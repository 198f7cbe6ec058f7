#pragma once
// The workspace modes; the settings record stores the default one.
#include <cstdint>

namespace ts::ui {

enum class WorkspaceMode : std::uint8_t { All = 0, Read = 1, Edit = 2, Convert = 3, Sign = 4 };

}  // namespace ts::ui
