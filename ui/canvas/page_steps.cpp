#include "ui/canvas/page_steps.hpp"

namespace ts::ui {

std::span<const PageStep> page_steps() { return {}; }

}  // namespace ts::ui
