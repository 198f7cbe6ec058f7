/*
 * Turns a dialog name into a request in `scope.requests`, or into a call that starts signing or
 * printing. Names that need more than a plain request are handled first, each with its own return.
 * The rest are looked up in a table, and a name found nowhere ends at the About dialog, so a
 * mistyped name still shows something.
 */
#include "ui/app/launch_dialogs.hpp"

#include <array>
#include <utility>

#include "ui/app/launch_options.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/sign_ui/sign_area.hpp"

namespace ts::ui {

namespace {

// The number beside each dialog picks a part of it: "security", "fonts" and "advanced" all open
// Properties, with 2, 3 and 4. Keep the array size equal to the rows: one row too many won't
// compile, and one too few leaves an empty name that an empty option would match.
constexpr std::array<std::pair<std::string_view, DialogKind>, 25> kPlainDialogs = {{
    {"word-count", {Dialog::WordCount, 0}},
    {"properties", {Dialog::Properties, 0}},
    {"security", {Dialog::Properties, 2}},
    {"fonts", {Dialog::Properties, 3}},
    {"advanced", {Dialog::Properties, 4}},
    {"shortcuts", {Dialog::Shortcuts, 0}},
    {"split", {Dialog::Split, 0}},
    {"protect", {Dialog::Protect, 0}},
    {"page-boxes", {Dialog::PageBoxes, 0}},
    {"header-footer", {Dialog::Marks, 0}},
    {"watermark", {Dialog::Marks, 1}},
    {"background", {Dialog::Marks, 2}},
    {"export-image", {Dialog::Export, 0}},
    {"export-text", {Dialog::Export, 1}},
    {"export-all-images", {Dialog::Export, 2}},
    {"signature", {Dialog::Signature, 0}},
    {"optimize", {Dialog::Optimize, 0}},
    {"accessibility-options", {Dialog::AccessibilityOptions, 0}},
    {"recognize-text", {Dialog::RecognizeText, 0}},
    {"js-console", {Dialog::JsConsole, 0}},
    {"document-js", {Dialog::DocumentJs, 0}},
    {"preferences", {Dialog::Preferences, 0}},
    {"compare-files", {Dialog::CompareFiles, 0}},
    {"action-wizard", {Dialog::ActionWizard, 0}},
    {"pdfa", {Dialog::PdfA, 0}},
}};

// Falls back to 0, the first page, when no document is open.
std::uint64_t current_page(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? tab->view.current_page : 0;
}

}  // namespace

void open_launch_dialog(const AreaScope& scope, const LaunchOptionRecords& records,
                        std::string_view name) {
    if (name == "none") {
        scope.requests.dialog.reset();
        return;
    }
    if (name == "sign" || name == "certify") {
        start_signing(records.sign, scope, current_page(scope.documents), {}, std::nullopt,
                      name == "certify");
        return;
    }
    if (name == "print") {
        open_print_dialog(records.print_dialog, scope.documents, scope.requests,
                          scope.settings.units);
        return;
    }
    if (name == "number-pages") {
        records.run_command("page.number");
        // Set after the command has been called, so the request ends as NumberPages even if the
        // command put another dialog there.
        scope.requests.dialog = DialogKind{Dialog::NumberPages, 0};
        return;
    }
    for (const auto& [dialog_name, dialog] : kPlainDialogs) {
        if (dialog_name == name) {
            scope.requests.dialog = dialog;
            return;
        }
    }
    scope.requests.dialog = DialogKind{Dialog::About, 0};
}

}  // namespace ts::ui
