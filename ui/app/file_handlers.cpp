/*
 * Binds file command names to handler functions of one shape: they take the App and the target
 * pages and return a bool. The small templates adapt operations that want other arguments, such as
 * an area scope or the engine with the notice, so one table can hold them all. A handler here
 * returns true even when it found nothing to act on. Dialogs of the program itself are not shown
 * directly but requested through app.requests, while file dialogs start from the operations
 * called.
 */
#include <array>

#include "ui/app/app.hpp"
#include "ui/app/closing.hpp"
#include "ui/app/export_actions.hpp"
#include "ui/app/home_requests.hpp"
#include "ui/app/new_documents.hpp"
#include "ui/app/saving.hpp"
#include "ui/commands/handlers.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// There is one slot for a requested dialog, so a later request replaces an earlier one that is
// still set. The payload tells apart requests for the same kind.
bool open_dialog(App& app, Dialog kind, std::uint8_t payload = 0) {
    app.requests.dialog = DialogKind{kind, payload};
    return true;
}

// Operation is a template argument, not a captured value, so each use becomes a plain function of
// its own that fits the table. Whatever the operation returns is dropped.
template <auto Operation>
bool call(App& app, const TargetPages&) {
    Operation(app);
    return true;
}

// An operation of an area, over the scope it sees.
template <auto Operation>
bool call_in_scope(App& app, const TargetPages&) {
    Operation(area_scope(app));
    return true;
}

// A stand-in that only answers in the notice.
template <auto Operation>
bool answered_in_notice(App& app, const TargetPages&) {
    Operation(app.notice);
    return true;
}

// A new document made with the engine, its failures in the notice.
template <auto Operation>
bool made_with_records(App& app, const TargetPages&) {
    Operation(app, app.documents.engine, app.notice);
    return true;
}

bool print_dialog(App& app, const TargetPages&) {
    open_print_dialog(app.print_dialog, app.documents, app.requests, app.settings.units);
    return true;
}

// The purpose is fixed at compile time by the table row: "create.multiple" passes 5 and
// "create.multiple_separate" passes 6 through the same code.
template <std::uint8_t Purpose>
bool pick_files(App& app, const TargetPages&) {
    pick_files_for_purpose(app.transfers, app.notice, app.gui_context, app.documents, Purpose,
                           true);
    return true;
}

template <std::uint8_t Format>
bool export_as(App& app, const TargetPages&) {
    export_document_as(app, Format);
    return true;
}

// Rows without a payload, such as Revert, request 0. Export is listed with 0, 1 and 2, so three
// commands reach one dialog kind.
template <Dialog Kind, std::uint8_t Payload = 0>
bool dialog(App& app, const TargetPages&) {
    return open_dialog(app, Kind, Payload);
}

bool open_recent(App& app, const TargetPages&) {
    // front() on an empty list is undefined, so the empty case must be answered before the path is
    // read.
    if (app.user_settings.recent_files.empty()) {
        set_status_message(app.notice, "No recent files", {});
        return true;
    }
    switch_or_open_path(area_scope(app), app.user_settings.recent_files.front().path);
    return true;
}

bool clear_recent(App& app, const TargetPages&) {
    if (app.user_settings.recent_files.empty()) {
        set_status_message(app.notice, "No recent files", {});
        return true;
    }
    app.user_settings.recent_files.clear();
    return true;
}

bool combine(App& app, const TargetPages&) {
    app.documents.combine_tab_open = true;
    app.documents.combine_tab_selected = true;
    // With no active tab, save and close_file do nothing while the combine tab is in front.
    app.documents.active_tab.reset();
    return true;
}

template <bool SaveAs>
bool save(App& app, const TargetPages&) {
    // The index may be unset or past the end: with 2 tabs, an active_tab of 2 saves nothing. The
    // command still counts as handled.
    if (app.documents.active_tab && *app.documents.active_tab < app.documents.tabs.size()) {
        save_tab_command(app, *app.documents.active_tab, SaveAs);
    }
    return true;
}

bool close_file(App& app, const TargetPages&) {
    if (app.documents.active_tab && *app.documents.active_tab < app.documents.tabs.size()) {
        request_close_tab(app, *app.documents.active_tab);
    }
    return true;
}

// The size comes from the rows, so adding a command needs no count changed.
constexpr auto kHandlers = std::to_array<Handler>({
    {"file.open", call_in_scope<show_open_dialog>},
    {"create.file", call_in_scope<show_open_dialog>},
    {"file.open_recent", open_recent},
    {"file.clear_recent", clear_recent},
    {"file.pin_folder", call<pick_folder_to_pin>},
    {"create.blank", made_with_records<create_blank_pdf>},
    {"create.multiple", pick_files<5>},
    {"create.multiple_separate", pick_files<6>},
    {"create.images", call<pick_images_for_new_pdf>},
    {"create.clipboard", made_with_records<create_pdf_from_clipboard>},
    {"page.combine", combine},
    {"file.save", save<false>},
    {"file.save_as", save<true>},
    {"file.close", close_file},
    {"file.close_all", call<request_close_all_tabs>},
    {"file.revert", dialog<Dialog::Revert>},
    {"print.dialog", print_dialog},
    {"file.properties", dialog<Dialog::Properties, 0>},
    {"protect.properties", dialog<Dialog::Properties, 2>},
    {"file.word_count", dialog<Dialog::WordCount>},
    {"export.image", dialog<Dialog::Export, 0>},
    {"export.text", dialog<Dialog::Export, 1>},
    {"export.all_images", dialog<Dialog::Export, 2>},
    {"export.docx", export_as<0>},
    {"export.pptx", export_as<1>},
    {"export.html", export_as<2>},
    {"export.rtf", export_as<3>},
    {"optimize.advanced", dialog<Dialog::Optimize>},
});

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const Handler> file_handlers() { return kHandlers; }

}  // namespace ts::ui
