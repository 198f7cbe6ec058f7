#include "ui/app/launch_dialogs.hpp"

#include <array>
#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/sign_ui/sign_area.hpp"

namespace ts::ui {

namespace {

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

std::uint64_t current_page(const App& app) {
    const DocumentTab* tab = active_document_tab(app.documents);
    return tab ? tab->view.current_page : 0;
}

}  // namespace

void open_launch_dialog(App& app, std::string_view name) {
    if (name == "none") {
        app.requests.dialog.reset();
        return;
    }
    if (name == "sign" || name == "certify") {
        start_signing(app.sign, area_scope(app), current_page(app), {}, std::nullopt,
                      name == "certify");
        return;
    }
    if (name == "print") {
        open_print_dialog(app.print_dialog, app.documents, app.requests, app.settings.units);
        return;
    }
    if (name == "number-pages") {
        invoke_command(app, "page.number");
        app.requests.dialog = DialogKind{Dialog::NumberPages, 0};
        return;
    }
    for (const auto& [dialog_name, dialog] : kPlainDialogs) {
        if (dialog_name == name) {
            app.requests.dialog = dialog;
            return;
        }
    }
    app.requests.dialog = DialogKind{Dialog::About, 0};
}

}  // namespace ts::ui
