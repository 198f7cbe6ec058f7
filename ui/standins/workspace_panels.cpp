#include "ui/standins/workspace_panels.hpp"

#include <imgui.h>

namespace ts::ui {

void show_compare_view(App&, std::size_t, std::size_t) {
    ImGui::Dummy(ImGui::GetContentRegionAvail());
}
void show_local_ai_panel(App&) {}
void poll_text_recognition(App&) {}

}  // namespace ts::ui
