/*
 * Maps command ids to handlers that share one signature, so the caller can run a command knowing
 * only its id and the table entry. The handlers do little themselves: they check for the empty
 * cases, then pass the scope on to the opening, saving, closing or creation code, or leave a
 * dialog request behind. Variants of one action are template instances, since a table entry has no
 * room for an extra argument.
 */
#include "ui/document_files/file_commands.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/canvas/documents.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/new_documents.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/files/pick_purposes.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Purpose is handed unchanged to pick_files_for_purpose, so the numbers in kCommands must agree
// with what that function expects.
template <std::uint8_t Purpose>
bool pick_files(FilesArea&, const AreaScope& scope, const TargetPages&) {
    pick_files_for_purpose(scope.transfers, scope.notice, scope.shell, scope.documents, Purpose,
                           true);
    return true;
}

bool open_file(FilesArea&, const AreaScope& scope, const TargetPages&) {
    show_open_dialog(scope);
    return true;
}

// Takes the front entry of the list. An empty list is answered with a status message and still
// returns true.
bool open_recent(FilesArea&, const AreaScope& scope, const TargetPages&) {
    if (scope.user_settings.recent_files.empty()) {
        set_status_message(scope.notice, "No recent files", {});
        return true;
    }
    switch_or_open_path(scope, scope.user_settings.recent_files.front().path);
    return true;
}

// A new document made from nothing chosen: a blank page, the clipboard's.
template <auto Make>
bool make_document(FilesArea&, const AreaScope& scope, const TargetPages&) {
    Make(scope);
    return true;
}

bool clear_recent(FilesArea&, const AreaScope& scope, const TargetPages&) {
    if (scope.user_settings.recent_files.empty()) {
        set_status_message(scope.notice, "No recent files", {});
        return true;
    }
    scope.user_settings.recent_files.clear();
    return true;
}

// Guards the index before it reaches the saving and closing code: with 2 tabs, an active_tab of 2
// gives nullopt, as does no active tab, and the command then does nothing.
std::optional<std::size_t> shown_tab(const Documents& documents) {
    if (documents.active_tab && *documents.active_tab < documents.tabs.size())
        return documents.active_tab;
    return std::nullopt;
}

template <bool SaveAs>
bool save(FilesArea& files, const AreaScope& scope, const TargetPages&) {
    if (const auto tab = shown_tab(scope.documents))
        save_tab_command(files.saves, scope, *tab, SaveAs);
    return true;
}

bool close_file(FilesArea&, const AreaScope& scope, const TargetPages&) {
    if (const auto tab = shown_tab(scope.documents)) request_close_tab(scope, *tab);
    return true;
}

bool close_all(FilesArea&, const AreaScope& scope, const TargetPages&) {
    request_close_all_tabs(scope);
    return true;
}

// Nothing is reverted here: the dialog request replaces any set before it, and the reload follows
// from the Revert button in the dialog's outcome step.
bool ask_to_revert(FilesArea&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Dialog::Revert, 0};
    return true;
}

constexpr auto kCommands = std::to_array<AreaCommand<FilesArea>>({
    {"file.open", open_file},
    {"create.file", open_file},
    {"file.open_recent", open_recent},
    {"create.blank", make_document<create_blank_pdf>},
    {"create.clipboard", make_document<create_pdf_from_clipboard>},
    {"file.clear_recent", clear_recent},
    {"create.multiple", pick_files<5>},
    {"create.multiple_separate", pick_files<6>},
    {"file.save", save<false>},
    {"file.save_as", save<true>},
    {"file.close", close_file},
    {"file.close_all", close_all},
    {"file.revert", ask_to_revert},
});

}  // namespace

// The span points at a constant with static storage, so it stays valid for the whole run.
std::span<const AreaCommand<FilesArea>> files_commands() { return kCommands; }

}  // namespace ts::ui
