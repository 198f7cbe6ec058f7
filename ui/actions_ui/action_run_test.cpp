// Actions run over test-built files in a temporary folder with the real
// engine: the results' names, their text as pdftotext reads it, the inputs
// left as they were, the per-file failures, the progress notice and the
// requests that stop before a folder is asked for.
#include "ui/actions_ui/action_run.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/edit_history.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "sign/test_identity.hpp"
#include "ui/actions_ui/action_wizard_dialog.hpp"
#include "ui/actions_ui/actions_area.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using Kind = engine::ActionStepKind;

// Reads the file in binary mode, so line endings aren't translated and two reads can be compared
// byte for byte. A file that can't be opened reads as an empty string rather than throwing.
std::string file_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The directory iterator gives its entries in no fixed order, so the names are sorted before a
// test compares them. The sort goes by bytes: a space comes before a dot, which puts "a (2).pdf"
// ahead of "a.pdf".
std::vector<std::string> names_in(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::ranges::sort(names);
    return names;
}

// One App with a temporary folder for the inputs and a results folder inside it. `results` is
// built from `folder` and so must stay declared after it. It is read when a run is requested, so a
// test may point it elsewhere beforehand.
struct ActionRunFrames : AppFrames {
    TestFolder folder;
    fs::path results = folder.path() / "results";

    ActionRunFrames() {
        // The folder has to exist even when a run writes nothing, because names_in() throws on a
        // missing one.
        fs::create_directory(results);
        start();
    }
    ActionsScope scope() { return action_scope(app.action_wizard, area_scope(app)); }
    // The name has to match a built-in preset exactly, since the found position is dereferenced
    // without a check. The preset is returned by value because `list` ends with the call.
    engine::ActionPreset preset(std::string_view name) {
        const std::vector<engine::ActionPreset> list = engine::action_presets();
        return *std::ranges::find(list, name, &engine::ActionPreset::name);
    }
    // The chosen files go to the run with `results` as the folder the
    // folder dialog answers; frames run until the run has ended.
    bool run(engine::ActionPreset action, const std::vector<std::string>& paths) {
        // Set before the request, so that the answer is waiting when the folder is asked for.
        app.transfers.preset_file_answer = std::vector<std::string>{results.string()};
        read_action_inputs(scope(), std::move(action), paths);
        return frames_until_done();
    }
    bool frames_until_done() {
        // A worker that never ends makes this return false after 60 seconds instead of hanging the
        // test. The steady clock keeps that limit independent of changes to the system time.
        const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        // An empty `action_run` means either that no run has started or that one has ended, so a
        // frame goes first to let the request turn into a run. A request that was refused also
        // returns true here, which is why the tests check the notice as well.
        frame();
        while (app.action_wizard.action_run && std::chrono::steady_clock::now() < give_up) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            frame();
        }
        return !app.action_wizard.action_run;
    }
    // The single quotes carry the space and brackets of a name such as "a (2).pdf" through the
    // shell, and the final "-" sends the text to standard output instead of a file.
    std::string pdftotext(const std::string& name, const char* options = "") {
        return testing::command_output("pdftotext " + std::string(options) + " '" +
                                       (results / name).string() + "' -");
    }
    // The diagonal watermark comes out one glyph a line in content order.
    std::string glyphs_in_order(const std::string& name) {
        std::string glyphs = pdftotext(name, "-raw");
        // Joins the single glyphs again: "C\nO\nN" becomes "CON". Spaces go too, so a text looked
        // for in the result must contain none.
        std::erase_if(glyphs, [](char c) { return c == '\n' || c == ' '; });
        return glyphs;
    }
};

