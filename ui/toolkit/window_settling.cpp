#include "ui/toolkit/window_settling.hpp"

#include <imgui_internal.h>

namespace ts::ui {

bool windows_settling(ImGuiContext* context) {
    for (const ImGuiWindow* window : context->Windows) {
        if (window->Active &&
            (window->HiddenFramesCannotSkipItems > 0 || window->HiddenFramesCanSkipItems > 0)) {
            return true;
        }
    }
    return false;
}

}  // namespace ts::ui
