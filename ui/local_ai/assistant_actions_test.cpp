/*
 * Checks the assistant's actions directly on an AssistantState, without drawing a window. Some
 * tests pass hand-made messages to apply_worker_message, which keeps them free of threads and
 * timing. Others start real workers with small bodies that wait on a flag, throw, or watch for
 * cancellation, and then poll the state or let it go out of scope. Locals that a worker body
 * captures by reference must outlive that worker, which shapes the order of steps in several
 * tests.
 */
#include "ui/local_ai/assistant_actions.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <system_error>
#include <thread>

#include "ui/app/app.hpp"

namespace ts::ui {
namespace {

using local_ai::ContentReady;
using local_ai::ModelsListed;

local_ai::ContentSnapshot one_piece_snapshot(std::string text) {
    local_ai::ContentSnapshot snapshot;
    snapshot.label = "test";
    local_ai::add_text(snapshot, "Page 1", text);
    return snapshot;
}

// Waits (bounded) until the worker's message or the channel's end is taken.
void wait_for_assistant_reply(AssistantState& state) {
    // The steady clock isn't affected by changes to the system time, so the ten-second limit
    // holds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (state.pending && std::chrono::steady_clock::now() < until) {
        take_worker_reply(state);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // A failed ASSERT returns from this helper alone; the calling test carries on with its own
    // checks.
    ASSERT_FALSE(state.pending.has_value()) << "the worker never answered";
}

// Goes through default_app rather than a bare AssistantState, so it also catches an application
// setup that overrides a default.
TEST(AssistantState, NewApplicationDefaults) {
    const App app = default_app();
    const AssistantState& s = app.assistant;
    EXPECT_FALSE(s.open);
    EXPECT_FALSE(s.enabled);
    EXPECT_FALSE(s.on_device);
    EXPECT_EQ(s.port, 1234);
    EXPECT_EQ(s.question, "Summarize the main points.");
    EXPECT_TRUE(s.models.empty());
    EXPECT_TRUE(s.model.empty());
    EXPECT_TRUE(token_text(s).empty());
    EXPECT_EQ(s.scope, 0u);
    EXPECT_FALSE(s.show_answer);
    EXPECT_EQ(preview_hint(s), "Preview the content before sending.");
}

// Holds the worker back until after the reset, so its message is certain to be sent when nobody is
// listening.
TEST(AssistantState, ResetCancelsTheRequestAndKeepsTheNotice) {
    AssistantState state;
    state.status = "An earlier failure.";
    state.prepared = local_ai::PreparedRequest{};
    state.snapshot = one_piece_snapshot("kept");
    state.keep_snapshot = true;
    // The worker reads this by reference. It is declared after state and so destroyed before it,
    // which is why the test must join the worker before it returns.
    std::atomic<bool> release{false};
    start_assistant_worker(
        state,
        [&release](local_ai::WorkerSender sender, local_ai::CancelFlag) {
            while (!release.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
            sender.send(ModelsListed{local_ai::ModelList{"late-model"}});
        },
        nullptr);
    ASSERT_TRUE(state.pending.has_value());
    // Takes a share of the flag before the reset destroys pending, or there would be nothing left
    // to inspect.
    const local_ai::CancelFlag cancel = state.pending->cancel;
    reset_assistant(state);
    EXPECT_TRUE(cancel->load());
    EXPECT_FALSE(state.pending.has_value());
    EXPECT_FALSE(state.prepared.has_value());
    EXPECT_FALSE(state.snapshot.has_value());
    EXPECT_FALSE(state.keep_snapshot);
    EXPECT_EQ(state.status, "An earlier failure.");
    release = true;
    // Joining the worker first proves the late message was already sent when the models are
    // checked. Without this, an empty list might just mean the worker was slow.
    while (state.workers.running() > 0) {
        state.workers.join_finished();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Returns at once because pending is empty, so "late-model" can't get into the list.
    take_worker_reply(state);
    EXPECT_TRUE(state.models.empty()) << "a late message has no receiver";
}

// Each row gives the model chosen beforehand and the reply, then the model, settings panel and
// notice expected afterwards.
TEST(AssistantState, ModelListsChooseTheModel) {
    struct Case {
        std::string chosen;
        std::expected<local_ai::ModelList, std::string> listed;
        std::string model;
        bool settings_open;
        std::optional<std::string> status;
    };
    // The rows cover a choice still listed, one that has vanished, no choice yet, an empty list
    // and a failure. The last two differ in the model: an empty list clears "a", while a failure
    // keeps it.
    const Case cases[] = {
        {"b", local_ai::ModelList{"a", "b"}, "b", false, std::nullopt},
        {"gone", local_ai::ModelList{"a", "b"}, "a", false, std::nullopt},
        {"", local_ai::ModelList{"z"}, "z", false, std::nullopt},
        {"a", local_ai::ModelList{}, "", true, std::string(no_models_message())},
        {"a", std::unexpected(std::string("The local server could not be reached.")), "a", true,
         "The local server could not be reached."},
    };
    for (const Case& c : cases) {
        AssistantState state;
        state.model = c.chosen;
        // Every row starts with a stale list, open settings and an old notice, so an expected
        // change can't pass just because the default already matched.
        state.models = {"old"};
        state.settings_open = true;
        state.status = "before";
        apply_worker_message(state, ModelsListed{c.listed});
        EXPECT_EQ(state.model, c.model) << c.chosen;
        EXPECT_EQ(state.settings_open, c.settings_open) << c.chosen;
        EXPECT_EQ(state.status, c.status) << c.chosen;
        // A failed reply has no list to compare with, and reading one from the expected would be
        // invalid.
        if (c.listed) {
            EXPECT_EQ(state.models, *c.listed);
        }
    }
}

TEST(AssistantState, HintFollowsTheFirstConditionThatHolds) {
    struct Case {
        bool pending, prepared, enabled, on_device;
        std::string model;
        std::string_view hint;
    };
    // The first row meets every condition and must still report work in progress, which fixes the
    // priority. The later rows remove one condition at a time; "" and "unlisted" both fail because
    // the list holds just "m".
    const Case cases[] = {
        {true, true, true, true, "m", "Working locally…"},
        {false, false, true, true, "m", "Preview the content before sending."},
        {false, true, true, true, "m", "Ready to send. Only this preview will be sent."},
        {false, true, true, true, "", "Choose a model in Settings."},
        {false, true, true, true, "unlisted", "Choose a model in Settings."},
        {false, true, true, false, "m", "Connect to your model in Settings."},
        {false, true, false, true, "m", "Connect to your model in Settings."},
    };
    for (const Case& c : cases) {
        AssistantState state;
        state.models = {"m"};
        state.model = c.model;
        state.enabled = c.enabled;
        state.on_device = c.on_device;
        if (c.prepared) state.prepared = local_ai::PreparedRequest{};
        if (c.pending) {
            // No thread is needed: preview_hint checks whether pending is set and doesn't read the
            // channel. The sender goes away at the end of this block, which doesn't matter here.
            auto [sender, receiver] = local_ai::make_worker_channel();
            state.pending = local_ai::PendingRequest{std::move(receiver),
                                                     std::make_shared<std::atomic<bool>>(false)};
        }
        EXPECT_EQ(preview_hint(state), c.hint) << c.model << c.pending << c.prepared;
    }
}

// Pins the limit at its edge: 2000 bytes pass and 2001 fail, with outer white space left out of
// the count.
TEST(AssistantState, QuestionLengthCountsTrimmedBytes) {
    struct Case {
        std::string question;
        bool ok;
    };
    std::string three_byte_700;
    // 700 characters of three bytes each make 2100 bytes, so this would pass if characters were
    // counted, but it must fail.
    for (int i = 0; i < 700; ++i) three_byte_700 += "\xe2\x82\xac";  // €, 2100 bytes
    const Case cases[] = {
        {std::string(2000, 'q'), true},
        {"  \n" + std::string(2000, 'q') + "\u3000\t", true},
        {std::string(2001, 'q'), false},
        {three_byte_700, false},
        {" \n \t ", false},
        {"", false},
        {"Why?", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(question_ok(c.question), c.ok) << c.question.size() << " bytes";
}

// Walks one state through three presses, and each step relies on what the one before left behind.
TEST(AssistantState, PreviewPreparesAKeptSelectionAtOnceOrAsksForContent) {
    AssistantState state;
    state.snapshot = one_piece_snapshot("The kept words.");
    state.keep_snapshot = true;
    // A leftover answer, notice and answer view are planted so the press has something to clear.
    state.answer = local_ai::ChatAnswer{};
    state.status = "old";
    state.show_answer = true;
    EXPECT_EQ(press_preview(state), std::nullopt);
    ASSERT_TRUE(state.prepared.has_value()) << state.status.value_or("");
    EXPECT_EQ(state.prepared->excerpts.at(0).text, "The kept words.");
    EXPECT_FALSE(state.answer || state.status || state.show_answer);

    // The snapshot is still held here, so it is the scope alone that makes the press ask for
    // content.
    state.scope = 2;
    EXPECT_EQ(press_preview(state), 2u);
    EXPECT_FALSE(state.snapshot.has_value()) << "a kept selection is dropped for another scope";
    EXPECT_FALSE(state.keep_snapshot);
    state.scope = 0;
    // The result holds the value 0, which differs from nullopt: it asks the host to gather scope
    // 0, whereas nullopt means nothing is left to gather.
    EXPECT_EQ(press_preview(state), 0u) << "back on the selection, it is asked for afresh";
}

TEST(AssistantState, ContentArrivesAsAPreviewOrTheFailureKeepsTheOldOne) {
    AssistantState state;
    state.keep_snapshot = true;
    apply_worker_message(state, ContentReady{one_piece_snapshot("First words.")});
    ASSERT_TRUE(state.prepared.has_value());
    ASSERT_TRUE(state.snapshot.has_value());
    // A question of spaces alone makes the preparation fail although the content itself arrived
    // well. The preview must then still show "First words.".
    state.question = "   ";
    apply_worker_message(state, ContentReady{one_piece_snapshot("Second words.")});
    EXPECT_EQ(state.prepared->excerpts.at(0).text, "First words.");
    EXPECT_TRUE(state.status.has_value());
    // Here the gathering itself failed, so the error goes straight to status, replacing the one
    // from the blank question.
    apply_worker_message(state,
                         ContentReady{std::unexpected(std::string("Select readable text first."))});
    EXPECT_EQ(state.status, "Select readable text first.");
}

// The exception is caught on the worker thread, so the state learns of it through the channel
// closing without a message.
TEST(AssistantState, WorkerThatDiesSaysSoOnceAndLeavesTheStateIdle) {
    AssistantState state;
    start_assistant_worker(
        state,
        [](local_ai::WorkerSender, local_ai::CancelFlag) { throw std::runtime_error("broken"); },
        nullptr);
    wait_for_assistant_reply(state);
    EXPECT_EQ(state.status, "The local AI worker stopped unexpectedly.");
    // Clearing the notice shows whether a second poll would write it again. It doesn't, because
    // the first poll emptied pending.
    state.status.reset();
    take_worker_reply(state);
    EXPECT_FALSE(state.status.has_value());
}

TEST(AssistantState, ThreadThatCannotStartLeavesTheNoticeAndNothingPending) {
    AssistantState state;
    state.prepared = local_ai::PreparedRequest{};
    // Simulates a system that has run out of threads; the hook throws before the real thread is
    // created.
    state.before_thread_start = [] {
        throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
    };
    // An empty repaint request is allowed, since the worker tests it before calling.
    press_send(state, nullptr);
    EXPECT_FALSE(state.pending.has_value());
    EXPECT_EQ(state.status, kWorkerStartFailed);
    EXPECT_TRUE(state.show_answer);
    EXPECT_TRUE(state.prepared.has_value()) << "Send can be pressed again";
}

TEST(AssistantState, SendStartsOneRequestAndCancelDropsIt) {
    AssistantState state;
    state.prepared = local_ai::PreparedRequest{};
    state.model = "m";
    state.port = 1;  // nothing listens: the worker fails on its own
    press_send(state, nullptr);
    // Not a race, even if the worker fails at once: pending is cleared by calls on this thread,
    // and none has been made since the press.
    ASSERT_TRUE(state.pending.has_value());
    EXPECT_EQ(state.sent_model, "m");
    EXPECT_TRUE(state.show_answer);
    EXPECT_EQ(preview_hint(state), "Working locally…");
    press_cancel(state);
    EXPECT_FALSE(state.pending.has_value());
    EXPECT_FALSE(state.prepared.has_value());
    EXPECT_EQ(state.status, "Cancelled.");
    // Cancel keeps the question so it can be asked again; the Clear press below is what empties
    // it.
    EXPECT_EQ(state.question, "Summarize the main points.");
    press_clear(state);
    EXPECT_TRUE(state.question.empty());
    EXPECT_FALSE(state.status.has_value());
}

TEST(AssistantState, SwitchingOffWipesTheTokenAndTheModels) {
    AssistantState state;
    const std::string token = "sk-local-secret-token";
    std::copy(token.begin(), token.end(), state.api_token.bytes.begin());
    state.enabled = true;
    state.on_device = true;
    state.models = {"m"};
    state.model = "m";
    state.prepared = local_ai::PreparedRequest{};
    // Done by the test because switch_off_assistant expects its caller to have cleared this flag.
    state.enabled = false;
    switch_off_assistant(state);
    // Looks at the whole buffer, because token_text would already seem empty if just the first
    // byte were zero.
    EXPECT_TRUE(std::ranges::all_of(state.api_token.bytes, [](char c) { return c == 0; }));
    EXPECT_TRUE(state.models.empty());
    EXPECT_TRUE(state.model.empty());
    EXPECT_FALSE(state.on_device);
    EXPECT_FALSE(state.prepared.has_value());
}

// Destroying the state has to raise the flag and then wait for the thread. Joining without the
// flag would hang here, as the body loops until it is set.
TEST(AssistantState, ExitCancelsAndJoinsARunningWorker) {
    // Declared outside the inner block so that it outlives the worker that writes to it and can be
    // read after the state is gone.
    std::atomic<bool> saw_cancel{false};
    {
        AssistantState state;
        start_assistant_worker(
            state,
            [&saw_cancel](local_ai::WorkerSender, local_ai::CancelFlag cancel) {
                while (!cancel->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                saw_cancel = true;
            },
            nullptr);
        // Takes away the state's easy route to the flag, so the cancellation must come through the
        // kept worker's own share of it.
        state.pending.reset();  // as a reset would leave it, but without the cancel
    }
    EXPECT_TRUE(saw_cancel.load()) << "joined only after its flag was set";
}

}  // namespace
}  // namespace ts::ui
