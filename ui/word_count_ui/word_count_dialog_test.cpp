// The Word count dialog in real frames of the App: the totals of a known
// file, restarting on every change of the key, dropping the answers of
// older keys, the refusal of a file that forbids copying, and the worker
// thread cancelled and joined whenever its count is left behind.
#include "ui/word_count_ui/word_count_dialog.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/permission_queries.hpp"
#include "ui/app/app.hpp"
#include "ui/app/dialog_hub.hpp"
#include "ui/dialogs/dialog_outcomes.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/widgets/prompt_window.hpp"
#include "ui/word_count_ui/testing/word_count_pdf.hpp"

namespace ts::ui {
namespace {

// A worker standing in for the count: it waits until the test opens the
// gate or the count is cancelled, then answers `words` (or that it was
// cancelled), unless told to end without an answer.
struct Gate {
    // Guards `open`. `answer` and `words` are plain fields: a test sets them before release(),
    // whose lock makes them visible to the waiting worker.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    bool answer = true;
    std::uint64_t words = 42;
    // Atomic because the test thread reads both counters without taking the lock.
    std::atomic<int> started = 0;
    std::atomic<int> finished = 0;

    // The gate stays open, so a worker started afterwards passes straight through.
    void release() {
        std::lock_guard lock(mutex);
        open = true;
        changed.notify_all();
    }
};

// Each worker shares ownership of the gate, so it may outlast the test's own pointer.
WordCountBody gated(std::shared_ptr<Gate> gate) {
    return [gate](WordCountJob job) {
        ++gate->started;
        {
            // Held only for the wait, in a scope of its own, so the answer is sent without the
            // lock.
            std::unique_lock lock(gate->mutex);
            while (!gate->open && !job.cancel->load())
                gate->changed.wait_for(lock, std::chrono::milliseconds(2));
        }
        WordCountResult result;
        result.words = gate->words;
        // One entry of zeros for each page asked for, so tests can tell from the answer which
        // pages the job held.
        for (const std::uint64_t page : job.pages) result.pages.push_back({page, 0, 0, 0});
        // When nothing is sent, the job and its sender end with this call, and the dialog finds
        // the channel closed.
        if (gate->answer) {
            job.result.send(job.cancel->load() ? WordCountAnswer(std::unexpected("word count "
                                                                                 "cancelled"))
                                               : WordCountAnswer(result));
        }
        // Raised after the send, so a test that sees the new value knows the answer is already
        // waiting.
        ++gate->finished;
    };
}

// Drives the App frame by frame with one document open and the dialog asked for. Steps draw either
// the whole App or, with dialog_only, just the dialog's window.
struct WordCountFrames : AppFrames {
    TestFolder folder;
    std::string texts;

    void open(const std::string& path) {
        start();
        // Has the document opened before open_paths returns, which the check on the tabs below
        // relies on.
        app.synchronous_work = true;
        open_paths(area_scope(app), path);
        ASSERT_EQ(app.documents.tabs.size(), 1u);
        // No frame is drawn yet, so a test can still replace the request's body before the first
        // count starts.
        app.requests.dialog = DialogKind{Dialog::WordCount, 0};
    }
    WordCountRequest& request() { return app.word_count.request; }
    DocumentTab& tab() { return app.documents.tabs[0]; }

    // Frames until the condition holds (at most 60 s).
    template <typename Condition>
    bool frames_until(Condition done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // Tested before the first step, so a condition that already holds draws no frame.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            step();
            // Gives the worker thread time to run between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    bool counted() {
        // True for an error as well as for totals.
        return frames_until([&] { return request().result.has_value(); });
    }
    // Needs an answer to be there; value() throws when that answer is an error.
    const WordCountResult& totals() { return request().result->value(); }

