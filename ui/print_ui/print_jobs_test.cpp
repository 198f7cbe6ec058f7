/*
 * Checks the print flow from its small parts up to whole runs. The progress and polling tests feed
 * a job's channel by hand and start no thread. The flow tests run an App frame by frame with real
 * workers; a replaced `submit` stands for the print system and a preset answer for the save
 * dialog. Since the workers take their own time, frames are repeated until the flow is idle, and
 * the notice, the records and the written file are examined after that.
 */
#include "ui/print_ui/print_jobs.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "engine/testing/session_fixtures.hpp"
#include "print/testing/print_oracle.hpp"
#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/files/file_picker.hpp"
#include "ui/print_ui/print_settings.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using Clock = std::chrono::steady_clock;

// Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
// result.
cos::Bytes read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return cos::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Frames until the condition holds, for at most 30 seconds of work.
template <typename Condition>
bool frames_until(AppFrames& frames, Condition condition) {
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (!condition()) {
        // Looked at only while the condition does not hold, so a condition that is already true
        // needs no frame and cannot time out.
        if (Clock::now() > deadline) return false;
        frames.frame();
    }
    return true;
}

// The value of one "Name: value" line of pdfinfo's report.
std::string pdfinfo_value(const std::string& report, const std::string& name) {
    // The colon belongs to the search, so "Page" would not stop at "Pages:". From "Pages:   3" the
    // padding is skipped and "3" is returned; a name that is not in the report gives an empty
    // string.
    const std::size_t at = report.find(name + ":");
    if (at == std::string::npos) return {};
    const std::size_t start = report.find_first_not_of(' ', at + name.size() + 1);
    return report.substr(start, report.find('\n', start) - start);
}

// A missing notice reads as an empty string, so comparing it with an expected text fails plainly.
std::string notice_of(const App& app) { return app.notice.notice.value_or(""); }

// Covers repeated endings, the order in which the two spellings are removed, a mixed spelling that
// stays, a name that is nothing but the ending, and a name without one.
TEST(PrintFileName, DropsTheTrailingPdfExtensions) {
    const std::pair<const char*, const char*> cases[] = {
        {"report.pdf", "report (print).pdf"}, {"report.pdf.pdf", "report (print).pdf"},
        {"scan.PDF", "scan (print).pdf"},     {"x.pdf.PDF", "x.pdf (print).pdf"},
        {"a.Pdf", "a.Pdf (print).pdf"},       {".pdf", " (print).pdf"},
        {"notes", "notes (print).pdf"},
    };
    for (const auto& [name, want] : cases) EXPECT_EQ(print_file_name(name), want) << name;
}

// A job whose messages the test sends itself.
struct SentJob {
    js::ChannelSender<PrintJobMessage> sender;
    PrintJob job;
};
SentJob sent_job(std::string printer) {
    auto [sender, receiver] = js::make_channel<PrintJobMessage>();
    // The thread is left empty, so dropping the job joins nothing.
    return {std::move(sender), PrintJob{std::nullopt, std::move(receiver), std::move(printer), {}}};
}

TEST(PrintProgress, ShowsTheSheetBeingSentAndKeepsOtherProgress) {
    struct Case {
        std::uint64_t done, total;
        const char* text;
        float fraction;
    };
    // The first sheet, the last one held at the total, one in the middle, and a total of 0 that
    // gives the text without numbers.
    const Case cases[] = {
        {0, 5, "Sending sheet 1 of 5 to Office\u2026", 0.0f},
        {5, 5, "Sending sheet 5 of 5 to Office\u2026", 1.0f},
        {2, 4, "Sending sheet 3 of 4 to Office\u2026", 0.5f},
        {0, 0, "Sending to Office\u2026", 0.0f},
    };
    for (const Case& c : cases) {
        PrintJobs jobs;
        SentJob sent = sent_job("Office");
        sent.sender.send({PrintJobMessage::Progress{c.done, c.total}});
        std::vector<PrintJobOutcome> outcomes;
        // One message is waiting and the sender is still alive, so the poll stores the numbers and
        // reports the job as running.
        EXPECT_TRUE(poll_print_job(outcomes, sent.job));
        EXPECT_TRUE(outcomes.empty());
        jobs.jobs.push_back(std::move(sent.job));
        std::optional<ProgressNotice> progress;
        print_progress_text(jobs, progress, nullptr);
        ASSERT_TRUE(progress);
        EXPECT_EQ(progress->message, c.text);
        // Exact comparison is fine here: 0, 0.5 and 1 have exact binary forms.
        EXPECT_EQ(progress->fraction, c.fraction);
    }

    PrintJobs jobs;
    // The sender goes with the temporary and closes the channel, which does not matter here:
    // print_progress_text looks at the stored numbers and not at the channel.
    jobs.jobs.push_back(sent_job("Office").job);
    // Put up while `print_progress_active` is false, which marks it as another operation's.
    std::optional<ProgressNotice> progress = ProgressNotice{"Exporting\u2026", 0.25f};
    print_progress_text(jobs, progress, nullptr);
    EXPECT_EQ(progress->message, "Exporting\u2026") << "another operation's progress stays";
    jobs.jobs.clear();
    print_progress_text(jobs, progress, nullptr);
    EXPECT_EQ(progress->message, "Exporting\u2026") << "and is not cleared when printing ends";
}

