/*
 * Draws a notice with Reload and Save buttons for a tab whose file changed on disk; Reload only
 * leaves a request naming the document, while Save runs the save command at once.
 */
#include "ui/canvas/disk_banner.hpp"

#include <imgui.h>

#include <string>

#include "ui/app/app.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/standins/editing.hpp"

namespace ts::ui {

void changed_on_disk_banner(App& app, std::size_t tab_index) {
    if (tab_index >= app.tabs.size() || !app.tabs[tab_index].changed_on_disk) return;
    const std::string text(
        tr("This file changed on disk. Reload shows the new version and drops your unsaved "
           "changes; Save replaces it with this version."));
    const std::string reload(tr("Reload"));
    const std::string save(tr("Save"));
    // The ID scope keeps these buttons apart from others labelled "Reload" or "Save" in the same
    // window.
    ImGui::PushID("changed-on-disk");
    ImGui::PushTextWrapPos(0.0f);
    ImGui::TextUnformatted(text.c_str());
    ImGui::PopTextWrapPos();
    if (ImGui::Button(reload.c_str()))
        app.file_watcher.reload_request = app.tabs[tab_index].document_id;
    ImGui::SameLine();
    if (ImGui::Button(save.c_str())) save_tab_command(app, tab_index, false);
    ImGui::Separator();
    ImGui::PopID();
}

}  // namespace ts::ui
