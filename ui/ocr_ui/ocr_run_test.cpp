/*
 * Takes the page run through a whole App, with a fake recognizer in place of the models. The fake
 * waits at a gate, so a test can start a run, change the document or start a signing while the
 * worker is held, and then let it go. OcrApp polls as the frames do, and the tests compare the
 * notice, the undo steps and the pages asked for. Where the text itself matters, the document is
 * saved and read back with pdftotext. The last test uses the real recognizer and is skipped
 * without its models.
 */
#include "ui/ocr_ui/ocr_run.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/scanned_pages.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using namespace std::chrono_literals;

// Holds the fake recognizer until the test lets it go, and records the
// pages it was asked for.
struct OcrGate {
    // Guards `open` and `pages`, which the worker and the test thread both use.
    std::mutex mutex;
    std::condition_variable changed;
    bool open = false;
    std::vector<std::uint64_t> pages;

    void wait() {
        std::unique_lock lock(mutex);
        // Waits on the flag and not on the signal alone, so a release that came before the wait is
        // not missed.
        changed.wait(lock, [this] { return open; });
    }
    void release() {
        {
            const std::lock_guard lock(mutex);
            // Nothing sets this back, so a second release does no harm and later loads pass
            // straight through.
            open = true;
        }
        changed.notify_all();
    }
    std::vector<std::uint64_t> seen() {
        // Hands out a copy made under the lock, as the worker may still be adding pages.
        const std::lock_guard lock(mutex);
        return pages;
    }
};

// One word, "p{n}", on every page it recognizes; a page with text is
// skipped as the real step skips it.
OcrStepLoader fake_recognizer(const std::shared_ptr<OcrGate>& gate) {
    return [gate]() -> std::expected<OcrPageStep, std::string> {
        // The hold is in the loading, before the worker's first report, so while the gate is
        // closed the progress stays at the first page.
        gate->wait();
        return [gate](const engine::OcrPlan& plan, std::uint64_t page,
                      render::PageRenderer& renderer) {
            {
                const std::lock_guard lock(gate->mutex);
                // Noted before the check for text, so skipped pages are in the list as well.
                gate->pages.push_back(page);
            }
            engine::PageOcrResult result;
            result.page = page;
            // The page as it was planned goes with the words, so they can be matched to that page
            // after others were deleted.
            result.planned = plan.pages[page];
            if (plan.options.skip_pages_with_text &&
                !engine::existing_text_boxes(renderer, page).empty()) {
                // An error with no words: the page counts among those that already had text.
                result.error = "the page already contains text";
                return result;
            }
            result.words.push_back({"p" + std::to_string(page + 1), 20, 40, 40, 0, 0, 12});
            return result;
        };
    };
}

// An App with one document in one tab and the fake recognizer behind a closed gate. Members are
// destroyed in reverse order, so `release` has to stay declared after `app`; otherwise the App
// would go while its worker still waits at the gate.
struct OcrApp {
    App app = default_app();
    std::shared_ptr<OcrGate> gate = std::make_shared<OcrGate>();
    // Goes first, so a failed test never leaves the worker waiting.
    struct Release {
        std::shared_ptr<OcrGate> gate;
        ~Release() { gate->release(); }
    } release{gate};

    explicit OcrApp(const std::vector<std::uint8_t>& pdf) {
        const engine::DocumentId id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(pdf));
        const engine::Session* session = engine::find_session(app.documents.engine, id);
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session), app.documents.default_view));
        app.documents.active_tab = 0;
        // A run copies the load step when it starts, so a test that wants another one sets it
        // before starting.
        app.recognition.runs.load_step = fake_recognizer(gate);
    }
    engine::Session& session() {
        // Looked up anew on each call by the tab's document id, so no pointer is kept across
        // edits.
        return *session_of(app.documents, app.documents.tabs[0].document_id);
    }
    std::string notice() const { return app.notice.notice.value_or(""); }
    // Lets the recognizer go, and waits until the worker's result is in
    // (without taking it, as a poll would).
    bool result_in() {
        gate->release();
        // Needs a page run that has started. The shared state is held by a copy of its own, and
        // looking at it leaves the result for the next poll.
        const auto shared = app.recognition.runs.page_run->worker.shared;
        const auto has_result = [&] {
            const std::lock_guard lock(shared->control.mutex);
            return shared->result.has_value();
        };
        // The limit turns a stuck worker into a failed test instead of an endless wait.
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        while (!has_result() && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(2ms);
        return has_result();
    }
    // Polls as the frames do until the page run has ended.
    bool finish() {
        gate->release();
        const auto deadline = std::chrono::steady_clock::now() + 60s;
        // The poll that takes the result resets page_run, which ends the loop. If the time runs
        // out first, the function returns false.
        while (app.recognition.runs.page_run && std::chrono::steady_clock::now() < deadline) {
            poll_text_recognition(ocr_scope(app));
            std::this_thread::sleep_for(2ms);
        }
        return !app.recognition.runs.page_run;
    }
    // The text pdftotext reads on one page (1-based) of the saved document.
    std::string saved_page_text(int page) {
        TestFolder folder;
        const auto saved = engine::save_rewritten(app.documents.engine, session().id);
        EXPECT_TRUE(saved);
        if (!saved) return {};
        const auto path = folder.path() / "saved.pdf";
        // The temporary stream closes at the end of this statement, so the file is complete before
        // pdftotext opens it.
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>((*saved)->data()),
                   static_cast<std::streamsize>((*saved)->size()));
        const std::string n = std::to_string(page);
        // -f and -l name the same page, so just that one is read, and the final dash sends its
        // text to the output instead of a file.
        return testing::command_output("pdftotext -q -f " + n + " -l " + n + " '" + path.string() +
                                       "' -");
    }
};

