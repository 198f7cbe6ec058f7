/*
 * Runs whole print jobs against a printing system held in memory and checks the answer, the
 * ticket, the bytes handed over and the progress reports. The fixture points TMPDIR at a fresh
 * folder, so files a job makes in the temporary directory land where the tests can look for
 * leftovers. PDFs from sheets_pdf go through run_print_job and end as FakeJob records, which keep
 * the bytes read at hand-over and so can be compared after the job has removed its file. The last
 * test calls make_job_folder directly, without the fixture.
 */
#include "winprint/print_job.hpp"

#include <gtest/gtest.h>

#include <cstdlib>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include "winprint/testing/fake_print_system.hpp"
#include "winprint/testing/sheet_pdf.hpp"

namespace ts::winprint {
namespace {

using testing::FakePrintSystem;
using testing::sheets_pdf;

// Each test gets its own temporary folder, so what a job leaves behind shows.
class PrintJobTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp writes the real name over the six X's in place, so the pattern must be a
        // writable string and is copied to folder_ only after the call.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tessolan-printjob-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        folder_ = pattern;
        // Copied before setenv, which may overwrite the text getenv points to. None means the
        // variable was not set, and TearDown then removes it instead of leaving it empty.
        if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
        ::setenv("TMPDIR", folder_.c_str(), 1);
        // A request that names no printer goes to "office"; "plotter" is reached only by name.
        system_.printers = {{"office", true}, {"plotter", false}};
        system_.capabilities_of["office"] = testing::letter_and_a4();
        system_.capabilities_of["plotter"] = testing::letter_and_a4();
        request_.document_name = "Report.pdf";
    }
    // TMPDIR is put back before the folder goes, so it does not name a deleted folder.
    void TearDown() override {
        if (old_tmpdir_)
            ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        std::filesystem::remove_all(folder_);
    }
    bool folder_is_empty() const { return std::filesystem::is_empty(folder_); }
    // GoogleTest builds a new fixture object for each test, so reports_ starts empty and holds the
    // calls of this test alone.
    std::expected<std::string, std::string> run(const cos::Bytes& pdf) {
        return run_print_job(system_, pdf, request_,
                             [this](std::uint64_t done, std::uint64_t total) {
                                 reports_.emplace_back(done, total);
                             });
    }

    std::filesystem::path folder_;
    std::optional<std::string> old_tmpdir_;
    FakePrintSystem system_;
    PrintJobRequest request_;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports_;
};

TEST_F(PrintJobTest, SendsTheBytesUnchangedToTheDefaultPrinter) {
    // At 72 points to the inch, 612 × 792 is 8.5 × 11 in, which is why the ticket below names the
    // letter paper.
    const cos::Bytes pdf = sheets_pdf({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}});
    request_.copies = 2;
    auto result = run(pdf);
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(*result, "spooled 3 sheet(s)");
    // Three sheets give two reports, one before the hand-over and one after it, because the system
    // takes the file as a whole.
    EXPECT_EQ(reports_, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {3, 3}}));
    ASSERT_EQ(system_.jobs.size(), 1u);
    const testing::FakeJob& job = system_.jobs.front();
    EXPECT_EQ(job.printer, "office");
    EXPECT_EQ(job.job_name, "Report.pdf");
    EXPECT_TRUE(job.file.parent_path().filename().string().starts_with("dunmarl-print-"));
    EXPECT_EQ(job.bytes, std::string(pdf.begin(), pdf.end()));
    EXPECT_EQ(job.ticket,
              (PrintTicket{2, true, "one-sided", "color", "none", "na_letter_8.5x11in"}));
    EXPECT_TRUE(folder_is_empty());
}

TEST_F(PrintJobTest, LandscapeSheetsAreTurnedUprightOnThePaper) {
    request_.printer = "plotter";
    // 792 × 612 is the letter sheet lying on its side, so both sheets count as one paper size and
    // the job is not refused as mixed.
    auto result = run(sheets_pdf({{792, 612, 0}, {612, 792, 0}}));
    ASSERT_TRUE(result) << result.error();
    ASSERT_EQ(system_.jobs.size(), 1u);
    EXPECT_EQ(system_.jobs[0].printer, "plotter");
    EXPECT_EQ(system_.jobs[0].ticket.media, "na_letter_8.5x11in");
    QPDF qpdf;
    // QPDF reads from this buffer without copying it, so the job record has to outlive the
    // document object.
    qpdf.processMemoryFile("job.pdf", system_.jobs[0].bytes.data(), system_.jobs[0].bytes.size());
    auto pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    ASSERT_EQ(pages.size(), 2u);
    // The turn is made by the page's /Rotate entry: a 792 × 612 page shown at 270 degrees covers
    // 612 × 792. The sheet that was already upright keeps 0.
    EXPECT_EQ(pages[0].getObjectHandle().getKey("/Rotate").getIntValue(), 270);
    EXPECT_EQ(pages[1].getObjectHandle().getKey("/Rotate").getIntValue(), 0);
}

