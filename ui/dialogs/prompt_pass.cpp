/*
 * Runs the prompts of one frame in a fixed order and carries out their answers between the drawing
 * calls. The step in front is worked out before the first prompt is drawn and is then passed to
 * each as a flag. The unlock prompt comes last, and its answer is the only one that hands a
 * command back to the caller.
 */
#include "ui/dialogs/prompt_pass.hpp"

#include <utility>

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
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

std::optional<PromptStep> top_most_step(const AreaScope& scope, const PromptPassRecords& records) {
    return top_most_prompt(scope.requests, scope.documents, records.updates);
}

void save_prompt_step(const AreaScope& scope, const PromptPassRecords& records,
                      ShellContext& context, bool top_most) {
    if (!scope.requests.pending_close) return;
    const std::optional<std::size_t> tab =
        pending_close_tab(scope.documents, *scope.requests.pending_close);
    // A pending close may name a tab that is no longer found; the prompt is then still shown, with
    // a null session.
    const engine::Session* session = tab ? tab_session(scope.documents, *tab) : nullptr;
    if (const std::optional<SaveAnswer> answer = show_save_prompt(session, context, top_most))
        finish_pending_close(records.saves, scope, context, static_cast<std::uint8_t>(*answer),
                             records.open_documents());
}

}  // namespace

void show_pending_prompts(const AreaScope& scope, const PromptPassRecords& records,
                          ShellContext& context) {
    // Taken once for the whole pass, because the answers below change the requests. Otherwise
    // closing one prompt could bring another to the front within the same frame, and one key press
    // could reach both.
    const std::optional<PromptStep> top = top_most_step(scope, records);
    // An empty `top` equals no step, so with nothing pending each prompt gets false.
    const auto on_top = [&](PromptStep step) { return top == step; };
    if (auto answer = show_open_password_prompt(scope.requests, on_top(PromptStep::Password)))
        submit_password_prompt(scope, std::move(answer->password));
    save_prompt_step(scope, records, context, on_top(PromptStep::Save));
    show_external_link_prompt(scope.requests, scope.notice, on_top(PromptStep::Link));
    const PromptChoice linked_pdf =
        show_linked_pdf_prompt(scope.requests, on_top(PromptStep::LinkedPdf));
    if (linked_pdf != PromptChoice::Unanswered) answer_linked_pdf_prompt(scope, linked_pdf);
    show_full_screen_prompt(scope.documents, records.chrome, context,
                            on_top(PromptStep::FullScreen));
    show_update_window(records.updates, scope.notice, context, on_top(PromptStep::Updates));
    records.dialog_window(on_top(PromptStep::Dialog));
}

std::optional<std::string> show_permissions_password_prompt(const AreaScope& scope,
                                                            const PromptPassRecords& records,
                                                            ShellContext& context) {
    // Must be read before the other prompts run, since their answers can alter which requests are
    // pending.
    const bool unlock_on_top = top_most_step(scope, records) == PromptStep::Unlock;
    show_pending_prompts(scope, records, context);
    if (auto answer = show_unlock_prompt(scope.requests, unlock_on_top))
        return lift_restrictions(scope, std::move(answer->password));
    return std::nullopt;
}

}  // namespace ts::ui
