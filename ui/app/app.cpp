#include "ui/app/app.hpp"

namespace ts::ui {

App default_app() {
    App app;
    app.comment_tools = default_comment_tool_state();
    app.docking = default_dock_layout();
    return app;
}

bool dialog_open(const App& app) { return app.requests.dialog.has_value(); }

bool in_modal_state(const App& app) {
    return app.requests.password_request.has_value() || modal_besides_password_prompt(app);
}

bool modal_besides_password_prompt(const App& app) {
    return dialog_open(app) || app.requests.pending_close || app.requests.permissions_request ||
           app.requests.pending_external_link || app.requests.pending_linked_pdf ||
           app.documents.full_screen_request || app.updates.show ||
           app.transfers.file_lists->file_dialog_open;
}

}  // namespace ts::ui
