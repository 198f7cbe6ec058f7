#include "ui/canvas/reloaded_tab.hpp"

#include <algorithm>

#include "ui/canvas/document_view.hpp"
#include "ui/canvas/navigation.hpp"

namespace ts::ui {

void rebuild_tab_after_reload(DocumentTab& tab, const engine::Session& session) {
    DocumentTab fresh = new_tab(tab.document_id, session_pages(session), ViewDefaults{});
    ViewState& view = fresh.view;
    ViewState& old = tab.view;
    view.zoom = old.zoom;
    view.zoom_mode = old.zoom_mode;
    view.view_rotation = old.view_rotation;
    view.two_up = old.two_up;
    view.continuous = old.continuous;
    view.cover_page = old.cover_page;
    view.viewport_size = old.viewport_size;
    fresh.highlight_fields = tab.highlight_fields;
    view.find = std::move(old.find);
    if (view.find) {
        // Matches name pages and runs of the old version.
        view.find->matches.clear();
        view.find->current_match.reset();
    }
    const std::uint64_t last = last_page(view);
    auto within = [last](std::uint64_t page) { return std::min(page, last); };
    view.back_history = std::move(old.back_history);
    view.forward_history = std::move(old.forward_history);
    for (auto* history : {&view.back_history, &view.forward_history})
        std::transform(history->begin(), history->end(), history->begin(), within);
    // The page area keeps its scroll position; only a page that is gone
    // moves the view.
    if (within(old.current_page) == old.current_page) {
        view.current_page = old.current_page;
        view.scroll_request.reset();
    } else {
        settle_at(view, within(old.current_page));
    }
    fresh.page_grid = tab.page_grid;
    fresh.grid_zoom = tab.grid_zoom;
    // A page field being typed in shows the new version's page, selected.
    const std::uint64_t page = view.current_page;
    fresh.page_input_text = page_label_text(
        view, page < fresh.pages.size() ? std::optional(fresh.pages[page].label) : std::nullopt);
    fresh.page_text_reset = true;
    tab = std::move(fresh);
}

}  // namespace ts::ui
