/*
 * Carries out Copy for the active tab: selected text goes to the clipboard, and without any the
 * selected image is copied as a file. Text passes the document's copy permission first.
 */
#include "ui/editing/copy_selection.hpp"

#include <imgui.h>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/text_selection.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

bool copy_selected_text(const AreaScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return false;
    const DocumentTab& tab = scope.documents.tabs[tab_index];
    if (!tab.view.text_selection) return false;
    const auto text = tab.caches.page_texts.find(tab.view.text_selection->page);
    // The page's text may not be in the cache, or its entry may be empty; either way nothing is
    // copied.
    if (text == tab.caches.page_texts.end() || !text->second) return false;
    const auto selected = selection_text(*tab.view.text_selection, *text->second);
    if (!selected || selected->empty()) return false;
    // Asked last, so the refusal notice appears only when there was text to copy.
    if (!check_copy_allowed(scope.documents, scope.notice, tab.document_id)) return false;
    // The window shell's clipboard: GLFW's, through the toolkit.
    ImGui::SetClipboardText(selected->c_str());
    return true;
}

bool copy_text_or_image(const AreaScope& scope, const Snapshots& snapshots) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return false;
    // Selected text settles the choice: if copying it is refused, the image is not tried instead.
    if (const std::optional<std::string> text = selected_text(*tab); text && !text->empty())
        return copy_selected_text(scope, *scope.documents.active_tab);
    return copy_selected_image_file(scope.documents, scope.workspace, scope.notice, snapshots);
}

bool edit_image_selected(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab && tool_record<EditingTabRecord>(*tab).image_selection.mode == ImageMode::Selected;
}

}  // namespace ts::ui
