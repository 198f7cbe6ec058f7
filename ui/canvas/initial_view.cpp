/*
 * Carries what a document asks of its first view over to the newest tab. apply_initial_view takes
 * the last tab, sets the side panel if that tab is active, then changes the tab's ViewState in the
 * order layout, zoom, page. Default values and pages out of range change nothing, so the settings
 * the tab was created with survive. Full screen is not entered here; the tab's document id is
 * stored as a request.
 */
#include "ui/canvas/initial_view.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/view_requests.hpp"
#include "ui/canvas/workspace.hpp"

namespace ts::ui {

namespace {

// The two right-hand layouts also turn cover_page on; the other cases leave that flag as the tab
// had it.
void set_layout(ViewState& view, organize::PageLayout layout) {
    const auto set = [&](bool two_up, bool continuous) {
        view.two_up = two_up;
        view.continuous = continuous;
    };
    switch (layout) {
        case organize::PageLayout::Default:
            return;
        case organize::PageLayout::SinglePage:
            return set(false, false);
        case organize::PageLayout::OneColumn:
            return set(false, true);
        case organize::PageLayout::TwoPageLeft:
            return set(true, false);
        case organize::PageLayout::TwoColumnLeft:
            return set(true, true);
        case organize::PageLayout::TwoPageRight:
            set(true, false);
            view.cover_page = true;
            return;
        case organize::PageLayout::TwoColumnRight:
            set(true, true);
            view.cover_page = true;
            return;
    }
}

// The fit cases store just the mode and leave view.zoom at its old number. ActualSize and Zoom go
// through set_zoom_at with a fixed point.
void set_open_view(ViewState& view, const InitialView& initial) {
    // A tab that has never been drawn keeps the origin fixed.
    const ViewRect& area = view.visible_rect;
    const ViewPoint fixed = area.width() > 0 && area.height() > 0 ? area.centre() : ViewPoint{};
    switch (initial.open_view) {
        case organize::OpenView::Default:
            return;
        case organize::OpenView::ActualSize:
            return set_zoom_at(view, 1.0f, fixed);
        case organize::OpenView::Zoom:
            // A percentage of 250 becomes the factor 2.5.
            return set_zoom_at(view, static_cast<float>(initial.zoom_percent / 100.0), fixed);
        case organize::OpenView::FitPage:
        case organize::OpenView::FitVisible:
            view.zoom_mode = ZoomMode::FitPage;
            return;
        case organize::OpenView::FitWidth:
            view.zoom_mode = ZoomMode::FitWidth;
            return;
        case organize::OpenView::FitHeight:
            view.zoom_mode = ZoomMode::FitHeight;
            return;
    }
}

// An empty result means "leave the panel as it is", not "close it": the caller assigns a panel
// when there is a value.
std::optional<std::uint8_t> panel_of(organize::PageMode mode) {
    switch (mode) {
        case organize::PageMode::UseNone:
            return std::nullopt;
        case organize::PageMode::UseOutlines:
            return kBookmarksPanel;
        case organize::PageMode::UseThumbs:
            return kPagesPanel;
        case organize::PageMode::UseAttachments:
            return kAttachmentsPanel;
        case organize::PageMode::UseOC:
            return kLayersPanel;
    }
    return std::nullopt;
}

}  // namespace

// Call it right after the tab is appended, because the new tab is found by its place at the end.
// With no tabs it does nothing.
void apply_initial_view(Documents& documents, Workspace& workspace, const InitialView& initial) {
    if (documents.tabs.empty()) return;
    const std::size_t index = documents.tabs.size() - 1;
    DocumentTab& tab = documents.tabs[index];
    const bool active = documents.active_tab == index;
    if (active) {
        if (const auto panel = panel_of(initial.page_mode)) workspace.side_panel = *panel;
    }
    set_layout(tab.view, initial.page_layout);
    set_open_view(tab.view, initial);
    // Page 0 is skipped, which keeps the back history of a new tab empty. In a document of twelve
    // pages, 11 is visited and 12 is ignored.
    if (initial.open_page != 0 && initial.open_page < tab.view.page_count)
        go_to_page(tab.view, initial.open_page);
    // A tab in the background must not raise the prompt over the document being read.
    if (active && initial.full_screen) documents.full_screen_request = tab.document_id;
}

}  // namespace ts::ui
