#include "ui/app/disk_banner.hpp"

#include <imgui.h>

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/saving.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

void changed_on_disk_banner(App& app, std::size_t tab_index) {
    if (tab_index >= app.documents.tabs.size() || !app.documents.tabs[tab_index].changed_on_disk)
        return;
    const std::string text(
        tr("This file changed on disk. Reload shows the new version and drops your unsaved "
           "changes; Save replaces it with this version."));
    const std::string reload(tr("Reload"));
    const std::string save(tr("Save"));
    ImGui::PushID("changed-on-disk");
    // Set off from the window's edges, with buttons that look like buttons.
    constexpr float kMargin = 12.0f;
    ImGui::Dummy(ImVec2(0.0f, kMargin * 0.5f));
    ImGui::Indent(kMargin);
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - kMargin);
    wrapped_text(text);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    if (dialog_button(reload, true).clicked)
        app.file_watcher.reload_request = app.documents.tabs[tab_index].document_id;
    ImGui::SameLine();
    if (dialog_button(save, false).clicked) save_tab_command(app, tab_index, false);
    ImGui::Unindent(kMargin);
    ImGui::Dummy(ImVec2(0.0f, kMargin * 0.5f));
    ImGui::Separator();
    ImGui::PopID();
}

}  // namespace ts::ui
