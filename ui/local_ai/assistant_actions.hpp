#pragma once
// What the assistant's controls do to its record, apart from drawing them:
// the reset, the switch-off that wipes the token, the conditions the window
// shows, starting a worker, taking its one message, and the Preview, Send,
// Cancel and Clear buttons.
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "local_ai/request_worker.hpp"
#include "ui/local_ai/assistant_state.hpp"

namespace ts::ui {

inline constexpr std::string_view kWorkerStartFailed = "Could not start the local AI worker.";

// Ends the conversation: the preview, the answer, the kept selection and the
// request in flight (cancelled); everything else stays.
void reset_assistant(AssistantState& state);

// The button that opens and closes the window; closing also resets.
void toggle_local_ai_window(AssistantState& state, std::string_view label);

std::string_view no_models_message();

std::string_view token_text(const AssistantState& state);
// Every byte of the token's storage set to zero.
void wipe_token(AssistantState& state);
// Unticking "Enable local AI for this session".
void switch_off_assistant(AssistantState& state);

bool model_ready(const AssistantState& state);
// 1 to 2000 bytes once Unicode white space is trimmed from both ends.
bool question_ok(std::string_view question);
std::string_view preview_hint(const AssistantState& state);

using AssistantWorkerBody =
    std::move_only_function<void(local_ai::WorkerSender, local_ai::CancelFlag)>;

// Starts the body on a thread of its own with a new channel and cancel flag,
// stored in `pending` at once; only while nothing is pending. A thread that
// cannot start leaves the notice and nothing pending.
void start_assistant_worker(AssistantState& state, AssistantWorkerBody body,
                            local_ai::RepaintRequest repaint);

// "List local models".
void start_model_list(AssistantState& state, local_ai::RepaintRequest repaint);

// Takes the pending request's message if it has come (or its channel closed
// without one) and applies it; otherwise changes nothing.
void take_worker_reply(AssistantState& state);
void apply_worker_message(AssistantState& state, local_ai::WorkerMessage message);

// Preview: the scope whose content the host must gather, or none when the
// kept selection was prepared at once.
std::optional<std::uint64_t> press_preview(AssistantState& state);
void press_send(AssistantState& state, local_ai::RepaintRequest repaint);
void press_cancel(AssistantState& state);
void press_clear(AssistantState& state);

}  // namespace ts::ui
