/*
 * Checks how a print-ready PDF's sheets are read, turned onto the job's paper and written back.
 * The input PDFs come from sheets_pdf; read_print_ready_pdf turns them into JobSheet values,
 * place_sheets is checked on plain values alone, and write_job_pdf output is opened again with
 * libqpdf so that a second reader confirms the rotations. Two helpers rebuild a plain file so that
 * the reader also meets a cross-reference stream and an appended update.
 */
#include "winprint/job_sheets.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>

#include "winprint/testing/sheet_pdf.hpp"

namespace ts::winprint {
namespace {

using testing::sheets_pdf;
using testing::TestSheet;

TEST(JobSheets, ReadsBoxesAndRotations) {
    // The third sheet's 450 must come back as 90, since JobSheet holds only 0, 90, 180 or 270: 450
    // - 360 = 90.
    auto document =
        read_print_ready_pdf(sheets_pdf({{612, 792, 0}, {792, 612, 90}, {595.28, 841.89, 450}}));
    ASSERT_TRUE(document) << document.error();
    EXPECT_EQ(document->sheets,
              (std::vector<JobSheet>{
                  {0, 0, 612, 792, 0}, {0, 0, 792, 612, 90}, {0, 0, 595.28, 841.89, 90}}));
    // A quarter turn swaps the sides, so a 792 × 612 box at 90 is displayed as 612 × 792.
    EXPECT_EQ(displayed_size(document->sheets[1]), (std::pair<double, double>{612, 792}));
}

TEST(JobSheets, RefusesWhatIsNoPrintReadyPdf) {
    const std::string no_pdf = "hello, printer";
    auto garbage = read_print_ready_pdf(cos::Bytes(no_pdf.begin(), no_pdf.end()));
    ASSERT_FALSE(garbage);
    // Only the fixed start is compared, because the reason that follows it depends on how the
    // reading failed.
    EXPECT_TRUE(garbage.error().starts_with("the print-ready PDF could not be read for printing: "))
        << garbage.error();
    // A PDF without pages has to fail as well; callers take sheets.front() without testing for an
    // empty list.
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
    // Only sheets that must change appear in a result, with indexes from 0, while the error text
    // counts from 1: index 2 is "sheet 3". A portrait sheet on landscape paper turns to 90, a
    // landscape one on portrait paper to 270, and a wide box already at 90 needs nothing. The
    // 612.4 × 791.6 sheet is 0.4 points off on both sides and still counts as Letter. Zero and
    // infinite paper sides give the printer's error instead of a size mismatch.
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
    // Only index 1 has a placement, so sheets 0 and 2 must come through with the rotation they
    // had.
    auto written = write_job_pdf(*document, {{1, 270}});
    ASSERT_TRUE(written) << written.error();
    QPDF qpdf;
    // libqpdf reads from this memory without copying it, so `written` has to outlive `qpdf`.
    qpdf.processMemoryFile("job.pdf", reinterpret_cast<const char*>(written->data()),
                           written->size());
    std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
    ASSERT_EQ(pages.size(), 3u);
    EXPECT_EQ(pages[1].getObjectHandle().getKey("/Rotate").getIntValue(), 270);
    EXPECT_EQ(pages[0].getObjectHandle().getKey("/Rotate").getIntValue(), 0);
    // Comes after the pages have been read, because libqpdf loads objects lazily and may warn only
    // then.
    EXPECT_TRUE(qpdf.getWarnings().empty());
}

// The file rewritten by libqpdf with its objects in object streams, so its
// cross-reference section is a stream.
cos::Bytes with_object_streams(const cos::Bytes& file) {
    QPDF qpdf;
    qpdf.processMemoryFile("in.pdf", reinterpret_cast<const char*>(file.data()), file.size());
    QPDFWriter writer(qpdf);
    writer.setOutputMemory();
    writer.setObjectStreamMode(qpdf_o_generate);
    writer.write();
    // The buffer exists only after write(), and its bytes are copied out before the writer goes
    // away.
    const std::shared_ptr<Buffer> out(writer.getBufferSharedPointer());
    return cos::Bytes(out->getBuffer(), out->getBuffer() + out->getSize());
}

// The file with an update appended that turns sheet 1 (object 4) by 180
// degrees, its section pointing back at the first.
cos::Bytes with_update_turning_first_sheet(const cos::Bytes& file) {
    std::string text(file.begin(), file.end());
    const std::size_t mark = text.rfind("startxref");
    // The 9 is the length of "startxref". The text cut out still has line breaks around the
    // number; std::stoul skips the leading ones and stops at the trailing ones.
    const std::string previous = text.substr(mark + 9, text.find("%%EOF", mark) - mark - 9);
    // The new object's byte offset is the old length of the file, so it must be taken before
    // anything is appended; the same holds for `xref` below.
    const std::size_t object = text.size();
    text +=
        "4 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Rotate 180 "
        "/Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>\nendobj\n";
    const std::size_t xref = text.size();
    // A table entry has a fixed width, hence the ten-digit offset and the space before the line
    // break. The object numbers and /Size 8 are literals that fit the numbering of the two-sheet
    // file used here.
    text += fmt::format(
        "xref\n4 1\n{:010} 00000 n \ntrailer\n<< /Size 8 /Root 1 0 R /Prev {} >>\n"
        "startxref\n{}\n%%EOF\n",
        object, std::stoul(previous), xref);
    return cos::Bytes(text.begin(), text.end());
}

TEST(JobSheets, ReadsEveryKindOfCrossReferenceSection) {
    const cos::Bytes plain = sheets_pdf({{612, 792, 0}, {792, 612, 90}});
    const std::vector<JobSheet> as_made{{0, 0, 612, 792, 0}, {0, 0, 792, 612, 90}};
    struct Case {
        const char* name;
        cos::Bytes file;
        std::vector<JobSheet> sheets;
    };
    const std::vector<Case> cases{
        {"table", plain, as_made},
        {"stream", with_object_streams(plain), as_made},
        {"update",
         with_update_turning_first_sheet(plain),
         {{0, 0, 612, 792, 180}, {0, 0, 792, 612, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto document = read_print_ready_pdf(c.file);
        ASSERT_TRUE(document) << document.error();
        EXPECT_EQ(document->sheets, c.sheets);
        // Every sheet turned still reads back, as libqpdf sees it.
        auto written = write_job_pdf(*document, {{0, 90}, {1, 0}});
        ASSERT_TRUE(written) << written.error();
        QPDF qpdf;
        qpdf.processMemoryFile("job.pdf", reinterpret_cast<const char*>(written->data()),
                               written->size());
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(qpdf).getAllPages();
        ASSERT_EQ(pages.size(), 2u);
        // A placement replaces the old rotation and is not added to it: in the update case sheet 0
        // goes from 180 to 90, not to 270.
        EXPECT_EQ(pages[0].getObjectHandle().getKey("/Rotate").getIntValue(), 90);
        EXPECT_EQ(pages[1].getObjectHandle().getKey("/Rotate").getIntValue(), 0);
        EXPECT_TRUE(qpdf.getWarnings().empty());
    }
}

}  // namespace
}  // namespace ts::winprint