TEST(ActionRun, TwoInputsOfOneNameGetFreeNamesAndTheInputsStayAsTheyWere) {
    ActionRunFrames frames;
    fs::create_directories(frames.folder.path() / "one");
    fs::create_directories(frames.folder.path() / "two");
    const std::string first = testing::write_pdf(frames.folder.path() / "one" / "a.pdf");
    // Two pages against the first input's one, so that the results can be told apart by their page
    // count.
    const std::string second = testing::write_pdf(frames.folder.path() / "two" / "a.pdf", 2);
    const std::string first_before = file_bytes(first), second_before = file_bytes(second);

    ASSERT_TRUE(frames.run(frames.preset("Mark as Confidential"), {first, second}));
    EXPECT_EQ(frames.app.notice.notice, "Mark as Confidential: 2 files done");
    EXPECT_EQ(names_in(frames.results), (std::vector<std::string>{"a (2).pdf", "a.pdf"}));
    for (const char* name : {"a.pdf", "a (2).pdf"}) {
        EXPECT_NE(frames.glyphs_in_order(name).find("CONFIDENTIAL"), std::string::npos)
            << name << frames.pdftotext(name, "-raw");
        const std::string check =
            testing::command_output("qpdf --check '" + (frames.results / name).string() + "'");
        // The end of the output carries the exit status. qpdf exits with 3 when it only has
        // warnings, so a result with mere warnings fails here too.
        EXPECT_TRUE(check.ends_with("\nexit 0")) << check;
    }
    // pdfinfo pads the value with several spaces, which tr squeezes into one. The newline after
    // the 2 keeps a count such as 20 from matching.
    EXPECT_NE(testing::command_output("pdfinfo '" + (frames.results / "a (2).pdf").string() +
                                      "' | grep '^Pages:' | tr -s ' '")
                  .find("Pages: 2\n"),
              std::string::npos)
        << "the second result is the second input's";
    EXPECT_EQ(file_bytes(first), first_before);
    EXPECT_EQ(file_bytes(second), second_before);
}

TEST(ActionRun, ResultsBesideTheirInputsNeverReplaceThem) {
    ActionRunFrames frames;
    // The results now go into the folder that holds the inputs, so each input's own name is
    // already taken on disk and its result gets a number.
    frames.results = frames.folder.path();
    const std::string input = testing::write_pdf(frames.folder.path() / "Report.pdf");
    const std::string hidden = testing::write_pdf(frames.folder.path() / ".hidden");
    const std::string input_before = file_bytes(input);
    ASSERT_TRUE(frames.run(frames.preset("Add Page Numbers"), {input, hidden}));
    EXPECT_EQ(frames.app.notice.notice, "Add Page Numbers: 2 files done");
    EXPECT_EQ(file_bytes(input), input_before);
    EXPECT_TRUE(fs::exists(frames.folder.path() / "Report (2).pdf"));
    // A leading dot starts the name and not an extension, so the number goes after the whole name:
    // ".hidden" gives ".hidden (2)", while "Report.pdf" gives "Report (2).pdf".
    EXPECT_TRUE(fs::exists(frames.folder.path() / ".hidden (2)")) << "no extension split off";
    EXPECT_NE(frames.pdftotext("Report (2).pdf").find("Page 1 of 1"), std::string::npos);
}

// A signature covers the bytes of the file as it was signed, so a later change may only be
// appended. The test signs a page with an engine of its own, runs a title change over it and
// compares the start of the result with the signed bytes.
TEST(ActionRun, ASignedInputIsSavedIncrementallySoItsSignedBytesStayFirst) {
    ActionRunFrames frames;
    engine::Engine engine;
    const engine::DocumentId id =
        engine::testing::open_in(engine, engine::testing::shared(engine::testing::text_pages(1)));
    sign::SignOptions options;
    options.page = 0;
    options.rect = std::array<double, 4>{10, 10, 200, 60};
    const auto signed_bytes =
        engine::sign_document(engine, id, sign::testing::p256_identity(), options);
    ASSERT_TRUE(signed_bytes) << signed_bytes.error().message();
    // The outer dereference takes the value out of the result and the arrow goes through the
    // pointer it holds, hence the assertion on `signed_bytes` before this line.
    const std::string signed_text((*signed_bytes)->begin(), (*signed_bytes)->end());
    const std::string input = testing::write_file(frames.folder.path() / "signed.pdf", signed_text);
    const engine::ActionPreset action{"Title", "", {{Kind::SetTitle, "Report"}}, false};
    ASSERT_TRUE(frames.run(action, {input}));
    EXPECT_EQ(frames.app.notice.notice, "Title: 1 file done");
    const std::string result = file_bytes(frames.results / "signed.pdf");
    // Strictly longer, because a plain copy of the input would also begin with the signed bytes
    // and would pass the next check.
    ASSERT_GT(result.size(), signed_text.size());
    EXPECT_TRUE(result.starts_with(signed_text)) << "an update appended, not a rewrite";
    EXPECT_NE(testing::command_output("pdfinfo '" + (frames.results / "signed.pdf").string() + "'")
                  .find("Report"),
              std::string::npos);
}

