#pragma once
// What one area asks of another: the dialog to open, the commands pressed,
// and the prompts that wait for the user's answer.
#include <cstdint>
#include <optional>
#include <vector>

#include "ui/requests/assistant_requests.hpp"
#include "ui/requests/dialog_kind.hpp"
#include "ui/requests/password_request.hpp"
#include "ui/requests/pending_records.hpp"
#include "ui/requests/prompt_records.hpp"
#include "ui/requests/queued_command.hpp"

namespace ts::ui {

struct Requests {
    std::optional<DialogKind> dialog;
    std::optional<DialogKind> last_dialog;
    std::uint64_t dialog_changes = 0;
    std::vector<QueuedCommand> queued_commands;  // pressed this frame
    std::vector<QueuedCommand> held_commands;    // pressed last frame, run after the tab's action
    bool open_requested = false;
    // Modal prompts besides the dialog.
    std::optional<PendingClose> pending_close;
    std::optional<PendingSave> pending_save;  // while "Save over the changed file?" asks
    std::optional<PasswordRequest> password_request;
    std::optional<PermissionsRequest> permissions_request;
    std::optional<ExternalLinkRequest> pending_external_link;
    std::optional<LinkedPdfRequest> pending_linked_pdf;
    AssistantRequests assistant;  // left by the page and image menus
};

}  // namespace ts::ui
