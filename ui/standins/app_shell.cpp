#include "ui/standins/app_shell.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/text_util.hpp"
#include "ui/commands/menus.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

std::optional<std::string> apply_launch_option(App&, std::string_view name, std::string_view) {
    base::logf(base::LogLevel::debug, "tessolan", "launch options are not built yet: {}", name);
    return std::nullopt;
}

std::optional<std::string> convert_launch_inputs(App&, const std::vector<std::string>&) {
    return std::nullopt;
}

void run_automation_requests(App&, ShellContext&) {}
void poll_updates_and_printing(App&) {}

// Until the mode bar lands: only its Menu button, whose popup holds the
// menu bar's five menus.
void show_mode_bar(App& app, unsigned) {
    static constexpr std::string_view kMenus[] = {"File", "Edit", "Pages", "View", "Help"};
    if (ImGui::Button(std::string(tr("Menu")).c_str())) ImGui::OpenPopup("mode-bar-menu");
    if (!ImGui::BeginPopup("mode-bar-menu")) return;
    for (std::string_view menu : kMenus) {
        if (ImGui::BeginMenu(std::string(tr(menu)).c_str())) {
            command_menu(app, menu);
            ImGui::EndMenu();
        }
    }
    ImGui::EndPopup();
}

std::vector<PaletteEntry> palette_entries(const App&, std::string_view) { return {}; }

void show_palette_list(App& app, const std::vector<PaletteEntry>& entries, std::size_t selected,
                       std::optional<PalettePick>& pick) {
    ImGui::SetNextItemWidth(520);
    const bool submitted = ImGui::InputText("##palette-search", &app.palette_query,
                                            ImGuiInputTextFlags_EnterReturnsTrue);
    if (entries.empty()) {
        std::string storage;
        const std::string_view text = text_for_imgui(tr("No matching tools"), storage);
        ImGui::TextUnformatted(text.data(), text.data() + text.size());
        return;
    }
    for (std::size_t i = 0; i < entries.size(); ++i) {
        ImGui::PushID(static_cast<int>(i));
        if (ImGui::Selectable(entries[i].label.c_str(), i == selected)) {
            pick = PalettePick{entries[i].group, entries[i].item};
        }
        ImGui::PopID();
    }
    if (submitted && selected < entries.size()) {
        pick = PalettePick{entries[selected].group, entries[selected].item};
    }
}

std::string fold_case(std::string_view text) { return ascii_lower(text); }

void select_current_page(App& app) {
    if (app.active_tab && *app.active_tab < app.tabs.size())
        app.tabs[*app.active_tab].page_grid = true;
}

}  // namespace ts::ui
