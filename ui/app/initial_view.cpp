/*
 * Reads from a PDF's catalog how the document asks to be shown, and applies that to a newly added
 * tab. Reading fills a plain InitialView and touches no program state; applying sets the layout,
 * zoom and page on the tab, and the side panel only if that tab is active. Full screen is left as
 * a request in App, which take_full_screen_request settles separately.
 */
#include "ui/app/initial_view.hpp"

#include <cmath>
#include <string_view>

#include "cos/page_tree.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/view_requests.hpp"

namespace ts::ui {

namespace {

using PageMode = InitialView::PageMode;
using PageLayout = InitialView::PageLayout;
using OpenView = InitialView::OpenView;

// The returned text points into the object kept by `holder`, so it is valid only until the holder
// is reassigned or destroyed. A missing value, or one that isn't a name, gives empty text, which
// the callers treat like an unknown name.
std::string_view name_of(const cos::Document& document, const cos::Object* value,
                         cos::SharedObject& holder) {
    if (!value) return {};
    holder = cos::resolve_object(document, *value);
    const cos::Name* name = holder->as_name();
    return name ? std::string_view(name->bytes) : std::string_view();
}

// FullScreen is not matched here and gives None; the caller keeps it as a flag of its own.
PageMode page_mode_of(std::string_view name) {
    if (name == "UseOutlines") return PageMode::UseOutlines;
    if (name == "UseThumbs") return PageMode::UseThumbs;
    if (name == "UseAttachments") return PageMode::UseAttachments;
    if (name == "UseOC") return PageMode::UseOC;
    return PageMode::None;
}

PageLayout page_layout_of(std::string_view name) {
    if (name == "SinglePage") return PageLayout::SinglePage;
    if (name == "OneColumn") return PageLayout::OneColumn;
    if (name == "TwoPageLeft") return PageLayout::TwoPageLeft;
    if (name == "TwoColumnLeft") return PageLayout::TwoColumnLeft;
    if (name == "TwoPageRight") return PageLayout::TwoPageRight;
    if (name == "TwoColumnRight") return PageLayout::TwoColumnRight;
    return PageLayout::None;
}

// A page reference's index in the page tree; a plain number is taken as
// the index itself, the way some writers put it.
std::optional<std::uint64_t> page_index_of(const cos::Document& document, const cos::Object& page) {
    // A plain number counts from 0, so 3 means the fourth page. It isn't checked against the page
    // count here; apply_initial_view does that.
    if (const std::int64_t* number = page.as_int()) {
        if (*number >= 0) return static_cast<std::uint64_t>(*number);
        return std::nullopt;
    }
    const cos::Reference* reference = page.as_ref();
    if (!reference) return std::nullopt;
    // Object number and generation both have to match, and the position in the collected list is
    // the index. A reference to something that isn't a page finds no match.
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    for (std::size_t i = 0; i < pages.size(); ++i)
        if (pages[i].number == reference->number && pages[i].generation == reference->generation)
            return i;
    return std::nullopt;
}

void read_destination(const cos::Document& document, const cos::Array& destination,
                      InitialView& view) {
    if (destination.empty()) return;
    // A page that can't be found becomes 0, which later means no jump, so the rest of the
    // destination still counts.
    view.open_page = page_index_of(document, destination[0]).value_or(0);
    cos::SharedObject holder;
    const std::string_view kind =
        name_of(document, destination.size() > 1 ? &destination[1] : nullptr, holder);
    // A kind not listed, such as FitR, or a missing one leaves the zoom alone and keeps the page.
    if (kind == "XYZ") {
        // The zoom is the fifth element, after page, kind, left and top; left and top are not
        // used. For [3 /XYZ 0 792 1.5] the page index is 3 and the zoom 150 percent.
        if (destination.size() < 5) return;
        const std::optional<double> zoom =
            cos::resolve_object(document, destination[4])->as_number();
        // No zoom, or zoom 0, keeps the view's own.
        if (!zoom || !std::isfinite(*zoom) || *zoom <= 0) return;
        if (*zoom == 1.0) {
            view.open_view = OpenView::ActualSize;
        } else {
            view.open_view = OpenView::Zoom;
            view.open_zoom_percent = *zoom * 100.0;
        }
    } else if (kind == "Fit") {
        view.open_view = OpenView::Fit;
    } else if (kind == "FitH") {
        view.open_view = OpenView::FitH;
    } else if (kind == "FitV") {
        view.open_view = OpenView::FitV;
    } else if (kind == "FitB" || kind == "FitBH" || kind == "FitBV") {
        view.open_view = OpenView::FitB;
    }
}

// An open action is either a destination array itself or an action dictionary that holds one under
// D. Among dictionaries only GoTo is followed; other actions leave the view unchanged.
void read_open_action(const cos::Document& document, const cos::Object& action, InitialView& view) {
    const cos::SharedObject resolved = cos::resolve_object(document, action);
    if (const cos::Array* destination = resolved->as_array()) {
        read_destination(document, *destination, view);
        return;
    }
    const cos::Dictionary* dict = resolved->as_dict();
    if (!dict) return;
    cos::SharedObject holder;
    if (name_of(document, cos::dict_get(*dict, "S"), holder) != "GoTo") return;
    const cos::Object* target = cos::dict_get(*dict, "D");
    if (!target) return;
    const cos::SharedObject destination = cos::resolve_object(document, *target);
    // A named destination is left to the view's own start.
    if (const cos::Array* array = destination->as_array()) read_destination(document, *array, view);
}

// None returns before anything is set, so a document that names no layout keeps the one the tab
// has.
void set_layout(ViewState& view, PageLayout layout) {
    const auto set = [&](bool two_up, bool continuous) {
        view.two_up = two_up;
        view.continuous = continuous;
    };
    switch (layout) {
        case PageLayout::None:
            return;
        case PageLayout::SinglePage:
            return set(false, false);
        case PageLayout::OneColumn:
            return set(false, true);
        case PageLayout::TwoPageLeft:
            return set(true, false);
        case PageLayout::TwoColumnLeft:
            return set(true, true);
        case PageLayout::TwoPageRight:
            set(true, false);
            // The Right layouts differ from the Left ones only in this flag. The other cases don't
            // clear it, so it keeps whatever value the view had.
            view.cover_page = true;
            return;
        case PageLayout::TwoColumnRight:
            set(true, true);
            view.cover_page = true;
            return;
    }
}

void set_open_view(ViewState& view, const InitialView& initial) {
    // A tab that has never been drawn keeps the origin fixed.
    const ViewRect& area = view.visible_rect;
    // Zooming holds one point still: the centre of the visible area, or the origin while that area
    // has no size.
    const ViewPoint fixed = area.width() > 0 && area.height() > 0 ? area.centre() : ViewPoint{};
    switch (initial.open_view) {
        case OpenView::None:
            return;
        case OpenView::ActualSize:
            return set_zoom_at(view, 1.0f, fixed);
        case OpenView::Zoom:
            // Turns percent back into a factor: 150 becomes 1.5.
            return set_zoom_at(view, static_cast<float>(initial.open_zoom_percent / 100.0), fixed);
        case OpenView::Fit:
        case OpenView::FitB:
            // The fit cases record a mode and no factor, so they don't need the fixed point.
            view.zoom_mode = ZoomMode::FitPage;
            return;
        case OpenView::FitH:
            view.zoom_mode = ZoomMode::FitWidth;
            return;
        case OpenView::FitV:
            view.zoom_mode = ZoomMode::FitHeight;
            return;
    }
}

// An empty result means the document asks for no panel, and the one now showing stays.
std::optional<std::uint8_t> panel_of(PageMode mode) {
    switch (mode) {
        case PageMode::None:
            return std::nullopt;
        case PageMode::UseOutlines:
            return kBookmarksPanel;
        case PageMode::UseThumbs:
            return kPagesPanel;
        case PageMode::UseAttachments:
            return kAttachmentsPanel;
        case PageMode::UseOC:
            return kLayersPanel;
    }
    // Reached only by a value outside the enumerators, as each of them returns above.
    return std::nullopt;
}

}  // namespace

InitialView read_initial_view(const cos::Document& document) {
    InitialView view;
    const std::optional<cos::Reference> root = cos::trailer_root_ref(document.trailer);
    // A document without a root reference, or whose root isn't a dictionary, gets the default view
    // instead of an error.
    if (!root) return view;
    const std::optional<cos::Dictionary> catalog = cos::resolve_dict(document, cos::Object(*root));
    if (!catalog) return view;
    cos::SharedObject holder;
    const std::string_view mode = name_of(document, cos::dict_get(*catalog, "PageMode"), holder);
    view.page_mode = page_mode_of(mode);
    // Has to come before the layout is read: `mode` points into `holder`, which the next call
    // reassigns.
    view.full_screen = mode == "FullScreen";
    view.page_layout =
        page_layout_of(name_of(document, cos::dict_get(*catalog, "PageLayout"), holder));
    if (const cos::Object* action = cos::dict_get(*catalog, "OpenAction"))
        read_open_action(document, *action, view);
    return view;
}

InitialView session_initial_view(const engine::Session& session) {
    // A session without a document also gets the default view.
    return session.document ? read_initial_view(*session.document) : InitialView{};
}

void apply_initial_view(App& app, const InitialView& initial) {
    if (app.tabs.empty()) return;
    // The target is the last tab, so this has to run after the tab is added and before another one
    // is.
    const std::size_t index = app.tabs.size() - 1;
    DocumentTab& tab = app.tabs[index];
    const bool active = app.active_tab == index;
    if (active) {
        // The panel belongs to the whole window, so a tab opened in the background must not change
        // it.
        if (const auto panel = panel_of(initial.page_mode)) app.side_panel = *panel;
    }
    set_layout(tab.view, initial.page_layout);
    set_open_view(tab.view, initial);
    // Comes after layout and zoom, so the jump is made on the view as they left it. In a document
    // of 10 pages index 9 is followed and 10 is ignored; 0 needs no jump.
    if (initial.open_page != 0 && initial.open_page < tab.view.page_count)
        go_to_page(tab.view, initial.open_page);
    // Kept by document id, not by index, so the request still names the right document if the tabs
    // change before it is taken.
    if (active && initial.full_screen) app.full_screen_request = tab.document_id;
}

void take_full_screen_request(App& app) {
    // Cleared before the checks, so a request that can't be met now is dropped and doesn't take
    // effect on a later call.
    const std::optional<DocumentId> request = std::exchange(app.full_screen_request, std::nullopt);
    if (!request || !app.active_tab || *app.active_tab >= app.tabs.size()) return;
    // If another tab has become active, its document didn't ask for full screen; if full screen is
    // already on, there is nothing to send.
    if (app.tabs[*app.active_tab].document_id != *request || app.full_screen) return;
    app.full_screen = true;
    // Without a gui_context only the flag changes, as there is no window to tell.
    if (app.gui_context) app.gui_context->send(command::SetFullscreen{true});
}

}  // namespace ts::ui
