/*
 * Drives one local AI conversation held in an AssistantState: button presses start a worker
 * thread, and a later poll folds its reply back into the state. start_assistant_worker puts the
 * receiving end of a new channel and a shared cancel flag in pending, which also marks the
 * assistant as busy, so no second worker starts. take_worker_reply empties pending and passes the
 * message to apply_worker_message, which updates the models, preview or answer, or writes an error
 * to status. The thread is kept separately in workers, so a reset can drop a request without
 * waiting for it.
 */
#include "ui/local_ai/assistant_actions.hpp"

#include <imgui.h>
#include <string.h>

#include <algorithm>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>

#include "base/overloaded.hpp"
#include "base/thread_name.hpp"
#include "base/white_space.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

// Leaves status alone, so a caller that wants a notice or a blank line sets it itself, as
// press_cancel and press_clear do.
void reset_assistant(AssistantState& state) {
    state.prepared.reset();
    state.answer.reset();
    state.snapshot.reset();
    state.keep_snapshot = false;
    if (state.pending) {
        // The worker shares this flag, so it can still see the cancellation after pending is gone.
        // Dropping pending also drops the receiver, so a late message can't reach the state.
        state.pending->cancel->store(true);
        state.pending.reset();
    }
}

void toggle_local_ai_window(AssistantState& state, std::string_view label) {
    if (!ImGui::Button(imgui_label(label).c_str())) return;
    const bool was_open = state.open;
    state.open = !state.open;
    if (was_open) reset_assistant(state);
}

std::string_view no_models_message() { return "No models found. Load a chat model in LM Studio."; }

// The view points into the state's own buffer, so it must not outlive the state or be read after a
// wipe. strnlen stops at the buffer's end if no zero byte is found.
std::string_view token_text(const AssistantState& state) {
    const auto& bytes = state.api_token.bytes;
    return {bytes.data(), ::strnlen(bytes.data(), bytes.size())};
}

// Unlike a plain memset, explicit_bzero is not optimized away when nothing reads the buffer
// afterwards.
void wipe_token(AssistantState& state) {
    ::explicit_bzero(state.api_token.bytes.data(), state.api_token.bytes.size());
}

// Doesn't touch the enabled flag, which the caller clears; the question and the port stay as they
// are.
void switch_off_assistant(AssistantState& state) {
    reset_assistant(state);
    state.models.clear();
    state.model.clear();
    wipe_token(state);
    state.on_device = false;
}

// A chosen name isn't enough: it must also be in the current list. With models {"m"}, the model
// "unlisted" is not ready.
bool model_ready(const AssistantState& state) {
    return state.enabled && state.on_device &&
           std::ranges::find(state.models, state.model) != state.models.end();
}

bool question_ok(std::string_view question) {
    const std::string_view trimmed = base::trim_white_space(question);
    return !trimmed.empty() && trimmed.size() <= local_ai::kMaxQuestionBytes;
}

// The order of the tests decides the text, since several conditions can hold at once. Once
// model_ready has failed, enabled and on_device both being true leaves the model choice as the
// sole cause.
std::string_view preview_hint(const AssistantState& state) {
    if (state.pending) return tr("Working locally…");
    if (!state.prepared) return tr("Preview the content before sending.");
    if (model_ready(state)) return tr("Ready to send. Only this preview will be sent.");
    if (state.enabled && state.on_device) return tr("Choose a model in Settings.");
    return tr("Connect to your model in Settings.");
}

void start_assistant_worker(AssistantState& state, AssistantWorkerBody body,
                            local_ai::RepaintRequest repaint) {
    if (state.pending) return;
    auto [sender, receiver] = local_ai::make_worker_channel();
    auto cancel = std::make_shared<std::atomic<bool>>(false);
    // pending is filled before the thread exists, so a failed start has to clear it again in the
    // handler below.
    state.pending = local_ai::PendingRequest{std::move(receiver), cancel};
    KeptWorker kept;
    kept.cancel = cancel;
    try {
        // The hook runs inside the try, so a std::system_error it throws takes the same path as a
        // thread that can't be created.
        if (state.before_thread_start) state.before_thread_start();
        kept.thread =
            std::jthread([body = std::move(body), sender = std::move(sender), cancel,
                          finished = kept.finished, repaint = std::move(repaint)]() mutable {
                base::set_thread_name(local_ai::kWorkerThreadName);
                try {
                    // The sender moves into the body, so it is gone by the time the body has
                    // returned or thrown. A reply or a closed channel is therefore waiting before
                    // the repaint is requested.
                    body(std::move(sender), cancel);
                } catch (...) {
                    // The body failed before it sent: the channel closes empty
                    // and the window says the worker stopped.
                }
                // An exception leaving a thread function ends the process. The separate try also
                // makes sure that finished is set even if the repaint request throws.
                try {
                    if (repaint) repaint();
                } catch (...) {
                }
                finished->store(true);
            });
    } catch (const std::system_error&) {
        cancel->store(true);
        state.pending.reset();
        state.status = std::string(kWorkerStartFailed);
        return;
    }
    // Reached once the thread is running. From here on the worker's lifetime doesn't depend on
    // pending.
    state.workers.keep(std::move(kept));
}

