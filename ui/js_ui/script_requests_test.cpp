/*
 * Checks the two JavaScript entry points, which answer that scripts are off, and then form field
 * detection from the command to its notice. Detection works on pages that boxed_page builds in
 * memory and open_boxed_page puts in the active tab, so the number of fields to expect is known.
 * With default_app alone the results are read right after the command. With AppFrames the edit
 * runs on a worker, so those tests hold it at a known point, look at the state, let it go and run
 * frames until it has landed.
 */
#include "ui/js_ui/script_requests.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <latch>
#include <optional>
#include <thread>

#include "cos/testing/pdf_builder.hpp"
#include "engine/edit_history.hpp"
#include "engine/field_detection_job.hpp"
#include "engine/open_session.hpp"
#include "ui/app/app.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/js_ui/testing/two_document_app.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/held_edits.hpp"
#include "ui/testing/sample_pdf_files.hpp"

namespace ts::ui {
namespace {

using testing::TwoDocumentApp;

// Input of spaces only leaves the console empty, without even an echo. " 1+1 " gives two lines,
// the trimmed echo and the answer, while the input field keeps its spaces.
TEST(ScriptConsole, EchoesTheTrimmedInputAndAnswersScriptsAreOff) {
    for (const auto& [input, expected] :
         {std::pair<std::string, std::vector<std::string>>{"   ", {}},
          {" 1+1 ",
           {"> 1+1", "Error: JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)"}}}) {
        TwoDocumentApp s;
        s.app.dialogs.console_input = input;
        run_js_console_input(s.app.documents, s.app.dialogs.console_input,
                             s.app.dialogs.console_log);
        EXPECT_EQ(s.app.dialogs.console_log, expected) << '"' << input << '"';
        EXPECT_EQ(s.app.dialogs.console_input, input) << "the input stays";
    }
    // Without an active tab the call returns before it looks at the input, so "1" is not echoed
    // either.
    App without_tabs = default_app();
    without_tabs.dialogs.console_input = "1";
    run_js_console_input(without_tabs.documents, without_tabs.dialogs.console_input,
                         without_tabs.dialogs.console_log);
    EXPECT_TRUE(without_tabs.dialogs.console_log.empty());
}

// The action first commits any pending text edit and gives up if that fails. Nothing is pending
// here, so the field's name reaches the notice.
TEST(ScriptConsole, AFieldActionAnswersScriptsAreOff) {
    TwoDocumentApp s;
    run_field_script_action(edit_scope(s.app), s.a, "total");
    EXPECT_EQ(s.app.notice.notice,
              "total: JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)");
}

// A page of 200 by 100 drawing `boxes` empty 120 by 20 boxes, one above
// the other, and no text.
std::string boxed_page(int boxes) {
    std::string content;
    // Boxes start at heights 8, 38 and 68, each 20 high with a gap of 10. The third ends at 88,
    // inside the page's 100; a fourth would run from 98 to 118 and stick out, so three is the most
    // this page can hold whole.
    for (int i = 0; i < boxes; ++i) content += fmt::format("20 {} 120 20 re S\n", 8 + 30 * i);
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 100] /Contents 4 0 R >>");
    pdf.stream(4, "", content);
    // The table comes after the objects because it lists where they lie, and its own position goes
    // into startxref, where a reader begins. /Size 5 counts the objects 0 to 4.
    const std::uint64_t xref = pdf.table(pdf.all_objects(), "/Size 5 /Root 1 0 R");
    pdf.startxref(xref);
    return pdf.str();
}

// The boxed page opened in a tab of `app`, made the active one.
std::optional<engine::DocumentId> open_boxed_page(App& app, int boxes) {
    const std::string bytes = boxed_page(boxes);
    auto session = engine::open_session_for_engine(
        app.documents.engine, "boxes.pdf", std::nullopt,
        cos::share_bytes(cos::Bytes(bytes.begin(), bytes.end())), std::nullopt);
    if (!session) return std::nullopt;
    // The session moves into the tab. The last argument makes that tab the active one, which
    // detect_form_fields_command relies on: it takes its document from the active tab and does
    // nothing without one.
    auto id =
        add_document_tab(area_scope(app), "boxes.pdf", std::nullopt, 0, std::move(*session), true);
    if (!id) return std::nullopt;
    return *id;
}

TEST(FormDetection, NoticesForFoundAndMissingFields) {
    struct Case {
        int boxes;
        std::vector<std::string> fields;
        const char* notice;
    };
    const Case cases[] = {
        {1, {"Text1"}, "Detected 1 form field"},
        {3, {"Text1", "Text 2", "Text 3"}, "Detected 3 form fields"},
        {0, {}, "No form fields were detected"},
    };
    for (const Case& c : cases) {
        App app = default_app();
        const auto id = open_boxed_page(app, c.boxes);
        ASSERT_TRUE(id) << c.notice;
        // No frame runs between the command and the checks, so in this app the edit has to be
        // finished when the call returns.
        detect_form_fields_command(edit_scope(app));
        EXPECT_EQ(app.notice.notice, c.notice);
        std::vector<std::string> names;
        for (const forms::FormField& field :
             *engine::find_session(app.documents.engine, *id)->form_fields) {
            names.push_back(field.name);
        }
        EXPECT_EQ(names, c.fields) << c.notice;
    }
    // A session without a document behind it can't take new fields; the
    // engine's text alone tells why.
    TwoDocumentApp s;
    // The same edit is prepared directly to get the engine's own error, and the command's notice
    // is compared with its text. The check therefore holds no copy of the wording.
    const auto refused = engine::prepare_edit(
        s.app.documents.engine, s.a,
        engine::detect_form_fields_edit(*engine::find_session(s.app.documents.engine, s.a), {}));
    ASSERT_FALSE(refused);
    detect_form_fields_command(edit_scope(s.app));
    EXPECT_EQ(s.app.notice.notice, engine::engine_error_text(refused.error()));
}

// Detection runs on the edit worker: the frames go on while it runs, its
// progress box shows, Escape cancels it with the document as it was; let
// run, it creates the fields as one step and tells how many.
TEST(FormDetection, RunsOffTheFramesAndCancelLeavesTheDocument) {
    using namespace std::chrono_literals;
    AppFrames frames;
    const auto id = open_boxed_page(frames.app, 3);
    ASSERT_TRUE(id);
    frames.start();
    frames.app.editing.edit_frame_wait = 10ms;
    // The latch tells the test that the worker has reached the hook; the promise tells the worker
    // to go on. The promise is declared after the frames and so is destroyed before them: if an
    // assertion leaves the test early, the abandoned promise makes the shared future ready and the
    // worker is not left waiting.
    std::latch held{1};
    std::promise<void> release;
    const std::shared_future<void> released = release.get_future().share();
    // Held on its worker; run on the frames' own thread it would freeze them,
    // so there it is only noted.
    const std::thread::id frames_thread = std::this_thread::get_id();
    std::atomic<bool> ran_in_frame{false};
    frames.app.documents.engine.edit_run_hook = [&held, &ran_in_frame, released, frames_thread] {
        if (std::this_thread::get_id() == frames_thread) {
            ran_in_frame = true;
            return;
        }
        held.count_down();
        released.wait();
    };
    const auto session = [&]() -> const engine::Session& {
        return *engine::find_session(frames.app.documents.engine, *id);
    };
    // One frame; whether the progress box showed in it.
    const auto frame = [&] { return frames.frame_showing_progress(); };
    // The condition is tried before each frame, so one that already holds costs no frame. The
    // deadline of 20 seconds turns an edit that never lands into a failed assertion instead of an
    // endless loop.
    const auto frames_until = [&](const std::function<bool()>& done) {
        const auto until = std::chrono::steady_clock::now() + 20s;
        while (std::chrono::steady_clock::now() < until) {
            if (done()) return true;
            frame();
        }
        return false;
    };

    detect_form_fields_command(edit_scope(frames.app));
    // This has to come before the wait below. A hook run on the frames' thread returns without
    // counting the latch down, and held.wait() would then block forever.
    ASSERT_FALSE(ran_in_frame) << "detection ran inside the frame";
    held.wait();
    ASSERT_TRUE(frames.app.editing.running_edit);
    EXPECT_EQ(frames.app.editing.running_edit->label.text, "Detect form fields");
    ASSERT_TRUE(frames_until([&] { return frame(); }));
    frames.shell.press_key(ImGuiKey_Escape);
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    EXPECT_EQ(frames.app.notice.notice,
              "Detect form fields was cancelled; the document is unchanged");
    // The worker is let go only now, after the cancel notice has been checked, which shows that
    // Escape takes effect without waiting for the worker to finish.
    release.set_value();
    ASSERT_TRUE(frames_until([&] { return frames.app.editing.cancelled_edits.empty(); }));
    // One more frame after the cancelled edit is gone, so that a result wrongly kept would have
    // had its chance to land before the document is checked.
    frame();
    EXPECT_TRUE(session().undo.empty());
    EXPECT_FALSE(session().dirty);
    EXPECT_TRUE(session().form_fields->empty());

    // The hook must be gone before the second run: its latch was made for one count, and counting
    // it down below zero is undefined.
    frames.app.documents.engine.edit_run_hook = {};
    detect_form_fields_command(edit_scope(frames.app));
    ASSERT_TRUE(frames_until([&] { return !frames.app.editing.running_edit; }));
    EXPECT_EQ(frames.app.notice.notice, "Detected 3 form fields");
    // Three fields make one undo step, so a single Undo takes them all back.
    ASSERT_EQ(session().undo.size(), 1u);
    EXPECT_EQ(session().undo.back().label.text, "Detect form fields");
    EXPECT_EQ(session().form_fields->size(), 3u);
}

// Asked for while another edit runs, detection waits behind it without
// holding the frame, and lands after it.
TEST(FormDetection, AskedForWhileAnEditRunsItWaitsBehindIt) {
    using namespace std::chrono_literals;
    AppFrames frames;
    const auto id = open_boxed_page(frames.app, 3);
    ASSERT_TRUE(id);
    frames.start();
    const auto session = [&]() -> const engine::Session& {
        return *engine::find_session(frames.app.documents.engine, *id);
    };
    // The title edit is held while detection is asked for. The label still reads "Change Title"
    // after the command, and the undo list is still empty after a frame, so neither edit has
    // landed and the command did not wait for the first.
    testing::HeldEdits held(frames.app);
    ASSERT_TRUE(apply_edit(edit_scope(frames.app), engine::edits::SetInfo{"Title", "Boxes"}));
    ASSERT_TRUE(held.running());
    detect_form_fields_command(edit_scope(frames.app));
    EXPECT_EQ(frames.app.editing.running_edit->label.text, "Change Title") << "returned at once";
    frames.frame();
    EXPECT_TRUE(session().undo.empty());
    held.let_go();
    ASSERT_TRUE(frames.frames_until(20s, [&] { return !held.running(); }));
    // These checks follow the wait directly, so detection must have landed too by the time no edit
    // runs. The order of the undo steps shows that it started from the document with the new
    // title.
    ASSERT_EQ(session().undo.size(), 2u);
    EXPECT_EQ(session().undo[0].label.text, "Change Title");
    EXPECT_EQ(session().undo[1].label.text, "Detect form fields");
    EXPECT_EQ(session().form_fields->size(), 3u);
    EXPECT_EQ(frames.app.notice.notice, "Detected 3 form fields");
}

}  // namespace
}  // namespace ts::ui