    // The toolkit's log ends with any window that is not a child, so this
    // frame draws the dialog's window itself and logs inside it; the count
    // sits out the hub's own pass, which would see no dialog.
    void logged_frame() {
        shell.frame([this](ShellContext& context) {
            frame_logic(app, context);
            // Taking the kind away makes frame_ui pass without drawing the dialog; it is put back
            // below for the drawing that is logged.
            const std::optional<DialogKind> shown =
                std::exchange(app.requests.dialog, std::nullopt);
            // Kept out of the App during that pass, or the answer would be forgotten before it
            // could be logged.
            WordCountRequest held = std::move(app.word_count.request);
            frame_ui(app, context);
            app.word_count.request = std::move(held);
            app.requests.dialog = shown;
            DialogOutcome outcome = fresh_outcome(*shown);
            PromptWindow window = prompt_window(context.imgui(), "dialog");
            if (window.begin(dialog_width(shown->kind))) {
                texts = logged_text([&] { dialog_content_style(app, outcome, context); });
            }
            // Called whether or not begin() returned true.
            window.end();
        });
    }
    bool shows(std::string_view text) const { return texts.find(text) != std::string::npos; }
    // The page view chooses the current page from what it shows, so tests
    // that turn the page draw the dialog's window alone.
    bool dialog_only = false;
    void step() {
        if (!dialog_only) return frame();
        shell.frame([this](ShellContext& context) { show_dialog_window(app, context, true); });
    }
    // Leaves dialog_only on for the rest of the test, so later steps cannot move the page back.
    // The one step lets the dialog build its key from the new page.
    void show_page(std::uint64_t page) {
        dialog_only = true;
        tab().view.current_page = page;
        step();
    }
};

TEST(WordCountDialog, TheKnownFileCountsWithAndWithoutTheTaggedTable) {
    WordCountFrames frames;
    frames.open(testing::write_file(frames.folder.path() / "known.pdf", [] {
        const auto bytes = testing::known_words_pdf();
        return std::string(bytes.begin(), bytes.end());
    }()));
    ASSERT_TRUE(frames.counted());
    // 6 + 5 = 11 words, and below 30 + 24 = 54 characters; the logged grid must show the same two
    // numbers.
    EXPECT_EQ(frames.totals().words, testing::kPageOne.words + testing::kPageTwo.words);
    EXPECT_EQ(frames.totals().characters,
              testing::kPageOne.characters + testing::kPageTwo.characters);
    // The page without text still counts as a page.
    EXPECT_EQ(frames.totals().pages.size(), 3u);
    frames.logged_frame();
    for (const char* text : {"Words", "Characters without spaces", "Pages counted", "11", "54"})
        EXPECT_TRUE(frames.shows(text)) << text << " in " << frames.texts;
    EXPECT_EQ(frames.totals().empty_pages, 1u) << "the note about recognition shows";

    // Set directly, in place of a click on the checkbox.
    frames.app.word_count.options.exclude_tables = true;
    frames.frame();
    // Certain after a single frame: the poll comes before the start, so the new worker's answer
    // can be picked up in the next frame at the earliest.
    EXPECT_FALSE(frames.request().result) << "a new key forgets the old answer";
    ASSERT_TRUE(frames.counted());
    // 6 + 2 = 8: only the tagged paragraph of page two is left.
    EXPECT_EQ(frames.totals().words, testing::kPageOne.words + testing::kPageTwoWithoutTable.words);

    frames.app.word_count.options.current_page_only = true;
    // Index 1 is the second page. The tables are still excluded, so its 2 words remain.
    frames.show_page(1);
    ASSERT_TRUE(frames.counted());
    EXPECT_EQ(frames.totals().words, testing::kPageTwoWithoutTable.words);
    EXPECT_EQ(frames.totals().pages.size(), 1u);
}

TEST(WordCountDialog, PagesWithoutTextCountZeroAndAskForRecognition) {
    WordCountFrames frames;
    frames.open(testing::write_pdf(frames.folder.path() / "scan.pdf", 2));
    ASSERT_TRUE(frames.counted());
    EXPECT_EQ(frames.totals().words, 0u);
    EXPECT_EQ(frames.totals().empty_pages, 2u);
}

// Each test begins with a gated count already started on a document of three pages, and decides
// itself when that count may end.
class SlowCount : public ::testing::Test {
  protected:
    void SetUp() override {
        frames.open(testing::write_pdf(frames.folder.path() / "three.pdf", 3));
        // Must come before the first frame, which starts the count with whatever body is set.
        frames.request().body = gated(gate);
        frames.frame();
        ASSERT_TRUE(frames.request().worker);
    }
    void TearDown() override { gate->release(); }
    // Points into the request and goes stale when a step replaces the worker, so fetch it again
    // after each step.
    RunningWordCount* worker() { return frames.request().worker.get(); }

