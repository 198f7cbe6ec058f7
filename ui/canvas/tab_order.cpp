/*
 * Steps through the window's tabs and reorders the document tabs. Stepping treats documents,
 * Combine and Home as one row of positions and translates the chosen position back into the
 * selection fields. Moving keeps the selection on the same document rather than on the same index.
 */
#include "ui/canvas/tab_order.hpp"

#include <cstddef>
#include <optional>
#include <utility>

#include "ui/canvas/documents.hpp"

namespace ts::ui {

void cycle_tab(Documents& documents, bool forward) {
    // The Combine tab, while open, follows the document tabs; Home comes last.
    const std::size_t tabs = documents.tabs.size();
    const std::size_t combine = documents.combine_tab_open ? 1 : 0;
    // With three documents, Combine and Home open, the positions are 0 to 2, 3 and 4; forward from
    // 4 wraps to 0.
    const std::size_t positions = tabs + combine + (documents.home_tab_open ? 1 : 0);
    if (positions == 0) return;
    std::optional<std::size_t> current;
    if (documents.active_tab) {
        current = *documents.active_tab;
    } else if (combine && documents.combine_tab_selected) {
        current = tabs;
    } else if (documents.home_tab_open) {
        current = tabs + combine;
    }
    std::size_t target = 0;
    // When nothing in the row is selected, forward enters at the first position and backward at
    // the last.
    if (!current || *current >= positions) {
        target = forward ? 0 : positions - 1;
    } else if (forward) {
        target = (*current + 1) % positions;
    } else {
        target = *current == 0 ? positions - 1 : *current - 1;
    }
    if (target < tabs) {
        // The Combine flag can stay set, because an active document tab is looked at first.
        documents.active_tab = target;
    } else if (target < tabs + combine) {
        documents.active_tab.reset();
        documents.combine_tab_selected = true;
    } else {
        documents.active_tab.reset();
        documents.combine_tab_selected = false;
        documents.home_tab_open = true;
    }
}

void move_tab(Documents& documents, std::size_t from, std::size_t to) {
    if (from >= documents.tabs.size() || to >= documents.tabs.size() || from == to) return;
    std::optional<DocumentId> active_document;
    if (documents.active_tab && *documents.active_tab < documents.tabs.size())
        active_document = documents.tabs[*documents.active_tab].document_id;
    DocumentTab tab = std::move(documents.tabs[from]);
    documents.tabs.erase(documents.tabs.begin() + static_cast<std::ptrdiff_t>(from));
    // The place counts after the removal: moving A from 0 to 2 in A B C D gives B C A D. If C was
    // active, its index goes from 2 to 1, so the active tab is found again by document id.
    documents.tabs.insert(documents.tabs.begin() + static_cast<std::ptrdiff_t>(to), std::move(tab));
    if (!active_document) return;
    for (std::size_t i = 0; i < documents.tabs.size(); ++i)
        if (documents.tabs[i].document_id == *active_document) documents.active_tab = i;
}

}  // namespace ts::ui
