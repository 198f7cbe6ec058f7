/*
 * Turns the dialog's choice into one rotation edit on the active document. The choice first
 * becomes a list of 0-based page numbers, the engine's filter then drops those that fail parity or
 * orientation, and what is left goes into a single edit, or into a notice when nothing is left.
 */
#include "ui/organize/rotate_pages.hpp"

#include <algorithm>

#include "engine/page_display.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

std::vector<std::uint64_t> rotate_candidates(const RotatePagesState& state,
                                             const std::set<std::uint64_t>& selection,
                                             std::uint64_t current_page, std::uint64_t page_count) {
    std::vector<std::uint64_t> pages;
    std::uint64_t first = 0, end = page_count;
    // Choices other than 1 and 2 skip both branches and keep first 0 and end page_count, so they
    // mean the whole document.
    if (state.rotate_page_choice == 1) {
        if (selection.empty()) return {current_page};
        return {selection.begin(), selection.end()};
    }
    if (state.rotate_page_choice == 2) {
        // The range counts from 1 and includes both ends: 3 to 50 over 10 pages gives first 2 and
        // end 10. A from of 0 is kept at 0, since subtracting would wrap the unsigned value.
        first = state.rotate_from > 0 ? state.rotate_from - 1 : 0;
        end = std::min(state.rotate_to, page_count);
    }
    // A backwards range such as 8 to 3 starts at 7 with end 3, so the loop adds nothing.
    for (std::uint64_t page = first; page < end; ++page) pages.push_back(page);
    return pages;
}

std::vector<std::uint64_t> pages_to_rotate(const RotatePagesState& state,
                                           const std::set<std::uint64_t>& selection,
                                           std::uint64_t current_page,
                                           const std::vector<PageInfo>& pages) {
    std::vector<engine::PageGeometry> geometry;
    geometry.reserve(pages.size());
    for (const PageInfo& page : pages)
        geometry.push_back(
            {page.x0, page.y0, page.x1, page.y1, page.width, page.height, page.rotation});
    return engine::filter_pages(geometry,
                                rotate_candidates(state, selection, current_page, pages.size()),
                                state.rotate_parity, state.rotate_orientation);
}

void apply_page_subset_choice(const AreaScope& scope, const RotatePagesState& state) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    const engine::Session* session = tab ? session_of(scope.documents, tab->document_id) : nullptr;
    if (!session) return;
    std::vector<std::uint64_t> pages = pages_to_rotate(
        state, tab->selected_pages, tab->view.current_page, session_pages(*session));
    if (pages.empty()) {
        set_status_message(scope.notice, "No pages match those choices", {});
        return;
    }
    apply_edit(scope.edit_scope(),
               engine::edits::RotatePages{std::move(pages), state.rotate_degrees});
}

}  // namespace ts::ui
