#include "ui/app/app.hpp"

namespace ts::ui {

App default_app() {
    App app;
    app.comment_tools = default_comment_tool_state();
    app.docking = default_dock_layout();
    return app;
}

DocumentTab* active_document_tab(App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    return &app.tabs[*app.active_tab];
}

const DocumentTab* active_document_tab(const App& app) {
    if (!app.active_tab || *app.active_tab >= app.tabs.size()) return nullptr;
    return &app.tabs[*app.active_tab];
}

bool dialog_open(const App& app) { return app.dialog.has_value(); }

bool in_modal_state(const App& app) {
    return app.password_request.has_value() || modal_besides_password_prompt(app);
}

bool modal_besides_password_prompt(const App& app) {
    return dialog_open(app) || app.pending_close || app.permissions_request ||
           app.pending_external_link || app.pending_linked_pdf || app.full_screen_request ||
           app.show_updates || app.file_lists->file_dialog_open;
}

}  // namespace ts::ui