TEST(ActionRun, EachFailingFileIsListedWithItsReasonAndWritesNothing) {
    ActionRunFrames frames;
    const std::string locked =
        testing::write_protected_pdf(frames.folder.path() / "locked.pdf", "user", "owner");
    const std::string broken =
        testing::write_file(frames.folder.path() / "broken.pdf", "%PDF-1.7 no");
    const std::string good = testing::write_pdf(frames.folder.path() / "good.pdf");
    // The two failing files come before the good one, so the good result shows that a failure
    // doesn't stop the files after it. The summary names the failures in the order of the inputs.
    ASSERT_TRUE(frames.run(frames.preset("Mark as Confidential"), {locked, broken, good}));
    const std::string& notice = *frames.app.notice.notice;
    EXPECT_TRUE(
        notice.starts_with("Mark as Confidential: 1 file done; failed: locked.pdf: the "
                           "document is protected by a password; broken.pdf: the file is "
                           "not a readable PDF"))
        << notice;
    EXPECT_EQ(names_in(frames.results), std::vector<std::string>{"good.pdf"});
}

// The title step goes first in both cases and the step under test second, so a failure after an
// earlier step has run must still leave the results folder empty.
TEST(ActionRun, AStepThatFailsOrIsRefusedFailsItsFileAndWritesNothing) {
    ActionRunFrames frames;
    const std::string input = testing::write_pdf(frames.folder.path() / "a.pdf");
    struct Case {
        engine::ActionStep step;
        const char* failure;
    };
    // The watermark case leaves its reason open by ending at the colon: only the file and the step
    // are compared, and the engine's own wording may change.
    for (const Case& c : std::vector<Case>{
             {{Kind::RunJavascript, "1"},
              "a.pdf: Run a JavaScript: JavaScript is turned off (Preferences \xE2\x96\xB8 "
              "JavaScript)"},
             {{Kind::AddWatermark, ""}, "a.pdf: Add watermark: "},
         }) {
        const engine::ActionPreset action{"Mine", "", {{Kind::SetTitle, "T"}, c.step}, false};
        ASSERT_TRUE(frames.run(action, {input}));
        const std::string& notice = *frames.app.notice.notice;
        EXPECT_TRUE(notice.starts_with(std::string("Mine: 0 files done; failed: ") + c.failure))
            << notice;
        EXPECT_TRUE(names_in(frames.results).empty()) << notice;
    }
}

TEST(ActionRun, AnUnreadableInputStopsTheRequestBeforeAFolderIsAsked) {
    ActionRunFrames frames;
    const std::string good = testing::write_pdf(frames.folder.path() / "good.pdf");
    const std::string missing = (frames.folder.path() / "missing.pdf").string();
    // A folder answer is waiting although none should be asked for. If the request went on past
    // the unreadable file, the frame below could start a run and the checks after it would notice.
    frames.app.transfers.preset_file_answer = std::vector<std::string>{frames.results.string()};
    // The readable file comes first, so the test also shows that one unreadable input ends the
    // request for all of them.
    read_action_inputs(frames.scope(), frames.preset("Sanitize Documents"), {good, missing});
    ASSERT_TRUE(frames.app.notice.notice);
    EXPECT_TRUE(frames.app.notice.notice->starts_with("Couldn't read missing.pdf: "))
        << *frames.app.notice.notice;
    EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open);
    frames.frame();
    EXPECT_FALSE(frames.app.action_wizard.action_run);
    EXPECT_TRUE(names_in(frames.results).empty());

    // A cancelled picker hands no paths: nothing happens, no notice.
    frames.app.notice.notice.reset();
    read_action_inputs(frames.scope(), frames.preset("Sanitize Documents"), {});
    EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open);
    EXPECT_FALSE(frames.app.notice.notice);
}

