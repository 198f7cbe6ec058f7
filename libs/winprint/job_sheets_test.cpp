#include "winprint/job_sheets.hpp"

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <string>

#include "winprint/testing/sheet_pdf.hpp"

namespace ts::winprint {
namespace {

using testing::sheets_pdf;
using testing::TestSheet;

TEST(JobSheets, ReadsBoxesAndRotations) {
    auto document =
        read_print_ready_pdf(sheets_pdf({{612, 792, 0}, {792, 612, 90}, {595.28, 841.89, 450}}));
    ASSERT_TRUE(document) << document.error();
    EXPECT_EQ(document->sheets,
              (std::vector<JobSheet>{
                  {0, 0, 612, 792, 0}, {0, 0, 792, 612, 90}, {0, 0, 595.28, 841.89, 90}}));
    EXPECT_EQ(displayed_size(document->sheets[1]), (std::pair<double, double>{612, 792}));
}

TEST(JobSheets, RefusesWhatIsNoPrintReadyPdf) {
    const std::string no_pdf = "hello, printer";
    auto garbage = read_print_ready_pdf(cos::Bytes(no_pdf.begin(), no_pdf.end()));
    ASSERT_FALSE(garbage);
    EXPECT_TRUE(garbage.error().starts_with("the print-ready PDF could not be read for printing: "))
        << garbage.error();
    auto empty = read_print_ready_pdf(sheets_pdf({}));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), "the print-ready PDF has no pages");
}

TEST(JobSheets, TurnsSheetsToThePaperOrRefusesAnotherSize) {
    struct Case {
        std::vector<JobSheet> sheets;
        double width;
        double height;
        std::expected<std::vector<SheetPlacement>, std::string> placed;
    };
    const JobSheet letter{0, 0, 612, 792, 0};
    const JobSheet wide{0, 0, 792, 612, 0};
    const std::vector<Case> cases{
        {{letter, letter}, 612, 792, std::vector<SheetPlacement>{}},
        {{letter}, 792, 612, std::vector<SheetPlacement>{{0, 90}}},
        {{letter, wide}, 612, 792, std::vector<SheetPlacement>{{1, 270}}},
        {{letter, {0, 0, 792, 612, 90}}, 612, 792, std::vector<SheetPlacement>{}},
        {{letter, {0, 0, 612.4, 791.6, 0}}, 612, 792, std::vector<SheetPlacement>{}},
        {{letter, letter, {0, 0, 612, 1008, 0}},
         612,
         792,
         std::unexpected(std::string(
             "CUPS prints one paper size per job: sheet 3 is 8.50 \u00d7 14.00 in, the job's "
             "paper 8.50 \u00d7 11.00 in; print the sheets of each size separately"))},
        {{letter},
         0,
         792,
         std::unexpected(std::string("the printer reported a paper size that is not usable"))},
        {{letter},
         612,
         std::numeric_limits<double>::infinity(),
         std::unexpected(std::string("the printer reported a paper size that is not usable"))},
    };
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(place_sheets(cases[i].sheets, cases[i].width, cases[i].height), cases[i].placed)
            << "case " << i;
}

TEST(JobSheets, JobPdfCarriesTheNewTurnsAndEverySheet) {
    auto document = read_print_ready_pdf(sheets_pdf({{612, 792, 0}, {792, 612, 0}, {612, 792, 0}}));
    ASSERT_TRUE(document);
    auto written = write_job_pdf(*document, {{1, 270}});
    ASSERT_TRUE(written) << written.error();
    QPDF qpdf;
    qpdf.processMemoryFile("job.pdf", reinterpret_cast<const char*>(written->data()),
                           written->size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].getObjectHandle().getKey("/Rotate").getIntValue(), 270);
    EXPECT_EQ(pages[0].getObjectHandle().getKey("/Rotate").getIntValue(), 0);
    EXPECT_TRUE(qpdf.getWarnings().empty());
}

}  // namespace
}  // namespace ts::winprint