void start_model_list(AssistantState& state, local_ai::RepaintRequest repaint) {
    state.status.reset();
    if (state.pending) return;
    // The worker gets settings of its own, so later edits to the model or port don't affect a
    // request under way.
    local_ai::ConnectionSettings settings{
        state.model, local_ai::SecretText(token_text(state)), state.port, {}};
    start_assistant_worker(
        state,
        [settings = std::move(settings)](local_ai::WorkerSender sender,
                                         local_ai::CancelFlag cancel) mutable {
            // The nullopt stands where press_send passes its prepared request; a model listing has
            // no question to send.
            local_ai::request_thread_main(std::move(sender), std::move(settings), std::nullopt,
                                          std::move(cancel), nullptr);
        },
        std::move(repaint));
}

// A failed result writes its error to status and returns early, so the earlier models, preview or
// answer stay in place.
void apply_worker_message(AssistantState& state, local_ai::WorkerMessage message) {
    std::visit(base::Overloaded{
                   [&](local_ai::ModelsListed& listed) {
                       if (!listed.result) {
                           state.status = std::move(listed.result.error());
                           return;
                       }
                       std::vector<std::string>& ids = *listed.result;
                       // Keeps the user's choice if it is still listed, else takes the first
                       // entry: "gone" with {"a", "b"} becomes "a". This must come before ids is
                       // moved from.
                       if (std::ranges::find(ids, state.model) == ids.end())
                           state.model = ids.empty() ? std::string() : ids.front();
                       state.models = std::move(ids);
                       // An empty list counts as a successful reply, but it leaves a notice and
                       // doesn't close the settings.
                       if (state.models.empty()) {
                           state.status = std::string(no_models_message());
                       } else {
                           state.settings_open = false;
                           state.status.reset();
                       }
                   },
                   [&](local_ai::ContentReady& ready) {
                       if (!ready.result) {
                           state.status = std::move(ready.result.error());
                           return;
                       }
                       // Copied before the next statement moves the content away. The copy stays
                       // even if preparing fails, so Preview can try it again with another
                       // question.
                       if (state.keep_snapshot) state.snapshot = *ready.result;
                       auto prepared =
                           local_ai::prepare_question(std::move(*ready.result), state.question);
                       if (!prepared) {
                           state.status = std::move(prepared.error());
                           return;
                       }
                       state.prepared = std::move(*prepared);
                       state.show_answer = false;
                   },
                   [&](local_ai::AnswerReady& ready) {
                       if (!ready.result) {
                           state.status = std::move(ready.result.error());
                           return;
                       }
                       state.answer = std::move(*ready.result);
                       state.show_answer = true;
                   },
               },
               message);
}

void take_worker_reply(AssistantState& state) {
    if (!state.pending) return;
    auto received = state.pending->reply.try_receive();
    // Empty means the worker may still reply, so pending stays. The other error is handled below
    // as a channel that closed without a message.
    if (!received && received.error() == local_ai::ChannelState::empty) return;
    state.pending->cancel->store(true);
    // The message has already been moved into received, so pending can go first and the state is
    // idle when the message is applied.
    state.pending.reset();
    if (!received) {
        state.status = "The local AI worker stopped unexpectedly.";
        return;
    }
    apply_worker_message(state, std::move(*received));
}

// Doesn't clear prepared, so an earlier preview survives until new content has been prepared
// successfully.
std::optional<std::uint64_t> press_preview(AssistantState& state) {
    state.answer.reset();
    state.status.reset();
    state.show_answer = false;
    if (state.scope == 0 && state.snapshot) {
        auto prepared = local_ai::prepare_question(*state.snapshot, state.question);
        if (prepared)
            state.prepared = std::move(*prepared);
        else
            state.status = std::move(prepared.error());
        return std::nullopt;
    }
    // The kept copy belongs to scope 0, so it can't serve here. keep_snapshot is cleared as well;
    // whoever gathers the content must set it again for the reply to be kept.
    state.snapshot.reset();
    state.keep_snapshot = false;
    return state.scope;
}

void press_send(AssistantState& state, local_ai::RepaintRequest repaint) {
    if (!state.prepared) return;
    local_ai::ConnectionSettings settings{
        state.model, local_ai::SecretText(token_text(state)), state.port, {}};
    // A copy, not a move, so the preview stays and can be sent again after a failure.
    local_ai::PreparedRequest request = *state.prepared;
    // Records the model this request goes to, as state.model may change before the answer arrives.
    state.sent_model = state.model;
    state.answer.reset();
    state.status.reset();
    state.show_answer = true;
    if (state.pending) return;  // the copies go, the token's wiped by its own storage
    start_assistant_worker(
        state,
        [settings = std::move(settings), request = std::move(request)](
            local_ai::WorkerSender sender, local_ai::CancelFlag cancel) mutable {
            local_ai::request_thread_main(std::move(sender), std::move(settings),
                                          std::move(request), std::move(cancel), nullptr);
        },
        std::move(repaint));
}

void press_cancel(AssistantState& state) {
    reset_assistant(state);
    state.status = "Cancelled.";
}

// Goes further than Cancel by emptying the question too; the model list, the token and the
// connection settings survive.
void press_clear(AssistantState& state) {
    reset_assistant(state);
    state.question.clear();
    state.status.reset();
}

}  // namespace ts::ui
