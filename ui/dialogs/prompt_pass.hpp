#pragma once
// The per-frame prompt pass: every prompt whose request is pending is
// drawn in the order of ui/dialogs/prompt_order.hpp, and its answer is
// carried out at once, before the next one draws.
#include <functional>
#include <optional>
#include <string>

#include "ui/document_files/last_session.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

struct Chrome;
struct SaveRuns;
struct Updates;

// What the prompts draw over besides the scope, and the program's steps the
// pass calls in its order.
struct PromptPassRecords {
    SaveRuns& saves;   // the save a close's answer starts
    Chrome& chrome;    // the full-screen prompt's answer
    Updates& updates;  // the update window
    // The documents open now, which closing the window keeps as the last
    // session.
    std::function<LastSession()> open_documents;
    // The dialog window with its outcome.
    std::function<void(bool top_most)> dialog_window;
};

// The open-password prompt, the save prompt of a pending close, the
// external-link, linked-PDF and full-screen prompts, the update window,
// then the dialog window with its outcome.
void show_pending_prompts(const AreaScope& scope, const PromptPassRecords& records,
                          ShellContext& context);

// The frame's entry: show_pending_prompts, then the permissions-password
// prompt. Returns the command its answer let run, for the caller to run.
std::optional<std::string> show_permissions_password_prompt(const AreaScope& scope,
                                                            const PromptPassRecords& records,
                                                            ShellContext& context);

}  // namespace ts::ui