TEST_F(PrintJobTest, RefusalsNameTheirCauseAndLeaveNothing) {
    struct Case {
        const char* name;
        // Changes the case's own copies of the system and the request; left empty where the PDF
        // alone causes the refusal.
        std::function<void(FakePrintSystem&, PrintJobRequest&)> setup;
        cos::Bytes pdf;
        std::string error;
    };
    const cos::Bytes letter = sheets_pdf({{612, 792, 0}});
    // The inches in the messages are points divided by 72: 595.28 gives 8.27, 841.89 gives 11.69
    // and 1190.55 gives 16.54. An empty printer name is refused as a name and does not mean the
    // default printer, and "Office" does not match "office".
    const std::vector<Case> cases{
        {"mixed sizes",
         {},
         sheets_pdf({{612, 792, 0}, {595.28, 841.89, 0}}),
         "CUPS prints one paper size per job: sheet 2 is 8.27 \u00d7 11.69 in, the job's paper "
         "8.50 \u00d7 11.00 in; print the sheets of each size separately"},
        {"no list", [](auto& s, auto&) { s.destinations_error = "gone"; }, letter,
         "Failed to enum printer device"},
        {"no default",
         [](auto& s, auto&) {
             // One printer is left but it is not marked as default, and the job must not pick it
             // unasked.
             s.printers = {{"office", false}};
         },
         letter, "there is no default printer; choose a printer"},
        {"empty name", [](auto&, auto& r) { r.printer = ""; }, letter,
         "the printer is not available:  (reopen Print to refresh the list)"},
        {"gone", [](auto&, auto& r) { r.printer = "Office"; }, letter,
         "the printer is not available: Office (reopen Print to refresh the list)"},
        {"no capabilities", [](auto& s, auto&) { s.capabilities_of.clear(); }, letter,
         "Cannot get print capabilities"},
        {"no such paper",
         {},
         sheets_pdf({{841.89, 1190.55, 0}}),
         "office has no 11.69 \u00d7 16.54 inch paper; choose a paper size it has, or add this "
         "one in its driver"},
        {"paper changed", [](auto& s, auto&) { s.alter = [](PrintTicket& t) { t.media = "a4"; }; },
         letter,
         "the printer's driver changed the paper size; nothing was sent (choose a paper size it "
         "has)"},
        {"scaled", [](auto& s, auto&) { s.alter = [](PrintTicket& t) { t.scaling = "fit"; }; },
         letter, "the printer's driver would scale the sheets; nothing was sent"},
        {"print failed",
         [](auto& s, auto&) { s.print_error = "CUPS print job error: Failed to start job: x"; },
         letter, "CUPS print job error: Failed to start job: x"},
        {"crash", [](auto& s, auto&) { s.print_throws = true; }, letter,
         "the print job stopped unexpectedly; check the printer's queue before printing again"},
    };
    for (const Case& c : cases) {
        // Fresh copies keep one case's changes, such as an altered ticket, out of the next.
        FakePrintSystem system = system_;
        PrintJobRequest request = request_;
        // Calling an empty std::function would throw std::bad_function_call.
        if (c.setup) c.setup(system, request);
        std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
        auto result = run_print_job(system, c.pdf, request, [&](std::uint64_t d, std::uint64_t t) {
            reports.emplace_back(d, t);
        });
        ASSERT_FALSE(result) << c.name;
        EXPECT_EQ(result.error(), c.error) << c.name;
        // A refused job may have made its opening report, but a second one would tell the listener
        // that sheets were sent.
        EXPECT_TRUE(reports.size() <= 1) << c.name;
        EXPECT_TRUE(folder_is_empty()) << c.name;
    }
}

// An exception from the progress callback must stay inside the job: the sheets are still spooled
// and the folder is still cleared.
TEST_F(PrintJobTest, AListenerThatFailsDoesNotStopTheJob) {
    auto result = run_print_job(
        system_, sheets_pdf({{612, 792, 0}}), request_,
        [](std::uint64_t, std::uint64_t) { throw std::runtime_error("window closed"); });
    ASSERT_TRUE(result) << result.error();
    EXPECT_EQ(system_.jobs.size(), 1u);
    EXPECT_TRUE(folder_is_empty());
}

TEST(JobFolder, NewPrivateFolderEachTime) {
    const std::filesystem::path parent = std::filesystem::temp_directory_path();
    auto first = make_job_folder(parent);
    auto second = make_job_folder(parent);
    // Both must hold a value before they are dereferenced below; reading an expected that holds an
    // error is undefined.
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
    // The six X's are replaced by as many characters, so the name keeps its length.
    EXPECT_EQ(first->filename().string().size(), std::string("dunmarl-print-XXXXXX").size());
    std::filesystem::remove_all(*first);
    std::filesystem::remove_all(*second);
    // The parent folder is not created on demand, so a missing one comes back as an error.
    auto missing = make_job_folder(parent / "no-such-folder-for-print-jobs");
    ASSERT_FALSE(missing);
    EXPECT_TRUE(missing.error().starts_with("the print job could not be written: "));
}

}  // namespace
}  // namespace ts::winprint
