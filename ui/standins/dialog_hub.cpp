#include "ui/standins/dialog_hub.hpp"

#include <imgui.h>

#include <string>

#include "engine/version_text.hpp"
#include "ui/app/app.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/updates/update_card.hpp"
#include "ui/widgets/prompt_window.hpp"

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

// The update card in its modal window while the window's flag is set; a
// click on the backdrop or Escape closes it and drops a download address.
void show_update_window(App& app) {
    if (!app.update_window_open) return;
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    std::optional<std::string> download;
    bool close = false;
    PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "updates");
    if (window.begin()) {
        show_update_card(palette.text_muted, palette.accent, app.update_state,
                         engine::program_version(), download, close, window.id());
    }
    const bool hovered = ImGui::IsWindowHovered(ImGuiHoveredFlags_AllowWhenBlockedByActiveItem);
    window.end();
    const bool outside = ImGui::IsMouseClicked(ImGuiMouseButton_Left) && !hovered;
    if (outside || named_key_pressed(ImGuiKey_Escape)) {
        close = true;
        download.reset();
    }
    finish_update_card(app, download, close);
}

}  // namespace

void show_dialog_hub(App& app, ShellContext&) {
    show_update_window(app);
    if (!app.dialog) return;
    if (plain_box("##dialog", dialog_name(app.dialog->kind), "Close")) app.dialog.reset();
}

}  // namespace ts::ui
