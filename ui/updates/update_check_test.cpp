/*
 * Tests the update check from version parsing through the worker and its poll to the card's
 * wording, drawing and closing. The worker tests use a checker that waits at a gate, so that a
 * test decides how long a check stays running, and a helper that polls as the interface does until
 * the answer arrives. The card's wording is tested as plain data, and its drawing in a frame of a
 * test shell.
 */
#include "ui/updates/update_check.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/updates/update_card.hpp"

namespace ts::ui {
namespace {

// The cases cover what is put aside (white space, leading "v"s, suffixes), the wrong number of
// parts, empty or non-digit parts, and both sides of the 64-bit limit: 2^64 - 1 is read, 2^64 is
// refused. "+1.2.3" fails because the cut at "+" leaves an empty text.
TEST(UpdateCheck, ReadsMajorMinorPatch) {
    struct Case {
        const char* text;
        std::optional<VersionTriple> expected;
    };
    const Case cases[] = {
        {"v1.2.3-beta+7", VersionTriple{1, 2, 3}},
        {" vV2.4.0 ", VersionTriple{2, 4, 0}},
        {"18446744073709551615.0.1", VersionTriple{18446744073709551615u, 0, 1}},
        {"1.2", std::nullopt},
        {"1.2.3.4", std::nullopt},
        {"1..3", std::nullopt},
        {"1.2.x", std::nullopt},
        {"18446744073709551616.0.0", std::nullopt},  // 2^64
        {"+1.2.3", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(parse_version(c.text), c.expected) << c.text;
    EXPECT_TRUE(release_is_newer("vV2.4.0", "2.3.9"));
    EXPECT_FALSE(release_is_newer("2.3.9", "2.3.9"));
    // Compared as texts, "2.9.9" would come after "2.10.0", because '9' sorts after '1'.
    EXPECT_FALSE(release_is_newer("2.9.9", "2.10.0")) << "numbers, not texts";
    EXPECT_FALSE(release_is_newer("1.2", "0.0.1")) << "unreadable: up to date";
}

// Answers when released, counting its calls.
class GatedChecker : public UpdateChecker {
  public:
    // The function runs on the worker thread, inside check(); what it throws leaves check() as a
    // real checker's exception would.
    explicit GatedChecker(std::function<UpdateAnswer()> answer) : answer_(std::move(answer)) {}
    UpdateAnswer check() override {
        // Counted before the wait, so a call shows up even while the gate is closed.
        ++calls;
        while (!released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return answer_();
    }
    // Both members are atomic because the worker and the test thread use them at the same time.
    std::atomic<int> calls = 0;
    // Closed at first: check() loops until a test sets this, so a test that starts a worker has to
    // open the gate for an answer to come.
    std::atomic<bool> released = false;

  private:
    std::function<UpdateAnswer()> answer_;
};

// Polls until the check has finished (at most 10 s).
const UpdateAnswer* finished_answer(App& app) {
    // 10000 rounds with a sleep of 1 ms each bound the wait, so a lost answer fails the test and
    // does not hang it.
    for (int i = 0; i < 10000; ++i) {
        poll_update_check(app.updates);
        if (const auto* done = std::get_if<UpdateState::Finished>(&app.updates.state.value)) {
            // The pointer leads into the app's own state and holds only until that state is
            // replaced or the app goes away.
            return &done->answer;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Callers check for null with ASSERT_NE before they read the answer.
    return nullptr;
}

// With no checker the start returns after setting the notice, before it would open the card or
// change the state.
TEST(UpdateCheck, WithoutACheckerOnlyTheNotice) {
    App app = default_app();
    start_update_check(app.updates, app.notice, app.gui_context);
    EXPECT_EQ(app.notice.notice, "External links are disabled in Tessolan Local");
    EXPECT_FALSE(app.updates.show);
    EXPECT_TRUE(std::holds_alternative<UpdateState::Idle>(app.updates.state.value));
}

// The closed gate holds the first check in Checking, which gives the second start a running check
// to meet and the poll an answer that is not ready.
TEST(UpdateCheck, OneWorkerAtATimeAndItsAnswer) {
    App app = default_app();
    const auto checker = std::make_shared<GatedChecker>([] {
        return UpdateAnswer(ReleaseInfo{"v2.4.0", "https://example.org/r"});
    });
    app.updates.checker = checker;
    start_update_check(app.updates, app.notice, app.gui_context);
    EXPECT_TRUE(app.updates.show);
    ASSERT_TRUE(std::holds_alternative<UpdateState::Checking>(app.updates.state.value));
    // Cleared by hand, so that the next expectation can only pass if the second start sets it
    // again.
    app.updates.show = false;
    start_update_check(app.updates, app.notice, app.gui_context);
    EXPECT_TRUE(app.updates.show) << "the card opens again on the running check";
    // The gate is still closed, so this poll must return at once and leave the state alone.
    poll_update_check(app.updates);
    EXPECT_TRUE(std::holds_alternative<UpdateState::Checking>(app.updates.state.value));
    checker->released = true;
    const UpdateAnswer* answer = finished_answer(app);
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(*answer, UpdateAnswer(ReleaseInfo{"v2.4.0", "https://example.org/r"}));
    EXPECT_EQ(checker->calls, 1) << "the second start ran no worker";
}

// An error the checker returns reaches the state word for word. An exception leaves the promise
// without a value, and the poll turns that into kUpdateStopped.
TEST(UpdateCheck, ErrorsAndAStoppedWorker) {
    const std::function<UpdateAnswer()> answers[] = {
        [] { return UpdateAnswer(std::unexpected(std::string("offline"))); },
        []() -> UpdateAnswer { throw std::runtime_error("boom"); },
    };
    const std::string expected[] = {"offline", std::string(kUpdateStopped)};
    for (int i = 0; i < 2; ++i) {
        App app = default_app();
        const auto checker = std::make_shared<GatedChecker>(answers[i]);
        // Opened before the start, so that check() answers without waiting.
        checker->released = true;
        app.updates.checker = checker;
        start_update_check(app.updates, app.notice, app.gui_context);
        const UpdateAnswer* answer = finished_answer(app);
        ASSERT_NE(answer, nullptr);
        ASSERT_FALSE(answer->has_value());
        EXPECT_EQ(answer->error(), expected[i]);
    }
}

// Each case gives a state and the program's own version, and expects the exact lines, whether an
// address is offered, and a spinner only while checking.
TEST(UpdateCard, WhatTheCardSaysForEachState) {
    using Style = UpdateCardLine::Style;
    const auto finished = [](UpdateAnswer answer) {
        return UpdateState{UpdateState::Finished{std::move(answer)}};
    };
    const auto release = [](std::string version) {
        return UpdateAnswer(ReleaseInfo{std::move(version), "https://x.example/r"});
    };
    struct Case {
        UpdateState state;
        std::string own;
        std::vector<UpdateCardLine> lines;
        bool download;
    };
    // Only supplies a future for the Checking case; update_card_content looks at which state is
    // held and never reads the future.
    std::promise<UpdateAnswer> pending;
    // A plain array builds each case in place; the list constructor of a std::vector would have to
    // copy them, and a state with a std::future cannot be copied. Of the releases only "vV2.4.0"
    // against 2.3.9 is newer. The equal one, 2.9.9 against 2.10.0 and the unreadable "1.2.x" all
    // give the up-to-date line.
    Case cases[] = {
        {UpdateState{}, "2.3.9", {{"No check has run yet.", Style::Plain}}, false},
        {UpdateState{UpdateState::Checking{pending.get_future()}},
         "2.3.9",
         {{"Checking for a newer version\xE2\x80\xA6", Style::Plain}},
         false},
        {finished(std::unexpected(std::string(kUpdateStopped))),
         "2.3.9",
         {{"Couldn't check for updates: the update check stopped unexpectedly", Style::Plain},
          {"You have version 2.3.9. All releases are listed at the project's release page.",
           Style::Muted}},
         false},
        {finished(release("vV2.4.0")),
         "2.3.9",
         {{"Tessolan 2.4.0 is available.", Style::Strong},
          {"You have version 2.3.9. Download the new version from its release page.",
           Style::Muted}},
         true},
        {finished(release("2.3.9")),
         "2.3.9",
         {{"Tessolan 2.3.9 is up to date.", Style::Plain}},
         false},
        {finished(release("2.9.9")),
         "2.10.0",
         {{"Tessolan 2.10.0 is up to date.", Style::Plain}},
         false},
        {finished(release("1.2.x")),
         "1.0.0",
         {{"Tessolan 1.0.0 is up to date.", Style::Plain}},
         false},
    };
    for (const Case& c : cases) {
        const UpdateCardContent content = update_card_content(c.state, c.own);
        EXPECT_EQ(content.lines, c.lines) << c.lines.front().text;
        EXPECT_EQ(content.download.has_value(), c.download) << c.lines.front().text;
        EXPECT_EQ(content.spinner, std::holds_alternative<UpdateState::Checking>(c.state.value));
    }
}

// The two states cover both button rows: 9.0.0 against 1.0.0 draws Download and Later, the running
// check draws Close alone.
TEST(UpdateCard, DrawnCardLeavesNoAddressWithoutDownloadAndRecordsItsRectangle) {
    AppFrames frames;
    frames.start();
    const UpdateState newer{UpdateState::Finished{ReleaseInfo{"v9.0.0", "https://x.example/"}}};
    std::promise<UpdateAnswer> pending;
    const UpdateState checking{UpdateState::Checking{pending.get_future()}};
    for (const UpdateState* state : {&newer, &checking}) {
        // Fresh for each state, so an address from the first card cannot reach the second.
        std::optional<std::string> download;
        bool close = false;
        frames.shell.frame([&](ShellContext&) {
            ImGui::Begin("updates");
            show_update_card({100, 100, 100, 255}, {0, 0, 255, 255}, *state, "1.0.0", download,
                             close, "updates");
            ImGui::End();
        });
        // For the newer release the address was put in and taken out again within the one call, as
        // no button was clicked.
        EXPECT_FALSE(download) << "the button row takes the address back unless Download";
        EXPECT_FALSE(close);
        // The id is built the same way as in show_update_card, from "card" and the window id.
        const ImRect* card = memory_get<ImRect>(frames.shell.context().imgui(),
                                                memory_id("card", memory_id("updates")));
        ASSERT_NE(card, nullptr);
        // The empty item of full width makes the group at least 420 wide, and 20 on each side
        // gives 460.
        EXPECT_GE(card->GetWidth(), kUpdateCardWidth + 40) << "grown 20 points on each side";
    }
}

TEST(UpdateCard, ClosingWithAnAddressOnlyShowsThatLinksAreDisabled) {
    App app = default_app();
    app.updates.show = true;
    // Stands for the state after a click on Download, with the address still in place.
    std::optional<std::string> download = "https://x.example/";
    finish_update_card(app.updates, app.notice, download, false);
    EXPECT_TRUE(app.updates.show) << "not closed yet";
    finish_update_card(app.updates, app.notice, download, true);
    EXPECT_FALSE(app.updates.show);
    EXPECT_FALSE(download);
    EXPECT_EQ(app.notice.notice, "External links are disabled in Tessolan Local");

    app.updates.show = true;
    // Cleared so that a notice left from the first half cannot hide a wrong one here.
    app.notice.notice.reset();
    // An empty optional with a set close flag is what any way of closing other than Download
    // leaves.
    std::optional<std::string> dropped;
    finish_update_card(app.updates, app.notice, dropped, true);
    EXPECT_FALSE(app.updates.show);
    EXPECT_TRUE(!app.notice.notice) << "Later, Escape or a click outside: no notice";
}

}  // namespace
}  // namespace ts::ui
