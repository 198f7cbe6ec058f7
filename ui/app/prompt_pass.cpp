/*
 * Draws the pending prompts of one frame and carries out their answers. Which prompt is top-most
 * is worked out from the requests before anything is drawn, and each prompt is told whether it is
 * the one. Answers act on App straight away, so a later prompt in the same pass may already see
 * changed requests.
 */
#include "ui/app/prompt_pass.hpp"

#include <imgui.h>

#include <utility>

#include "ui/app/app.hpp"
#include "ui/app/dialog_hub.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/full_screen_prompt.hpp"
#include "ui/dialogs/lifted_restrictions.hpp"
#include "ui/dialogs/link_prompts.hpp"
#include "ui/dialogs/password_prompt.hpp"
#include "ui/dialogs/prompt_order.hpp"
#include "ui/dialogs/save_prompt.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/linked_pdf.hpp"

namespace ts::ui {

namespace {

std::optional<PromptStep> top_most_step(const App& app) {
    return top_most_prompt(app.requests, app.documents, app.updates);
}

// Without a pending close there is nothing to ask. The session is collected only once an answer
// exists, not in every frame.
void save_prompt_step(App& app, ShellContext& context, bool top_most) {
    if (!app.requests.pending_close) return;
    const std::optional<std::size_t> tab =
        pending_close_tab(app.documents, *app.requests.pending_close);
    // A tab that can't be found gives a null session, and the prompt is still shown with it.
    const engine::Session* session = tab ? tab_session(app.documents, *tab) : nullptr;
    if (const std::optional<SaveAnswer> answer = show_save_prompt(session, context, top_most))
        finish_pending_close(app.files.saves, area_scope(app), context,
                             static_cast<std::uint8_t>(*answer), collect_session(app));
}

}  // namespace

void show_pending_prompts(App& app, ShellContext& context) {
    // Taken once for the whole pass, so an answer given midway can't make a second prompt top-most
    // in the same frame. With Save on top, only the save prompt gets true; with no step or Unlock
    // on top, all of them get false.
    const std::optional<PromptStep> top = top_most_step(app);
    const auto on_top = [&](PromptStep step) { return top == step; };
    if (auto answer = show_open_password_prompt(app.requests, on_top(PromptStep::Password)))
        submit_password_prompt(area_scope(app), std::move(answer->password));
    save_prompt_step(app, context, on_top(PromptStep::Save));
    show_external_link_prompt(app.requests, app.notice, on_top(PromptStep::Link));
    const PromptChoice linked_pdf =
        show_linked_pdf_prompt(app.requests, on_top(PromptStep::LinkedPdf));
    if (linked_pdf != PromptChoice::Unanswered)
        answer_linked_pdf_prompt(area_scope(app), linked_pdf);
    show_full_screen_prompt(app.documents, app.chrome, context, on_top(PromptStep::FullScreen));
    show_update_window(app.updates, app.notice, context, on_top(PromptStep::Updates));
    show_dialog_window(app, context, on_top(PromptStep::Dialog));
}

void show_permissions_password_prompt(App& app, ShellContext& context) {
    // Asked before the other prompts run, because their answers can change the requests that
    // decide it.
    const bool unlock_on_top = top_most_step(app) == PromptStep::Unlock;
    show_pending_prompts(app, context);
    // A password that lifts the restrictions may hand back a command, which then runs in this same
    // frame.
    if (auto answer = show_unlock_prompt(app.requests, unlock_on_top))
        if (auto command = lift_restrictions(area_scope(app), std::move(answer->password)))
            invoke_command(app, *command);
}

}  // namespace ts::ui
