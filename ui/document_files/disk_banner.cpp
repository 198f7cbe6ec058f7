/*
 * Draws a notice with two buttons over a tab marked changed_on_disk, and nothing for other tabs or
 * an index past the end. The clicks take different ways: Reload only leaves the document's id with
 * the file watcher, while Save runs save_tab_command within the frame.
 */
#include "ui/document_files/disk_banner.hpp"

#include <imgui.h>

#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

void changed_on_disk_banner(SaveRuns& saves, const AreaScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size() ||
        !scope.documents.tabs[tab_index].changed_on_disk)
        return;
    const std::string text(
        tr("This file changed on disk. Reload shows the new version and drops your unsaved "
           "changes; Save replaces it with this version."));
    const std::string reload(tr("Reload"));
    const std::string save(tr("Save"));
    // Keeps the ids of these buttons apart from others in the window with the same labels.
    ImGui::PushID("changed-on-disk");
    // Set off from the window's edges, with buttons that look like buttons.
    constexpr float kMargin = 12.0f;
    ImGui::Dummy(ImVec2(0.0f, kMargin * 0.5f));
    ImGui::Indent(kMargin);
    // The wrap position is an x coordinate, not a width, so the cursor's x is added to the room
    // left.
    ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - kMargin);
    wrapped_text(text);
    ImGui::PopTextWrapPos();
    ImGui::Dummy(ImVec2(0.0f, 2.0f));
    if (dialog_button(reload, true).clicked)
        scope.file_watcher.reload_request = scope.documents.tabs[tab_index].document_id;
    ImGui::SameLine();
    if (dialog_button(save, false).clicked) save_tab_command(saves, scope, tab_index, false);
    ImGui::Unindent(kMargin);
    ImGui::Dummy(ImVec2(0.0f, kMargin * 0.5f));
    ImGui::Separator();
    ImGui::PopID();
}

}  // namespace ts::ui
