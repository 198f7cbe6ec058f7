#include "ui/standins/app_shell.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/text_util.hpp"
#include "ui/standins/chrome.hpp"

namespace ts::ui {

void open_startup_files(App&, const std::vector<std::string>&) {}

void open_paths(App&, const std::vector<std::string>& paths) {
    for (const std::string& path : paths) {
        base::logf(base::LogLevel::info, "tessolan", "opening files is not built yet: {}", path);
    }
}

std::optional<std::string> apply_launch_option(App&, std::string_view name, std::string_view) {
    base::logf(base::LogLevel::debug, "tessolan", "launch options are not built yet: {}", name);
    return std::nullopt;
}

std::optional<std::string> convert_launch_inputs(App&, const std::vector<std::string>&) {
    return std::nullopt;
}

void set_open_worker_context(App&, ShellContext&) {}
void take_open_results(App&) {}
void take_pending_page_insertion(App&) {}
void take_dropped_files(App&, ShellContext&) {}
void take_open_requests(App&) {}
void run_automation_requests(App&, ShellContext&) {}
void handle_quit_and_close(App&, ShellContext&) {}
void run_timers_and_autosave(App&) {}
void poll_updates_and_printing(App&) {}
void handle_keyboard(App&, ShellContext&) {}
void run_tab_interactions_and_queued_commands(App&) {}
void poll_export_progress(App&) {}
void take_creation_and_file_picks(App&) {}

void show_mode_bar(App&, unsigned) {}

std::vector<PaletteEntry> palette_entries(const App&, std::string_view) { return {}; }

void show_palette_list(App& app, const std::vector<PaletteEntry>& entries, std::size_t selected,
                       std::optional<PalettePick>& pick) {
    ImGui::SetNextItemWidth(520);
    const bool submitted = ImGui::InputText("##palette-search", &app.palette_query,
                                            ImGuiInputTextFlags_EnterReturnsTrue);
    if (entries.empty()) {
        ImGui::TextUnformatted(tr("No matching tools").c_str());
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

LastSession collect_session(const App& app) {
    LastSession session;
    for (const DocumentTab& tab : app.tabs) {
        if (session.files.size() == kMaxSessionFiles) break;
        const Session* document = app.engine.find(tab.document_id);
        if (document && document->path)
            session.files.push_back({*document->path, tab.current_page});
    }
    if (app.active_tab && *app.active_tab < app.tabs.size()) {
        const Session* document = app.engine.find(app.tabs[*app.active_tab].document_id);
        if (document) session.active = document->path;
    }
    return session;
}

std::optional<PageLayout> parse_page_layout(std::string_view text) {
    const std::string name = ascii_lower(trim(text));
    if (name == "single") return PageLayout{false, false};
    if (name == "continuous") return PageLayout{false, true};
    if (name == "two-page" || name == "two-up-single") return PageLayout{true, false};
    if (name == "two-up") return PageLayout{true, true};
    return std::nullopt;
}

}  // namespace ts::ui
