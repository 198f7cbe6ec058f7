/*
 * Carries out the protection commands through handlers listed in one table by command id. Setting
 * a password and removing security first check the active document for permission restrictions,
 * and ask for the permissions password instead of going on when it has them. Otherwise the one
 * requests the password dialog and the other applies its edit at once, to take effect on saving.
 */
#include "ui/dialogs/protect_commands.hpp"

#include "engine/permission_queries.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/dialogs/hidden_info_dialog.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/edit_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// False when no document is active, so the callers then go on as for an unrestricted one.
bool restricted(Documents& documents) {
    const engine::Session* session = active_session(documents);
    return session && engine::has_permission_restrictions(*session);
}

bool protect_password(Dialogs& dialogs, const AreaScope& scope, const TargetPages&) {
    if (restricted(scope.documents)) {
        ask_permissions_password(scope.documents, scope.requests, "protect.password");
        return true;
    }
    // A fresh state, so nothing typed in an earlier showing comes back.
    dialogs.tool_dialogs.protect = ProtectDialogState{};
    scope.requests.dialog = DialogKind{Dialog::Protect, 0};
    return true;
}

bool protect_remove(Dialogs&, const AreaScope& scope, const TargetPages&) {
    if (restricted(scope.documents)) {
        ask_permissions_password(scope.documents, scope.requests, "protect.remove");
        return true;
    }
    // The status message appears only when the edit was accepted.
    if (apply_edit(scope.edit_scope(), engine::edits::RemoveSecurity{})) {
        set_status_message(scope.notice, "Security will be removed when you save", {});
    }
    return true;
}

// Passes no command id, unlike the two handlers above, which pass their own.
bool protect_unlock(Dialogs&, const AreaScope& scope, const TargetPages&) {
    ask_permissions_password(scope.documents, scope.requests, std::nullopt);
    return true;
}

bool remove_hidden(Dialogs& dialogs, const AreaScope& scope, const TargetPages&) {
    scan_hidden_information(scope.documents, dialogs, scope.requests, scope.shell);
    return true;
}

constexpr AreaCommand<Dialogs> kProtectCommands[] = {
    {"protect.remove_hidden", remove_hidden},
    {"protect.password", protect_password},
    {"protect.remove", protect_remove},
    {"protect.unlock", protect_unlock},
};

}  // namespace

std::span<const AreaCommand<Dialogs>> protect_commands() { return kProtectCommands; }

}  // namespace ts::ui
