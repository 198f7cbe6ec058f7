/*
 * Pairs command names with small handlers of one common signature and hands the table out as a
 * span. A handler changes the chrome, the workspace or the active tab reached through the scope.
 * Those that look up a tab return true when there is none, except view_history, which returns
 * false then. Layout handlers first write their flags and then settle on the current page, so the
 * jump is made with the new layout already set.
 */
#include "ui/chrome/view_commands.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/canvas/tab_order.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/zoom_snap/zoom_snap.hpp"

namespace ts::ui {

namespace {

bool palette(Chrome& chrome, const AreaScope&, const TargetPages&) {
    chrome.palette_open = !chrome.palette_open;
    return true;
}

bool marquee_zoom(Chrome&, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool = PageTool::MarqueeZoom;
    return true;
}

bool full_screen(Chrome& chrome, const AreaScope& scope, const TargetPages&) {
    chrome.full_screen = !chrome.full_screen;
    // The flag is flipped first, so the shell receives the new state: from false it is sent true.
    // Without a shell only the flag changes.
    if (scope.shell) scope.shell->send(command::SetFullscreen{chrome.full_screen});
    return true;
}

bool read_mode(Chrome&, const AreaScope& scope, const TargetPages&) {
    const bool reading = scope.workspace.mode == WorkspaceMode::Read;
    // Read mode is left for All, whichever mode was active before it; the earlier mode is not
    // remembered here.
    set_workspace_mode(scope, reading ? WorkspaceMode::All : WorkspaceMode::Read, false);
    return true;
}

template <bool Forward>
bool next_tab(Chrome&, const AreaScope& scope, const TargetPages&) {
    cycle_tab(scope.documents, Forward);
    return true;
}

bool go_to_page(Chrome&, const AreaScope& scope, const TargetPages&) {
    focus_page_input(scope.documents, scope.shell != nullptr);
    return true;
}

template <std::uint8_t Panel>
bool side_panel(Chrome&, const AreaScope& scope, const TargetPages&) {
    show_side_panel(scope.workspace, Panel);
    return true;
}

// Layout changes keep the current page in view.
void keep_current_page(DocumentTab& tab) { settle_at(tab.view, tab.view.current_page); }

bool single_page(Chrome&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    // Choosing the layout that is already set must not move the view, so this returns before
    // keep_current_page can jump to the top of the page.
    if (!tab || !tab->view.two_up) return true;
    tab->view.two_up = false;
    keep_current_page(*tab);
    return true;
}

bool two_up(Chrome&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab || tab->view.two_up) return true;
    tab->view.two_up = true;
    keep_current_page(*tab);
    return true;
}

bool continuous(Chrome&, const AreaScope& scope, const TargetPages&) {
    if (DocumentTab* tab = active_document_tab(scope.documents)) {
        tab->view.continuous = !tab->view.continuous;
        keep_current_page(*tab);
    }
    return true;
}

bool cover_page(Chrome&, const AreaScope& scope, const TargetPages&) {
    if (DocumentTab* tab = active_document_tab(scope.documents)) {
        tab->view.cover_page = !tab->view.cover_page;
        keep_current_page(*tab);
    }
    return true;
}

// The layout and zoom mode are template parameters because the table stores plain function
// pointers with no room for extra arguments. Each instantiation becomes its own handler, such as
// fit<true, ZoomMode::FitWidth> for the scrolling width fit.
template <bool Continuous, ZoomMode Mode>
bool fit(Chrome&, const AreaScope& scope, const TargetPages&) {
    if (DocumentTab* tab = active_document_tab(scope.documents)) {
        set_page_layout(tab->view, false, Continuous);
        tab->view.zoom_mode = Mode;
        keep_current_page(*tab);
    }
    return true;
}

bool fit_visible(Chrome& chrome, const AreaScope& scope, const TargetPages&) {
    if (!active_document_tab(scope.documents)) return true;
    // The call yields a value only when it failed. The failure is reported through the notice, and
    // the command still returns true.
    if (auto error = fit_visible_content_zoom(scope.documents, chrome.retired_render_threads,
                                              *scope.documents.active_tab)) {
        set_status_message(scope.notice, "Couldn't fit the visible content: {e}", {{"e", *error}});
    }
    return true;
}

template <bool Forward>
bool view_history(Chrome&, const AreaScope& scope, const TargetPages&) {
    DocumentTab* tab = active_document_tab(scope.documents);
    // The null test comes first, so step_view_history is never reached without a tab; its own
    // result is passed on otherwise.
    return tab && step_view_history(*tab, Forward);
}

constexpr AreaCommand<Chrome> kViewCommands[] = {
    {"view.palette", palette},
    {"view.marquee_zoom", marquee_zoom},
    {"view.full_screen", full_screen},
    {"view.read_mode", read_mode},
    {"view.next_tab", next_tab<true>},
    {"view.previous_tab", next_tab<false>},
    {"view.focus_page_input", go_to_page},
    {"comment.list", side_panel<kCommentsPanel>},
    {"form.fields", side_panel<kFieldsPanel>},
    {"sign.panel", side_panel<kSignaturesPanel>},
    {"view.layout.single", single_page},
    {"view.layout.two_up", two_up},
    {"view.continuous", continuous},
    {"view.layout.cover", cover_page},
    {"view.fit_one_page", fit<false, ZoomMode::FitPage>},
    {"view.fit_width_scrolling", fit<true, ZoomMode::FitWidth>},
    {"view.fit_visible", fit_visible},
    {"view.previous_view", view_history<false>},
    {"view.next_view", view_history<true>},
};

}  // namespace

// The table has static storage, so the span stays valid for as long as the program runs.
std::span<const AreaCommand<Chrome>> view_commands() { return kViewCommands; }

}  // namespace ts::ui
