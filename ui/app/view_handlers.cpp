#include <array>

#include "ui/app/app.hpp"
#include "ui/app/workspace_mode.hpp"
#include "ui/canvas/navigation.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/chrome/view_operations.hpp"
#include "ui/commands/dispatcher.hpp"
#include "ui/commands/handlers.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/docking/dock_request.hpp"
#include "ui/preferences/theme_preference.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool palette(App& app, const TargetPages&) {
    app.chrome.palette_open = !app.chrome.palette_open;
    return true;
}

bool marquee_zoom(App& app, const TargetPages&) {
    app.workspace.page_tool = PageTool::MarqueeZoom;
    return true;
}

bool full_screen(App& app, const TargetPages&) {
    app.chrome.full_screen = !app.chrome.full_screen;
    if (app.gui_context) app.gui_context->send(command::SetFullscreen{app.chrome.full_screen});
    return true;
}

bool read_mode(App& app, const TargetPages&) {
    const bool reading = app.workspace.mode == WorkspaceMode::Read;
    set_workspace_mode(app, reading ? WorkspaceMode::All : WorkspaceMode::Read, false);
    return true;
}

template <bool Forward>
bool next_tab(App& app, const TargetPages&) {
    cycle_tab(app.documents, Forward);
    return true;
}

bool go_to_page(App& app, const TargetPages&) {
    focus_page_input(app.documents, app.gui_context != nullptr);
    return true;
}

bool reset_dock(App& app, const TargetPages&) {
    if (auto reset = apply_dock_request_json(app.workspace, app.docking, true, JsonValue{});
        !reset) {
        set_notice_text(app.notice, reset.error());
    }
    return true;
}

template <std::uint8_t Panel>
bool side_panel(App& app, const TargetPages&) {
    show_side_panel(app.workspace, Panel);
    return true;
}

// Layout changes keep the current page in view.
void keep_current_page(DocumentTab& tab) { settle_at(tab.view, tab.view.current_page); }

bool single_page(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || !tab->view.two_up) return true;
    tab->view.two_up = false;
    keep_current_page(*tab);
    return true;
}

bool two_up(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab || tab->view.two_up) return true;
    tab->view.two_up = true;
    keep_current_page(*tab);
    return true;
}

bool continuous(App& app, const TargetPages&) {
    if (DocumentTab* tab = active_document_tab(app.documents)) {
        tab->view.continuous = !tab->view.continuous;
        keep_current_page(*tab);
    }
    return true;
}

bool cover_page(App& app, const TargetPages&) {
    if (DocumentTab* tab = active_document_tab(app.documents)) {
        tab->view.cover_page = !tab->view.cover_page;
        keep_current_page(*tab);
    }
    return true;
}

template <bool Continuous, ZoomMode Mode>
bool fit(App& app, const TargetPages&) {
    if (DocumentTab* tab = active_document_tab(app.documents)) {
        set_page_layout(tab->view, false, Continuous);
        tab->view.zoom_mode = Mode;
        keep_current_page(*tab);
    }
    return true;
}

bool fit_visible(App& app, const TargetPages&) {
    if (!active_document_tab(app.documents)) return true;
    if (auto error = fit_visible_content_zoom(app.documents, app.chrome.retired_render_threads,
                                              *app.documents.active_tab)) {
        set_status_message(app.notice, "Couldn't fit the visible content: {e}", {{"e", *error}});
    }
    return true;
}

template <bool Forward>
bool view_history(App& app, const TargetPages&) {
    DocumentTab* tab = active_document_tab(app.documents);
    return tab && step_view_history(*tab, Forward);
}

bool toggle_theme(App& app, const TargetPages&) {
    set_theme_preference(app.look, area_scope(app), app.look.dark_applied ? 1 : 2);
    return true;
}

template <std::uint8_t Preference>
bool theme(App& app, const TargetPages&) {
    set_theme_preference(app.look, area_scope(app), Preference);
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"view.palette", palette},
    {"view.marquee_zoom", marquee_zoom},
    {"view.full_screen", full_screen},
    {"view.read_mode", read_mode},
    {"view.next_tab", next_tab<true>},
    {"view.previous_tab", next_tab<false>},
    {"view.focus_page_input", go_to_page},
    {"ui.dock.reset", reset_dock},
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
    {"view.theme", toggle_theme},
    {"view.theme.system", theme<0>},
    {"view.theme.light", theme<1>},
    {"view.theme.dark", theme<2>},
});

}  // namespace

std::span<const Handler> view_handlers() { return kHandlers; }

}  // namespace ts::ui