TEST(TextRecognition, RecognizesTheChosenPagesInOrderAndCountsThem) {
    // `from` and `to` are 1-based as in the dialog, while `current` and `recognized` are 0-based:
    // current page 6 is page 7 to the user. A range of 9 to 400 in ten pages leaves 8 and 9.
    const struct {
        const char* name;
        bool pages_have_text;
        OcrPageChoice choice;
        std::uint64_t from, to;
        std::uint64_t current;
        const char* progress;
        std::vector<std::uint64_t> recognized;
        const char* message;
    } cases[] = {
        {"current page 7",
         false,
         OcrPageChoice::CurrentPage,
         1,
         1,
         6,
         "Recognizing text… page 1 of 1",
         {6},
         "Recognized 1 word on 1 page"},
        {"from 3 to 5",
         false,
         OcrPageChoice::Range,
         3,
         5,
         0,
         "Recognizing text… page 1 of 3",
         {2, 3, 4},
         "Recognized 3 words on 3 pages"},
        {"a range past the end",
         false,
         OcrPageChoice::Range,
         9,
         400,
         0,
         "Recognizing text… page 1 of 2",
         {8, 9},
         "Recognized 2 words on 2 pages"},
        {"every page has text",
         true,
         OcrPageChoice::AllPages,
         1,
         1,
         0,
         "Recognizing text… page 1 of 10",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9},
         "Recognized 0 words on 0 pages; 10 pages already had text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        OcrApp f(c.pages_have_text ? engine::testing::text_pages(10) : testing::pdf_bytes(10));
        f.app.recognition.options.ocr_page_choice = c.choice;
        f.app.recognition.options.ocr_from = c.from;
        f.app.recognition.options.ocr_to = c.to;
        f.app.documents.tabs[0].view.current_page = c.current;
        const std::size_t steps = f.session().undo.size();
        start_text_recognition(ocr_scope(f.app));
        // The gate is still closed, so this is the notice of the poll inside the start, with the
        // total taken from the plan.
        EXPECT_EQ(f.notice(), c.progress);
        ASSERT_TRUE(f.finish());
        EXPECT_EQ(f.gate->seen(), c.recognized);
        EXPECT_EQ(f.notice(), c.message);
        // The words of a whole run make one undo step, and a run that adds no words makes none.
        EXPECT_EQ(f.session().undo.size(), steps + (c.pages_have_text ? 0 : 1));
    }
}

TEST(TextRecognition, ASecondStartWaitsForTheRunningOne) {
    OcrApp f(testing::pdf_bytes(2));
    start_text_recognition(ocr_scope(f.app));
    ASSERT_TRUE(f.app.recognition.runs.page_run);
    start_text_recognition(ocr_scope(f.app));
    EXPECT_EQ(f.notice(), "Text recognition is already running");
    // The refused start replaced the notice but not the run, which still ends with its own counts.
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(f.notice(), "Recognized 2 words on 2 pages");
}

TEST(TextRecognition, WordsWaitWhileASignedCopyIsMadeAndLandOnItAfter) {
    OcrApp f(testing::pdf_bytes(2));
    const engine::DocumentId id = f.session().id;
    start_text_recognition(ocr_scope(f.app));
    ASSERT_TRUE(f.app.recognition.runs.page_run);
    // Stands in for a signing in progress: the poll sees that the document is about to be
    // replaced.
    f.app.sign.signing.emplace();
    f.app.sign.signing->document = id;
    // The worker's result is in; the polls leave it waiting.
    ASSERT_TRUE(f.result_in());
    const std::size_t steps = f.session().undo.size();
    poll_text_recognition(ocr_scope(f.app));
    EXPECT_TRUE(f.app.recognition.runs.page_run) << "the words wait for the signed copy";
    EXPECT_EQ(f.session().undo.size(), steps);
    // The signing ended: the words land.
    f.app.sign.signing.reset();
    // The result was left with the worker by the earlier poll, so this one can still take it.
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(f.notice(), "Recognized 2 words on 2 pages");
    EXPECT_EQ(f.session().undo.size(), steps + 1);
}

