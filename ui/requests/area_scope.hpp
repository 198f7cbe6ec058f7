#pragma once
// What an area sees of the program, and the records by which an area hands
// the program its commands and its dialogs. The program builds the scope
// from its records for each call; an area keeps its own state in a record of
// its own, which its commands and dialogs take beside the scope.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/requests/dialog_kind.hpp"

namespace ts::ui {

struct Dialogs;
struct Documents;
struct EditScope;
struct FileTransfers;
struct FileWatcher;
struct HeldSettings;
struct NoticeState;
struct OpenScope;
struct ProgressNotice;
struct Requests;
struct UserSettings;
struct Workspace;
class ShellContext;
class SignatureChecks;

struct AreaScope {
    Documents& documents;
    Workspace& workspace;
    Requests& requests;
    NoticeState& notice;
    std::optional<ProgressNotice>& progress_notice;
    FileTransfers& transfers;  // the file dialogs and the files they read and write
    FileWatcher& file_watcher;
    SignatureChecks& signature_checks;
    UserSettings& user_settings;
    HeldSettings& settings;
    const std::string& author;                   // the name comments and signatures are made under
    const std::shared_ptr<ShellContext>& shell;  // null in headless runs
    bool synchronous_work = false;  // work that would go to a worker runs in the frame
    // The records an edit of the documents works on.
    std::function<EditScope()> edit_scope;
    // Hands the document's signature check, when the step just taken left it
    // pending, to the check thread.
    std::function<void(std::uint64_t document)> hand_over_signature_check;
    Dialogs& dialogs;  // the states a command fills before it asks for its dialog
    // The records and steps an open of a document works on, for the areas
    // that open what they made or were handed.
    std::function<OpenScope()> open_scope;
};

// The pages a command acts on (0-based).
using TargetPages = std::vector<std::uint64_t>;

// One command of an area: its id and its handler, whose result is the
// command's (true, unless the handler says it did not act).
template <class Area>
struct AreaCommand {
    std::string_view id;
    bool (*run)(Area& area, const AreaScope& scope, const TargetPages& pages);
};

// What the open dialog's window reported in one frame, common to every
// dialog; what a dialog's answer holds besides lives in its area's state.
struct DialogFrame {
    bool close_requested = false;
    DialogKind kind_after;  // the open kind and payload
    std::optional<DialogKind> confirmed_kind;
    std::optional<std::string> command_id;  // runs once the dialog has closed
};

inline constexpr float kDefaultDialogWidth = 520.0f;

// One dialog of an area: its kind, its content width, its body drawn each
// frame it is open, and what its answer starts after the window: before the
// dialog closes or not, and once it has closed (either may be null).
template <class Area>
struct DialogEntry {
    Dialog kind;
    float width = kDefaultDialogWidth;
    void (*draw)(Area& area, const AreaScope& scope, DialogFrame& frame, ShellContext& context);
    void (*before_close)(Area& area, const AreaScope& scope, DialogFrame& frame) = nullptr;
    void (*after_close)(Area& area, const AreaScope& scope) = nullptr;
};

template <class Area>
const DialogEntry<Area>* find_dialog_entry(std::span<const DialogEntry<Area>> entries,
                                           Dialog kind) {
    for (const DialogEntry<Area>& entry : entries)
        if (entry.kind == kind) return &entry;
    return nullptr;
}

template <class Area>
const AreaCommand<Area>* find_area_command(std::span<const AreaCommand<Area>> commands,
                                           std::string_view id) {
    for (const AreaCommand<Area>& command : commands)
        if (command.id == id) return &command;
    return nullptr;
}

}  // namespace ts::ui
