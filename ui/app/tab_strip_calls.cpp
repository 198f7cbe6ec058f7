/*
 * Supplies the actions behind the tab strip's controls as a set of callbacks. A tab action goes
 * through run_tab_action, which sends it by kind to closing, reopening or revealing, while the
 * right-end group hands back a command for the dispatcher. The callbacks keep references to the
 * app and the shell context, so both must outlive the returned TabStripCalls.
 */
#include "ui/app/tab_strip_calls.hpp"

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/tab_actions.hpp"
#include "ui/chrome/tab_layout.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/preferences/theme_menu.hpp"

namespace ts::ui {

namespace {

// The tab is looked up from the document id when the action runs, and an id without a tab does
// nothing.
void close_document(App& app, DocumentId id) {
    // A changed document waits for the save prompt.
    if (const auto index = tab_of_document(app.documents, id))
        request_close_tab(area_scope(app), *index);
}

void reopen_closed(App& app) {
    if (app.documents.closed_tabs.empty()) return;
    const std::string path = app.documents.closed_tabs.back();
    // A path that already has a tab is not opened again: its tab becomes active and the entry is
    // dropped.
    for (std::size_t i = 0; i < app.documents.tabs.size(); ++i) {
        const engine::Session* session = tab_session(app.documents, i);
        if (session && session->file_path && *session->file_path == path) {
            app.documents.active_tab = i;
            app.documents.closed_tabs.pop_back();
            return;
        }
    }
    // The count shows whether open_paths added a tab before it returned: going from 2 to 3 drops
    // the entry, staying at 2 keeps it for another try.
    const std::size_t before = app.documents.tabs.size();
    open_paths(area_scope(app), path);
    // A tab from the open worker comes later; the entry stays until then.
    if (app.documents.tabs.size() > before && !app.documents.closed_tabs.empty())
        app.documents.closed_tabs.pop_back();
}

}  // namespace

void run_tab_action(App& app, const TabAction& action) {
    switch (action.kind) {
        case TabAction::Kind::Close:
            close_document(app, action.document_id);
            break;
        case TabAction::Kind::ReopenClosed:
            reopen_closed(app);
            break;
        case TabAction::Kind::Reveal:
            reveal_document(app.documents, app.chrome, app.notice, app.gui_context,
                            action.document_id);
            break;
    }
}

TabStripCalls tab_strip_calls(App& app, ShellContext& context) {
    return {
        .open = [&app] { show_open_dialog(area_scope(app)); },
        .tab_action = [&app](const TabAction& action) { run_tab_action(app, action); },
        .right_group =
            [&app, &context](std::span<const WindowButton> trailing, float right, float centre_y) {
                if (const auto command = tab_strip_right_group(
                        app.settings.theme, app.requests, context,
                        {trailing, kStripIconSize, kStripTextButtonHeight}, right, centre_y,
                        kTabSpacing))
                    invoke_command(app, *command);
            },
    };
}

}  // namespace ts::ui
