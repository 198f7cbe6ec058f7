#include "ui/standins/workspace_panels.hpp"

namespace ts::ui {

void poll_text_recognition(App&) {}

}  // namespace ts::ui