TEST(ActionRun, ASecondRunIsRefusedWhileOneIsTracked) {
    ActionRunFrames frames;
    // A tracked run with a shared record but no worker behind it: nothing sets its result, so it
    // counts as going for the whole test.
    frames.app.action_wizard.action_run = ActionRun{};
    frames.app.action_wizard.action_run->shared =
        std::make_shared<ToolRunShared<ActionRunState, std::string>>();
    const std::string good = testing::write_pdf(frames.folder.path() / "good.pdf");
    read_action_inputs(frames.scope(), frames.preset("Sanitize Documents"), {good});
    EXPECT_EQ(frames.app.notice.notice, "An action is already running");
    EXPECT_FALSE(frames.app.transfers.file_lists->file_dialog_open);
    // Called directly, past the reading of files and the choice of a folder. The empty inputs and
    // the folder "/nowhere" don't matter, as the tracked run is what the notice reports.
    start_action_run(frames.scope(), frames.preset("Sanitize Documents"), {}, "/nowhere");
    EXPECT_EQ(frames.app.notice.notice, "An action is already running");
}

// The poll over a run whose shared record the test moves by hand.
TEST(ActionRun, TheProgressNoticeChangesOnlyBetweenFilesThenShowsTheSummary) {
    ActionRunFrames frames;
    ActionWizardState& wizard = frames.app.action_wizard;
    wizard.action_run = ActionRun{};
    auto shared = std::make_shared<ToolRunShared<ActionRunState, std::string>>();
    wizard.action_run->shared = shared;
    NoticeState& notice = frames.app.notice;
    // Moves the record as a worker would, under its mutex. The first number counts from zero and
    // the text shows it plus one, capped at the total: 0 gives "file 1 of 2", 1 gives "file 2 of
    // 2", and 2 still gives "file 2 of 2".
    const auto move_to = [&](std::size_t started) {
        const std::lock_guard lock(shared->control.mutex);
        shared->progress = {started, 2};
    };
    move_to(0);
    poll_action_run(frames.scope());
    EXPECT_EQ(notice.notice, "Running action… file 1 of 2");
    // A marker value: rewriting the notice puts the time back to 0.0, as the check after the next
    // move shows, so a 5.0 that survives the poll proves that the notice was left alone.
    notice.notice_shown_at = 5.0;
    poll_action_run(frames.scope());
    EXPECT_EQ(notice.notice_shown_at, 5.0) << "the same text keeps its display time";
    move_to(1);
    poll_action_run(frames.scope());
    EXPECT_EQ(notice.notice, "Running action… file 2 of 2");
    EXPECT_EQ(notice.notice_shown_at, 0.0);
    move_to(2);
    poll_action_run(frames.scope());
    EXPECT_EQ(notice.notice, "Running action… file 2 of 2") << "never past the count";
    {
        // The block releases the lock before the poll, which runs on this same thread. Once a
        // result is there, the poll shows it as the notice and drops the tracked run.
        const std::lock_guard lock(shared->control.mutex);
        shared->result = "Mine: 2 files done";
    }
    poll_action_run(frames.scope());
    EXPECT_EQ(notice.notice, "Mine: 2 files done");
    EXPECT_FALSE(wizard.action_run);

    // A total of zero is shown as one, so the text never reads "of 0".
    EXPECT_EQ(action_progress_text({0, 0}), "Running action… file 1 of 1");
}

}  // namespace
}  // namespace ts::ui