TEST(PrintProgress, FollowsTheOldestJob) {
    PrintJobs jobs;
    jobs.jobs.push_back(sent_job("First").job);
    jobs.jobs.push_back(sent_job("Second").job);
    std::optional<ProgressNotice> progress;
    print_progress_text(jobs, progress, nullptr);
    EXPECT_EQ(progress->message, "Sending to First\u2026");
    jobs.jobs.erase(jobs.jobs.begin());
    print_progress_text(jobs, progress, nullptr);
    EXPECT_EQ(progress->message, "Sending to Second\u2026");
    jobs.jobs.clear();
    // The earlier calls turned the flag on, so the empty list now clears the display and the flag.
    print_progress_text(jobs, progress, nullptr);
    EXPECT_FALSE(progress) << "printing's own progress goes with the last job";
}

TEST(PrintJobPoll, AnEndWithoutResultIsReported) {
    SentJob sent = sent_job("Office");
    sent.sender.send({PrintJobMessage::Progress{1, 3}});
    { auto gone = std::move(sent.sender); }
    std::vector<PrintJobOutcome> outcomes;
    // The message sent before the close is still delivered: this one poll stores 1 of 3, then
    // meets the closed channel and appends the outcome.
    EXPECT_FALSE(poll_print_job(outcomes, sent.job));
    ASSERT_EQ(outcomes.size(), 1u);
    EXPECT_EQ(outcomes[0].printer, "Office");
    EXPECT_EQ(outcomes[0].result,
              std::unexpected(std::string("the print job stopped unexpectedly")));
    EXPECT_EQ(sent.job.progress, (std::pair<std::uint64_t, std::uint64_t>{1, 3}));
}

// A document on disk, open in the frames' App, the printer list filled.
struct PrintingApp {
    // Declared first and so destroyed last, after the App that has a document from it open.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    explicit PrintingApp(const std::vector<std::uint8_t>& pdf, std::string name = "report.pdf") {
        const auto path = folder.path() / name;
        testing::write_file(path, std::string(pdf.begin(), pdf.end()));
        open_paths(area_scope(app), path.string());
        frames.start();
        // Called directly and not through the command, so that the dialog's state is filled as it
        // is for a user.
        open_print_dialog(app.print_dialog, app.documents, app.requests, 0);
    }
    explicit PrintingApp(const std::string& path) {
        open_paths(area_scope(app), path);
        frames.start();
        open_print_dialog(app.print_dialog, app.documents, app.requests, 0);
    }
    void choose_printer(std::string name) {
        // The list takes its own copy of the name before the next line moves it away.
        app.print_dialog.printers = {{name, true, DuplexSupport::Yes, {}}};
        // A printer that is set sends start_printing down the job path; without one, the PDF is
        // saved as a file.
        app.print_dialog.printer = std::move(name);
    }
    bool printing_done() {
        // All three have to be idle, as each covers another stage. The condition is tested between
        // frames, and the step from preparation to job happens inside one poll, so the wait cannot
        // end in the gap.
        return frames_until(frames, [&] {
            return !app.print_jobs.preparing && app.print_jobs.jobs.empty() &&
                   !app.transfers.file_lists->file_dialog_open;
        });
    }
};