    // Declared before the frames and so destroyed after them.
    std::shared_ptr<Gate> gate = std::make_shared<Gate>();
    WordCountFrames frames;
};

TEST_F(SlowCount, AChangedOptionCancelsTheCountAndStartsAnotherOnceItEnded) {
    ASSERT_TRUE(frames.frames_until([&] { return gate->started == 1; }));
    frames.app.word_count.options.exclude_tables = true;
    frames.frame();
    // The second start shows that the first worker has ended, since the dialog fills its slot only
    // when it is empty.
    ASSERT_TRUE(frames.frames_until([&] { return gate->started == 2; }));
    EXPECT_TRUE(worker()->key.exclude_tables);
    EXPECT_EQ(worker()->progress->load(), 0u) << "the progress starts again";
    EXPECT_FALSE(frames.request().result) << "the cancelled count's answer is dropped";
    // The second worker is still waiting at the gate, so it reads the new number once released.
    gate->words = 7;
    gate->release();
    ASSERT_TRUE(frames.counted());
    EXPECT_EQ(frames.totals().words, 7u);
    EXPECT_EQ(gate->started, 2);
    // Holds without waiting: the poll that stores the answer joins the thread in the same call.
    EXPECT_EQ(gate->finished, 2) << "both threads were joined";
}

TEST_F(SlowCount, TurningThePageRestartsOnlyACountOfTheCurrentPage) {
    // A key for the whole document has no page in it, so it must come through the page turn
    // unchanged.
    const std::optional<WordCountKey> whole = frames.request().last_key;
    frames.show_page(2);
    frames.step();
    EXPECT_EQ(frames.request().last_key, whole) << "the whole document does not follow the page";
    EXPECT_FALSE(worker()->cancel->load());

    frames.app.word_count.options.current_page_only = true;
    frames.step();
    ASSERT_TRUE(frames.frames_until([&] { return worker() && worker()->key.page == 2u; }));
    frames.show_page(0);
    // The key follows in the very frame that turns the page, while the worker for page 2 may still
    // be ending.
    EXPECT_EQ(frames.request().last_key->page, 0u);
    ASSERT_TRUE(frames.frames_until([&] { return worker() && worker()->key.page == 0u; }));
    gate->release();
    ASSERT_TRUE(frames.counted());
    EXPECT_EQ(frames.totals().pages.size(), 1u);
    EXPECT_EQ(frames.totals().pages[0].page_index, 0u);
}

TEST_F(SlowCount, ReopeningAfterClosingMidCountCountsAgain) {
    // Stands for closing the dialog; the next frame finds none open and forgets the count.
    frames.app.requests.dialog.reset();
    frames.frame();
    // The worker is cancelled but keeps its slot, as nothing polls it while the dialog is closed.
    ASSERT_TRUE(worker());
    EXPECT_TRUE(worker()->cancel->load()) << "closing cancels the count";
    EXPECT_FALSE(frames.request().last_key);
    ASSERT_TRUE(frames.frames_until([&] { return gate->finished == 1; }));
    frames.app.requests.dialog = DialogKind{Dialog::WordCount, 0};
    ASSERT_TRUE(frames.frames_until([&] { return gate->started == 2; }));
    // The old answer was still waiting in the channel when the dialog came back, and the poll
    // dropped it because its worker had been cancelled.
    EXPECT_FALSE(frames.request().result) << "never the cancelled count's answer";
    EXPECT_EQ(worker()->progress->load(), 0u) << "the progress of the new count";
    gate->release();
    ASSERT_TRUE(frames.counted());
    EXPECT_EQ(frames.totals().words, 42u);
}

TEST_F(SlowCount, AWorkerEndingWithoutAnAnswerIsReported) {
    // Set before the gate opens, as the worker reads it right after passing.
    gate->answer = false;
    gate->release();
    ASSERT_TRUE(frames.counted());
    EXPECT_EQ(frames.request().result->error(), kWordCountStopped);
}

// A catalogue of one entry. Its source text has to equal kWordCountStopped exactly, or the lookup
// would not find the translation.
const Language kGerman{"de",
                       "Deutsch",
                       "\tWord counting stopped unexpectedly.\tDie Wortz\u00e4hlung brach ab.\n",
                       plural_one_other,
                       false,
                       {},
                       {}};

TEST_F(SlowCount, AWorkerEndingWithoutAnAnswerIsReportedInTheInterfaceLanguage) {
    // The dialog's window alone: the App's frame would set its own language.
    frames.dialog_only = true;
    // Set before the gate opens, because the text is translated at the moment the poll finds the
    // channel closed.
    set_current_language(kGerman);
    gate->answer = false;
    gate->release();
    const bool counted = frames.counted();
    // The language is shared by the whole program, so it is put back before an assertion can leave
    // the test early.
    set_current_language(LANGUAGES[0]);
    ASSERT_TRUE(counted);
    // Still German after the switch back: the answer holds the translated text, not the key.
    EXPECT_EQ(frames.request().result->error(), "Die Wortz\u00e4hlung brach ab.");
}

// The window shell draws a frame on input or when asked to: the frames the
// program asks for after the worker's answer must bring the card to the size
// of the totals and their Close button, as later frames leave it.
TEST_F(SlowCount, TheAnswerIsLaidOutInTheFramesItAsksForWithoutInput) {
    frames.dialog_only = true;
    // Lets the window settle at its size for the spinner, so the height noted below is a steady
    // one.
    for (int i = 0; i < 5; ++i) frames.step();
    // The window is looked up outside a frame, where ImGui needs its current context set by hand.
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    const auto height = [] { return ImGui::FindWindowByName("dialog")->Size.y; };
    const float counting = height();
    gate->release();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Waits without drawing, so that the step below is the first frame to see the answer.
    while (gate->finished == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(gate->finished, 1);
    frames.step();  // the frame the worker's answer asked for
    ASSERT_TRUE(frames.request().result);
    // Draws on only while the last frame asked for another. An unchanged number of requests means
    // a real window would stop here; the bound of 20 ends a run that never settles.
    for (int asked = 0; asked < 20; ++asked) {
        const std::uint64_t before = frames.shell.context().repaint_requests();
        frames.step();
        if (frames.shell.context().repaint_requests() == before) break;
    }
    const float shown = height();
    // Extra frames that nobody asked for; the height must not move any more.
    for (int i = 0; i < 5; ++i) frames.step();
    EXPECT_GT(height(), counting) << "the totals need more room than the spinner";
    EXPECT_EQ(shown, height()) << "laid out before any input";
}

TEST(WordCountDialog, DroppingTheAppCancelsAndJoinsTheRunningCount) {
    // Lives outside the inner scope, so its counters can be read after the App is gone.
    const auto gate = std::make_shared<Gate>();
    {
        WordCountFrames frames;
        frames.open(testing::write_pdf(frames.folder.path() / "one.pdf"));
        frames.request().body = gated(gate);
        frames.frame();
        ASSERT_TRUE(frames.frames_until([&] { return gate->started == 1; }));
    }
    // The gate was never opened, so only cancelling can have ended the worker, and reading this
    // without a wait requires that the thread was joined.
    EXPECT_EQ(gate->finished, 1) << "the worker ended before the App was gone";
}

TEST(WordCountDialog, AFileThatForbidsCopyingIsRefusedWithoutAThread) {
    WordCountFrames frames;
    // The empty password lets the file open without asking, while its permissions forbid
    // extracting text.
    frames.open(testing::write_protected_pdf(frames.folder.path() / "locked.pdf", "", "owner",
                                             "--extract=n"));
    const auto gate = std::make_shared<Gate>();
    frames.request().body = gated(gate);
    frames.frame();
    frames.frame();
    EXPECT_FALSE(frames.request().worker);
    EXPECT_FALSE(frames.request().result);
    // No wait is needed, since without a worker there is no thread that could raise it later.
    EXPECT_EQ(gate->started, 0);
    const engine::Session* session =
        engine::find_session(frames.app.documents.engine, frames.tab().document_id);
    EXPECT_EQ(engine::check_copy_permission(*session).error().message(),
              "the document's security settings don't allow copying text and images; open it "
              "with the owner password to make this change")
        << "the text the dialog shows";
    EXPECT_TRUE(frames.app.requests.dialog) << "the refusal stays until closed";
}

TEST(WordCountDialog, WithoutADocumentItClosesInTheFrameItOpens) {
    // Plain frames with no document opened, so the dialog finds no session and asks to be closed.
    AppFrames frames;
    frames.start();
    frames.app.requests.dialog = DialogKind{Dialog::WordCount, 0};
    frames.frame();
    EXPECT_FALSE(frames.app.requests.dialog);
    EXPECT_FALSE(frames.app.word_count.request.worker);
}

}  // namespace
}  // namespace ts::ui
