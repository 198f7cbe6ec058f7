/*
 * Two commands that open a script dialog by setting the dialog request. The area looks them up by
 * id in the table below, and the dialog is shown by whoever serves the request.
 */
#include "ui/dialogs/script_commands.hpp"

#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

bool open_js_console(DocumentJsState&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::JsConsole, 0};
    return true;
}

bool open_document_scripts(DocumentJsState& state, const AreaScope& scope, const TargetPages&) {
    // The state outlives the dialog, so text from an earlier opening would show again.
    state.name.clear();
    state.source.clear();
    scope.requests.dialog = DialogKind{Dialog::DocumentJs, 0};
    return true;
}

constexpr AreaCommand<DocumentJsState> kScriptCommands[] = {
    {"tools.js_console", open_js_console},
    {"tools.document_js", open_document_scripts},
};

}  // namespace

std::span<const AreaCommand<DocumentJsState>> script_commands() { return kScriptCommands; }

}  // namespace ts::ui
