/*
 * Steps through a tab's page history and gives the keyboard to its page-number field. The field is
 * reached by an id computed from the document, so it can be activated from outside the code that
 * draws it.
 */
#include "ui/chrome/view_operations.hpp"

#include <imgui_internal.h>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/workspace.hpp"

namespace ts::ui {

bool step_view_history(DocumentTab& tab, bool forward) {
    const auto& from = forward ? tab.view.forward_history : tab.view.back_history;
    if (from.empty()) return false;
    step_view_history(tab.view, forward);
    return true;
}

ImGuiID page_input_id(engine::DocumentId document) {
    return ImHashData(&document, sizeof document, ImHashStr("page-input"));
}

void focus_page_input(Documents& documents, bool has_window) {
    if (!has_window) return;
    DocumentTab* tab = active_document_tab(documents);
    if (!tab) return;
    const ImGuiID id = page_input_id(tab->document_id);
    ImGuiContext& g = *GImGui;
    // A field already being edited keeps its typed text; otherwise it is refilled.
    if (g.ActiveId != id) {
        const std::uint64_t page = tab->view.current_page;
        // A current page beyond the page list has no label.
        const std::optional<std::string> label =
            page < tab->pages.size() ? std::optional(tab->pages[page].label) : std::nullopt;
        tab->page_input_text = page_label_text(tab->view, label);
    }
    ImGui::ActivateItem(id);
    ImGuiInputTextState& state = g.InputTextState;
    // ImGui's one text state may still belong to another field, so it is reset before the
    // selection is set.
    if (state.ID != id) {
        state = ImGuiInputTextState();
        state.ID = id;
    }
    state.SelectAll();
}

}  // namespace ts::ui
