/*
 * Builds a tab from a document's page list, and copies such a list out of a session's structure.
 */
#include "ui/canvas/document_tab.hpp"

namespace ts::ui {

DocumentTab new_tab(DocumentId id, std::vector<PageInfo> pages, const ViewDefaults& defaults) {
    DocumentTab tab;
    tab.document_id = id;
    // Has to come before the move below, after which `pages` can no longer be relied on.
    tab.view = new_view_state(pages, defaults);
    tab.pages = std::move(pages);
    return tab;
}

// Keeps the order of the inspected pages, so a position in the result matches the position there.
std::vector<PageInfo> session_pages(const engine::Session& session) {
    std::vector<PageInfo> pages;
    pages.reserve(session.structure.inspected.pages.size());
    for (const engine::PageGeometry& geometry : session.structure.inspected.pages) {
        PageInfo page;
        page.x0 = geometry.box_x0;
        page.y0 = geometry.box_y0;
        page.x1 = geometry.box_x1;
        page.y1 = geometry.box_y1;
        page.width = geometry.width;
        page.height = geometry.height;
        page.rotation = geometry.rotation;
        pages.push_back(page);
    }
    return pages;
}

std::optional<DocumentEdit> apply_text_format(const PendingTextEdit&) { return std::nullopt; }

}  // namespace ts::ui