TEST(PrintJobFlow, ASubmittedJobShowsItsOutcomeOnce) {
    struct Case {
        const char* what;
        PrintSubmit submit;
        std::string notice;
        bool failed = false;
    };
    const std::vector<Case> cases = {
        {"success with a text",
         [](const cos::Bytes&, const PrintJobRequest& request, const PrintProgress& progress) {
             // A throw here ends in the notice for a stopped job, so a wrong printer in the
             // request fails this case through its expected text.
             if (request.printer != "Office") throw std::runtime_error("wrong printer");
             // Puts a progress message ahead of the result, which polling has to read past.
             progress(0, 1);
             return std::expected<std::string, print::PrintError>("1 sheet");
         },
         "Sent to Office: 1 sheet"},
        {"success without a text",
         [](const cos::Bytes&, const PrintJobRequest&, const PrintProgress&) {
             return std::expected<std::string, print::PrintError>("");
         },
         "Sent to Office"},
        {"the print system refuses",
         [](const cos::Bytes&, const PrintJobRequest&, const PrintProgress&) {
             return std::expected<std::string, print::PrintError>(
                 std::unexpected(print::PrintError{print::Printer{"paper jam; nothing was sent"}}));
         },
         "paper jam; nothing was sent", true},
        {"the job thread throws",
         [](const cos::Bytes&, const PrintJobRequest&, const PrintProgress&)
             -> std::expected<std::string, print::PrintError> { throw std::runtime_error("boom"); },
         "the print job stopped unexpectedly", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PrintingApp printing(engine::testing::text_pages(2));
        printing.choose_printer("Office");
        // Set before the start, because the job thread takes its copy once the preparation is
        // finished.
        printing.app.print_jobs.submit = c.submit;
        ASSERT_TRUE(start_printing(print_scope(printing.app)));
        ASSERT_TRUE(printing.printing_done());
        EXPECT_EQ(notice_of(printing.app), c.notice);
        EXPECT_FALSE(printing.app.progress_notice) << "the progress display is gone";
        // Cleared by hand so that an outcome shown a second time would be noticed in the next
        // frame.
        printing.app.notice.notice.reset();
        printing.frames.frame();
        EXPECT_FALSE(printing.app.notice.notice) << "the outcome is shown once";
        // The dialog does not choose a printer that failed again by default.
        const PrintDialogState& dialog = printing.app.print_dialog;
        EXPECT_EQ(dialog.failed_printers.contains("Office"), c.failed);
        // "Office" is the only printer listed, so once it has failed no default is left.
        EXPECT_EQ(chosen_printer(dialog.printers, dialog.failed_printers),
                  c.failed ? std::nullopt : std::optional<std::string>("Office"));
    }
}

TEST(PrintJobFlow, SaveAsPdfWritesThePrintReadyFile) {
    PrintingApp printing(engine::testing::text_pages(3));
    const auto target = printing.folder.path() / "out.pdf";
    // No printer is chosen in this test, so the flow ends in the save dialog, which is answered in
    // advance with this path.
    printing.app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    ASSERT_TRUE(start_printing(print_scope(printing.app)));
    // Put up by start_printing itself, before another frame has run.
    EXPECT_TRUE(printing.app.progress_notice) << "the preparation shows its progress";
    ASSERT_TRUE(printing.printing_done());
    EXPECT_EQ(notice_of(printing.app), "Saved the print-ready PDF to " + target.string());
    const cos::Bytes saved = read_bytes(target);
    print::testing::PrintOracle oracle;
    EXPECT_TRUE(oracle.qpdf_check(saved));
    const auto info = print::testing::PrintOracle::run("pdfinfo " + oracle.file("info.pdf", saved));
    EXPECT_EQ(pdfinfo_value(info.out, "Pages"), "3");
    // Letter is 8.5 by 11 inches, 612 by 792 points; the swapped sides show the turn.
    EXPECT_EQ(pdfinfo_value(info.out, "Page size"), "792 x 612 pts (letter)")
        << "wide pages on Letter turned to landscape";
    // Pages count from 1 here, so 2 is the second page.
    EXPECT_EQ(oracle.page_text(saved, 2), "Page 2");

    // Two pages per sheet: two sheets, the second holding page 3 alone.
    printing.app.print_dialog.sizing = SizingMode::Multiple;
    ASSERT_TRUE(start_printing(print_scope(printing.app)));
    ASSERT_TRUE(printing.printing_done());
    // The second run wrote to the same path, so the file is read again.
    const cos::Bytes two_up = read_bytes(target);
    const auto two_info =
        print::testing::PrintOracle::run("pdfinfo " + oracle.file("two.pdf", two_up));
    // Three pages at the default two per sheet need two sheets.
    EXPECT_EQ(pdfinfo_value(two_info.out, "Pages"), "2");
    const std::string first_sheet = oracle.page_text(two_up, 1);
    EXPECT_NE(first_sheet.find("Page 1"), std::string::npos) << first_sheet;
    EXPECT_NE(first_sheet.find("Page 2"), std::string::npos) << first_sheet;
    EXPECT_EQ(oracle.page_text(two_up, 2), "Page 3");
}

TEST(PrintJobFlow, RefusalsKeepTheDialogOpenAndWriteNothing) {
    PrintingApp printing(engine::testing::text_pages(1));
    App& app = printing.app;
    // Set by hand, this looks like a dialog that another operation has open. It matters because no
    // printer is chosen: a print to a printer does not ask for it.
    app.transfers.file_lists->file_dialog_open = true;
    EXPECT_FALSE(start_printing(print_scope(app)));
    EXPECT_EQ(notice_of(app), kAnotherDialogOpen);
    EXPECT_FALSE(app.print_jobs.preparing);
    // Cleared so that the refusal below can come from the settings alone.
    app.transfers.file_lists->file_dialog_open = false;

    app.print_dialog.sizing = SizingMode::Multiple;
    app.print_dialog.page_order = print::PageOrder::CutAndStack;
    // Cut and stack is refused together with two-sided printing. The refusal comes while the
    // choices are turned into settings, so no preparation is stored.
    app.print_dialog.two_sided = TwoSided::LongEdge;
    EXPECT_FALSE(start_printing(print_scope(app)));
    EXPECT_EQ(notice_of(app), kCutAndStackRefusal);
    EXPECT_FALSE(app.print_jobs.preparing);
}

TEST(PrintJobFlow, SavingAsPdfNeedsCopyingButPrintingDoesNot) {
    TestFolder files;
    // With qpdf's --extract=n the file forbids copying out its content while printing stays
    // allowed, which sets the two permissions apart.
    const std::string path =
        testing::write_protected_pdf(files.path() / "locked.pdf", "", "owner", "--extract=n");
    PrintingApp printing(path);
    App& app = printing.app;
    const auto target = printing.folder.path() / "copy.pdf";
    app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    // Turned down before the preparation starts, so no save dialog appears and the preset path is
    // not written.
    EXPECT_FALSE(start_printing(print_scope(app)));
    EXPECT_EQ(notice_of(app),
              "The document's security settings don't allow copying text and images");
    EXPECT_FALSE(std::filesystem::exists(target));

    // The same document now passes, since the copy permission is asked only when the result is
    // saved as a file.
    printing.choose_printer("Office");
    // Written on the job thread and read after printing_done. By then the job has been dropped and
    // its thread joined, so the two do not overlap.
    bool submitted = false;
    app.print_jobs.submit = [&](const cos::Bytes&, const PrintJobRequest&, const PrintProgress&) {
        submitted = true;
        return std::expected<std::string, print::PrintError>("");
    };
    ASSERT_TRUE(start_printing(print_scope(app)));
    ASSERT_TRUE(printing.printing_done());
    EXPECT_TRUE(submitted);
    EXPECT_EQ(notice_of(app), "Sent to Office");
}

TEST(PrintJobFlow, PrintingTheForbiddenDocumentShowsTheEngineRefusal) {
    TestFolder files;
    const std::string path =
        testing::write_protected_pdf(files.path() / "noprint.pdf", "", "owner", "--print=none");
    PrintingApp printing(path);
    const auto target = printing.folder.path() / "never.pdf";
    printing.app.transfers.preset_file_answer = std::vector<std::string>{target.string()};
    // The start succeeds because start_printing itself asks only about copying. The refusal to
    // print is made by prepare_for_printing on the worker and comes back as the error in its
    // answer.
    ASSERT_TRUE(start_printing(print_scope(printing.app)));
    ASSERT_TRUE(printing.printing_done());
    // Looks for one word, so the rest of the engine's wording is free to change.
    EXPECT_NE(notice_of(printing.app).find("printing"), std::string::npos)
        << notice_of(printing.app);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace ts::ui
