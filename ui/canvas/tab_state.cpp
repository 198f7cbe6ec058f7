/*
 * Builds a fresh tab from a page list, and that page list from the session's inspected structure.
 */
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

DocumentTab new_tab(DocumentId id, std::vector<PageInfo> pages, const ViewDefaults& defaults) {
    DocumentTab tab;
    tab.document_id = id;
    // The view state reads the pages, so it must be made before they are moved into the tab.
    tab.view = new_view_state(pages, defaults);
    tab.highlight_fields = defaults.highlight_fields;
    tab.pages = std::move(pages);
    return tab;
}

std::vector<PageInfo> session_pages(const engine::Session& session) {
    std::vector<PageInfo> pages;
    pages.reserve(session.structure.inspected.pages.size());
    // One entry per inspected page, in the same order, so an index means the same page in both
    // lists.
    for (const inspect::SummaryPage& summary : session.structure.inspected.pages) {
        PageInfo page;
        page.x0 = summary.box[0];
        page.y0 = summary.box[1];
        page.x1 = summary.box[2];
        page.y1 = summary.box[3];
        page.width = summary.size[0];
        page.height = summary.size[1];
        page.rotation = summary.rotation;
        page.label = summary.label;
        pages.push_back(page);
    }
    return pages;
}

}  // namespace ts::ui