TEST(TextRecognition, WordsWaitWhileAnEditOfTheDocumentRunsAndLandOnWhatItLeaves) {
    OcrApp f(testing::pdf_bytes(3));
    start_text_recognition(ocr_scope(f.app));
    ASSERT_TRUE(f.app.recognition.runs.page_run);
    // Has to exist before the edit is made, so that the edit stays running until held.finish().
    testing::HeldEdits held(f.app);
    ASSERT_TRUE(apply_edit(edit_scope(f.app), engine::edits::DeletePages{{0}}));
    ASSERT_TRUE(held.running());
    ASSERT_TRUE(f.result_in());
    poll_text_recognition(ocr_scope(f.app));
    EXPECT_TRUE(f.app.recognition.runs.page_run) << "the words wait for the edit";
    // Neither the held deletion nor the words have reached the document yet.
    EXPECT_TRUE(f.session().undo.empty());
    held.finish();
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(f.notice(),
              "Recognized 2 words on 2 pages; 1 page changed meanwhile and got no words");
    // The deletion lands first and the words after it, which makes two steps with the recognition
    // on top.
    ASSERT_EQ(f.session().undo.size(), 2u);
    EXPECT_EQ(f.session().undo.back().label.text, "Recognize text");
}

// Unlike the test before, the deletion is complete before any words come. The plan held pages 0, 1
// and 2 with the words p1, p2 and p3. Once page 0 is gone, p1 has no page to go to, p2 belongs on
// the first page and p3 on the second.
TEST(TextRecognition, WordsLandOnTheirPageAfterAnEarlierPageIsDeleted) {
    OcrApp f(testing::pdf_bytes(3));
    start_text_recognition(ocr_scope(f.app));
    ASSERT_TRUE(apply_edit(edit_scope(f.app), engine::edits::DeletePages{{0}}));
    // Waits for the deletion to land, so the page count below is the new one.
    settle_running_edit(edit_scope(f.app));
    ASSERT_EQ(session_pages(f.session()).size(), 2u);
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(f.notice(),
              "Recognized 2 words on 2 pages; 1 page changed meanwhile and got no words");
    EXPECT_EQ(f.session().undo.back().label.text, "Recognize text");
    // Planned page 3 is now the second.
    EXPECT_NE(f.saved_page_text(2).find("p3"), std::string::npos);
    EXPECT_NE(f.saved_page_text(1).find("p2"), std::string::npos);
    EXPECT_EQ(f.saved_page_text(1).find("p1"), std::string::npos);
}

TEST(TextRecognition, AFailedModelLoadEndsTheRunWithItsText) {
    OcrApp f(testing::pdf_bytes(2));
    // This loader doesn't wait at the gate, so the run may already be over when the start returns.
    // finish() copes with both, and the notice is the same.
    f.app.recognition.runs.load_step = []() -> std::expected<OcrPageStep, std::string> {
        return std::unexpected(std::string("the text recognition models are not installed"));
    };
    start_text_recognition(ocr_scope(f.app));
    ASSERT_TRUE(f.finish());
    EXPECT_EQ(f.notice(), "the text recognition models are not installed");
}

TEST(TextRecognition, ADocumentThatCantBeEditedSaysWhyAndStartsNothing) {
    OcrApp f(testing::pdf_bytes(1));
    // Takes away the editable document but keeps the session, so the start gets past the lookup
    // and stops at the reason.
    f.session().document.reset();
    f.session().edit_error = "the document is damaged";
    start_text_recognition(ocr_scope(f.app));
    EXPECT_FALSE(f.app.recognition.runs.page_run);
    EXPECT_EQ(f.notice(), "the document is damaged");
}

TEST(TextRecognition, TesseractMakesAScanSearchableInOneUndoStep) {
    // The models may not be installed on the machine that runs the tests, so the test is skipped
    // there instead of failing.
    if (!ocr::ocr_models_available()) GTEST_SKIP() << "no recognition models";
    TestFolder folder;
    OcrApp f(testing::scanned_text_pdf(folder));
    f.app.recognition.runs.load_step = load_recognition_step;
    // The scan has no text of its own, so what is found later must come from the recognition.
    ASSERT_TRUE(f.saved_page_text(1).find("Delivered") == std::string::npos);
    start_text_recognition(ocr_scope(f.app));
    ASSERT_TRUE(f.finish());
    EXPECT_TRUE(f.notice().starts_with("Recognized ")) << f.notice();
    EXPECT_TRUE(f.notice().ends_with(" on 1 page")) << f.notice();
    const std::string text = f.saved_page_text(1);
    for (const std::string& word : testing::kScannedWords)
        EXPECT_NE(text.find(word), std::string::npos) << word << " in " << text;
    ASSERT_EQ(f.session().undo.back().label.text, "Recognize text");
    // One undo takes all the words away again, which shows that they were added as a single step.
    ASSERT_TRUE(engine::undo_edit(f.app.documents.engine, f.session().id));
    EXPECT_EQ(f.saved_page_text(1).find("Delivered"), std::string::npos);
}

}  // namespace
}  // namespace ts::ui
