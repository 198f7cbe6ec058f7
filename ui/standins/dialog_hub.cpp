#include "ui/standins/dialog_hub.hpp"

#include <imgui.h>

#include <string>

#include "ui/app/app.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

// A centred box with a line of text and one button; true when it closes.
bool plain_box(const char* window_id, std::string_view text, std::string_view button) {
    const ImVec2 display = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos(ImVec2(display.x * 0.5f, display.y * 0.4f), ImGuiCond_Always,
                            ImVec2(0.5f, 0.5f));
    ImGui::Begin(window_id, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize |
                     ImGuiWindowFlags_NoSavedSettings);
    std::string storage;
    const std::string_view shown = text_for_imgui(text, storage);
    ImGui::TextUnformatted(shown.data(), shown.data() + shown.size());
    const bool clicked = ImGui::Button(std::string(tr(button)).c_str());
    ImGui::End();
    return clicked || named_key_pressed(ImGuiKey_Escape);
}

}  // namespace

void show_dialog_hub(App& app, ShellContext&) {
    if (!app.dialog) return;
    if (plain_box("##dialog", dialog_name(app.dialog->kind), "Close")) app.dialog.reset();
}

}  // namespace ts::ui
