/*
 * Runs the printing path end to end against a private CUPS server, through list_printers and
 * run_print_job rather than the CUPS class alone. The fixture starts the server and points TMPDIR
 * into its folder before a test body runs, and undoes both afterwards. The tests then compare the
 * outcome with independent witnesses: lpstat, ipptool, qpdf and the file the test printer wrote.
 */
#include "winprint/cups_print_system.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <regex>

#include "winprint/print_job.hpp"
#include "winprint/printer_list.hpp"
#include "winprint/testing/cups_test_server.hpp"
#include "winprint/testing/sheet_pdf.hpp"

namespace ts::winprint {
namespace {

using testing::cups_command_output;
using testing::CupsTestServer;
using testing::sheets_pdf;

// Binary mode keeps the bytes unchanged for an exact comparison. A file that cannot be opened
// gives an empty string, so a missing output shows up as a mismatch.
std::string file_text(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// A private server per test; the temporary folder is private too, so a job
// folder left behind shows.
class CupsPrintingTest : public ::testing::Test {
  protected:
    // Where no test server can be run, the test is skipped before one is constructed. The order
    // matters: the temporary folder lies under the server's root, so the server must exist first.
    void SetUp() override {
        if (auto why = CupsTestServer::unavailable()) GTEST_SKIP() << *why;
        server_.emplace();
        ASSERT_TRUE(server_->ready()) << server_->log();
        tmp_ = server_->root() / "tmp";
        std::filesystem::create_directory(tmp_);
        // The old value is copied into a string because the pointer from getenv may not outlive
        // the setenv that follows.
        if (const char* old = std::getenv("TMPDIR")) old_tmpdir_ = old;
        ::setenv("TMPDIR", tmp_.c_str(), 1);
    }
    void TearDown() override {
        if (old_tmpdir_)
            ::setenv("TMPDIR", old_tmpdir_->c_str(), 1);
        else
            ::unsetenv("TMPDIR");
        // Comes after TMPDIR is put back, so the variable no longer names a folder under the
        // server's root when the server goes.
        server_.reset();
    }
    // The result is ipptool's verbose report with lines such as "copies (integer) = 2", in which
    // the tests search for text.
    std::string job_attributes(int job) const {
        return cups_command_output("ipptool -tv ipp://" + server_->server() + "/jobs/" +
                                   std::to_string(job) + " get-job-attributes.test");
    }

    // Optional, so that the server is started by SetUp and not merely by constructing the fixture.
    std::optional<CupsTestServer> server_;
    std::filesystem::path tmp_;
    std::optional<std::string> old_tmpdir_;
    CupsPrintSystem cups_;
};

// Expects the two queues in a fixed order, with tessolan-simplex at index 0 and the default
// printer tessolan-test at index 1.
TEST_F(CupsPrintingTest, PrinterListMatchesLpstat) {
    const std::vector<PrinterEntry> printers = list_printers(cups_);
    ASSERT_EQ(printers.size(), 2u);
    EXPECT_EQ(printers[0].name, "tessolan-simplex");
    EXPECT_FALSE(printers[0].is_default);
    EXPECT_EQ(printers[0].duplex, DuplexSupport::No);
    EXPECT_EQ(printers[1].name, "tessolan-test");
    EXPECT_TRUE(printers[1].is_default);
    EXPECT_EQ(printers[1].duplex, DuplexSupport::Yes);
    // Each with the papers of its driver: Letter, A4 and Legal.
    for (const PrinterEntry& printer : printers) {
        std::vector<std::string> papers;
        for (const MediaOption& option : printer.media) papers.push_back(option.keyword);
        // Sorted because the order in which the driver offers its papers is not what is being
        // checked.
        std::ranges::sort(papers);
        EXPECT_EQ(papers, (std::vector<std::string>{"iso_a4_210x297mm", "na_legal_8.5x14in",
                                                    "na_letter_8.5x11in"}))
            << printer.name;
    }
    // The same facts seen through lpstat. The space after the name keeps a longer printer name
    // with the same beginning from matching.
    const std::string lpstat = cups_command_output("lpstat -p -d");
    for (const PrinterEntry& printer : printers)
        EXPECT_NE(lpstat.find("printer " + printer.name + " "), std::string::npos) << lpstat;
    EXPECT_NE(lpstat.find("system default destination: tessolan-test"), std::string::npos);
}

TEST_F(CupsPrintingTest, PrintedJobArrivesWithItsBytesAndChoices) {
    // 612 by 792 points is 8.5 by 11 inches, the Letter paper expected in the job's attributes
    // below.
    const cos::Bytes pdf = sheets_pdf({{612, 792, 0}, {612, 792, 0}, {612, 792, 0}});
    PrintJobRequest request;
    request.document_name = "Quarterly report.pdf";
    request.copies = 2;
    // Appears at the server as "two-sided-long-edge".
    request.duplex = 1;
    request.monochrome = true;
    // Collects the (done, total) pairs of the progress callback; three sheets must give exactly
    // (0, 3) and (3, 3).
    std::vector<std::pair<std::uint64_t, std::uint64_t>> reports;
    auto result = run_print_job(
        cups_, pdf, request, [&](std::uint64_t d, std::uint64_t t) { reports.emplace_back(d, t); });
    ASSERT_TRUE(result) << result.error() << server_->log();
    EXPECT_EQ(*result, "spooled 3 sheet(s)");
    EXPECT_EQ(reports, (std::vector<std::pair<std::uint64_t, std::uint64_t>>{{0, 3}, {3, 3}}));
    // The job is only queued when run_print_job returns, so the output file must not be read
    // before the server has completed it.
    ASSERT_TRUE(server_->wait_for_completed_jobs("tessolan-test", 1)) << server_->log();
    // Upright sheets on upright paper need no turning, and the file must arrive byte for byte as
    // it was handed in.
    EXPECT_EQ(file_text(server_->output()), std::string(pdf.begin(), pdf.end()));
    // The server is new for this test, so its first job has number 1.
    const std::string attributes = job_attributes(1);
    for (const char* expected :
         {"copies (integer) = 2", "media (keyword) = na_letter_8.5x11in",
          "sides (keyword) = two-sided-long-edge", "print-color-mode (keyword) = monochrome",
          "print-scaling (keyword) = none",
          "document-name-supplied (nameWithoutLanguage) = Quarterly report.pdf"})
        EXPECT_NE(attributes.find(expected), std::string::npos) << expected << "\n" << attributes;
    cups_job_t* jobs = nullptr;
    const int count =
        cupsGetJobs2(CUPS_HTTP_DEFAULT, &jobs, "tessolan-test", 0, CUPS_WHICHJOBS_ALL);
    ASSERT_EQ(count, 1);
    EXPECT_STREQ(jobs[0].title, "Quarterly report.pdf");
    cupsFreeJobs(count, jobs);
    // Nothing may remain in the private temporary folder once the job is done.
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

// A sheet of 792 by 612 points meets paper of 612 by 792. It is wider than high and the paper is
// not, so place_sheets turns it by 270, and 0 + 270 is the /Rotate value expected in the output.
TEST_F(CupsPrintingTest, LandscapeSheetIsTurnedOntoUprightPaper) {
    PrintJobRequest request;
    request.document_name = "wide.pdf";
    request.printer = "tessolan-simplex";
    auto result = run_print_job(cups_, sheets_pdf({{792, 612, 0}}), request, {});
    ASSERT_TRUE(result) << result.error();
    ASSERT_TRUE(server_->wait_for_completed_jobs("tessolan-simplex", 1)) << server_->log();
    const std::filesystem::path out = server_->output("simplex");
    // The job file was rewritten for the turn, so its structure is checked before its page is
    // read.
    EXPECT_NE(cups_command_output("qpdf --check " + out.string()).find("No syntax or stream"),
              std::string::npos);
    QPDF qpdf;
    qpdf.processFile(out.c_str());
    auto pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_EQ(pages[0].getObjectHandle().getKey("/Rotate").getIntValue(), 270);
    EXPECT_NE(job_attributes(1).find("media (keyword) = na_letter_8.5x11in"), std::string::npos);
}

// Covers three refusals in turn: a paper the printer lacks, sheets of mixed sizes, and a queue
// that takes no jobs.
TEST_F(CupsPrintingTest, RefusedJobsSayWhyAndSendNothing) {
    PrintJobRequest request;
    request.document_name = "refused.pdf";
    // 841.89 / 72 is 11.69 and 1190.55 / 72 is 16.54, the inches named in the message.
    auto a3 = run_print_job(cups_, sheets_pdf({{841.89, 1190.55, 0}}), request, {});
    ASSERT_FALSE(a3);
    EXPECT_EQ(a3.error(),
              "tessolan-test has no 11.69 \u00d7 16.54 inch paper; choose a paper size it has, or "
              "add this one in its driver");
    // The second sheet is A4, 16.72 points narrower than the first, far beyond the half point that
    // place_sheets allows.
    auto mixed =
        run_print_job(cups_, sheets_pdf({{612, 792, 0}, {595.28, 841.89, 0}}), request, {});
    ASSERT_FALSE(mixed);
    EXPECT_NE(mixed.error().find("sheet 2 is 8.27 \u00d7 11.69 in"), std::string::npos)
        << mixed.error();
    // The printer can still be looked up after this, so the refusal comes when the job is created
    // and carries the "Failed to start job" step.
    cups_command_output("cupsreject tessolan-test");
    auto rejected = run_print_job(cups_, sheets_pdf({{612, 792, 0}}), request, {});
    ASSERT_FALSE(rejected);
    EXPECT_TRUE(rejected.error().starts_with("CUPS print job error: Failed to start job: "))
        << rejected.error();
    // "-W all" lists completed jobs as well, so empty output shows that none of the three attempts
    // created a job.
    EXPECT_EQ(cups_command_output("lpstat -W all -o tessolan-test"), "");
    EXPECT_TRUE(std::filesystem::is_empty(tmp_));
}

}  // namespace
}  // namespace ts::winprint
