/*
 * Copies a tab's selection: text goes to the clipboard through ImGui, and with no text selected
 * the image path is taken instead. The choice is made once, so text that is refused by the
 * permission check does not fall through to the image.
 */
#include "ui/app/copying.hpp"

#include <imgui.h>

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_selection.hpp"
#include "ui/canvas/text_selection.hpp"
#include "ui/editing/copy_permission.hpp"
#include "ui/editing/image_file_copy.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

bool copy_selected_text(App& app, std::size_t tab_index) {
    if (tab_index >= app.documents.tabs.size()) return false;
    const DocumentTab& tab = app.documents.tabs[tab_index];
    if (!tab.view.text_selection) return false;
    const auto text = tab.caches.page_texts.find(tab.view.text_selection->page);
    // The page may have no entry in the cache or an entry with a null text; either one means there
    // is nothing to copy yet.
    if (text == tab.caches.page_texts.end() || !text->second) return false;
    const auto selected = selection_text(*tab.view.text_selection, *text->second);
    if (!selected || selected->empty()) return false;
    // Asked last, so that an empty selection ends quietly before the permission question comes up.
    if (!check_copy_allowed(app.documents, app.notice, tab.document_id)) return false;
    // The window shell's clipboard: GLFW's, through the toolkit.
    ImGui::SetClipboardText(selected->c_str());
    return true;
}

bool copy_text_or_image(App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return false;
    if (const std::optional<std::string> text = selected_text(*tab); text && !text->empty())
        return copy_selected_text(app, *app.documents.active_tab);
    return copy_selected_image_file(app.documents, app.workspace, app.notice, app.snapshots);
}

}  // namespace ts::ui
