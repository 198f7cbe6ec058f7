#include "ui/standins/app_shell.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/text_util.hpp"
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
void handle_quit_and_close(App&, ShellContext&) {}
void poll_updates_and_printing(App&) {}
void handle_keyboard(App&, ShellContext&) {}
void run_tab_interactions_and_queued_commands(App&) {}

void show_mode_bar(App&, unsigned) {}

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

void explain_command(App&, std::string_view item_id) {
    base::logf(base::LogLevel::debug, "tessolan", "commands are not built yet: {}", item_id);
}

std::string fold_case(std::string_view text) { return ascii_lower(text); }

void select_current_page(App& app) {
    if (app.active_tab && *app.active_tab < app.tabs.size())
        app.tabs[*app.active_tab].page_grid = true;
}

}  // namespace ts::ui
