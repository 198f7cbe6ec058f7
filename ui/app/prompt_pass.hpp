#pragma once
// The per-frame prompt pass: every prompt whose request is pending is
// drawn in the order of ui/dialogs/prompt_order.hpp, and its answer is
// carried out over the program at once, before the next one draws.
namespace ts::ui {

struct App;
class ShellContext;

// The open-password prompt, the save prompt of a pending close, the
// external-link, linked-PDF and full-screen prompts, the update window,
// then the dialog window with its outcome.
void show_pending_prompts(App& app, ShellContext& context);

// The frame's entry: show_pending_prompts, then the permissions-password
// prompt.
void show_permissions_password_prompt(App& app, ShellContext& context);

}  // namespace ts::ui
