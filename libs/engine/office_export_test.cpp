#include "engine/office_export.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <sstream>

#include "engine/document_edit.hpp"
#include "engine/edit_history.hpp"
#include "engine/testing/session_files.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "export/testing/export_fixtures.hpp"
#include "fonts/text_width.hpp"
#include "render/testing/pdf_builder.hpp"

namespace ts::engine {
namespace {

using export_::testing::run_program;
using export_::testing::TempFolder;

constexpr std::string_view kFonts =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold >> "
    "/F3 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Oblique >> >>";

std::string line(std::string_view font, double size, double x, double y, std::string_view text) {
    std::ostringstream out;
    out << "BT /" << font << " " << size << " Tf " << x << " " << y << " Td (" << text
        << ") Tj ET\n";
    return out.str();
}

const std::vector<std::vector<std::string>> kTable = {{"Region", "Units", "Price"},
                                                      {"North", "120", "4.50"},
                                                      {"South", "95", "3.75"},
                                                      {"West", "210", "5.10"}};

// Two Letter pages: a bold heading, body text, an italic line, a table of
// four rows and three columns and a picture; then a line and a run turned a
// quarter counter-clockwise. The picture is one object; `pages` more pages
// each draw it again.
std::string report_pdf(int more_pages = 0) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    // 2 x 2 RGB pixels: red, green, blue, white.
    const int image = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 2 /Height 2 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8",
        std::string("\xFF\x00\x00\x00\xFF\x00\x00\x00\xFF\xFF\xFF\xFF", 12));
    const std::string resources =
        "<< " + std::string(kFonts) + " /XObject << /Im1 " + std::to_string(image) + " 0 R >> >>";
    std::string first = line("F2", 18, 72, 720, "Quarterly Report") +
                        line("F1", 11, 72, 690, "Sales grew in every region this quarter.") +
                        line("F3", 11, 72, 675, "Figures are in thousands.");
    for (std::size_t r = 0; r < kTable.size(); ++r)
        for (std::size_t c = 0; c < kTable[r].size(); ++c)
            first += line("F1", 11, 72 + 130.0 * static_cast<double>(c),
                          600 - 20.0 * static_cast<double>(r), kTable[r][c]);
    first += "q 100 0 0 80 72 380 cm /Im1 Do Q\n";
    const std::string second = line("F1", 12, 72, 720, "Second page closing remarks") +
                               "BT /F1 14 Tf 0 1 -1 0 300 300 Tm (Turned sideways) Tj ET\n";
    std::vector<std::string> contents = {first, second};
    for (int i = 0; i < more_pages; ++i) contents.push_back("q 50 0 0 40 72 100 cm /Im1 Do Q\n");
    std::string kids;
    for (const std::string& content : contents) {
        const int stream = pdf.add_stream("", content);
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Resources " + resources +
                                       " /Contents " + std::to_string(stream) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(contents.size()) +
                      " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

const export_::ExportRun* run_with(const export_::ExportPage& page, std::string_view text) {
    for (const export_::ExportRun& run : page.runs)
        if (run.text == text) return &run;
    return nullptr;
}

TEST(ExportPages, RunsByLineWithStylesAndPictures) {
    const Session session = testing::open_test_session(report_pdf(), std::nullopt, "report.pdf");
    const std::vector<export_::ExportPage> pages = export_pages(office_export_job(session)).pages;
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].width, 612);
    EXPECT_EQ(pages[0].height, 792);
    const export_::ExportRun* heading = run_with(pages[0], "Quarterly Report");
    ASSERT_NE(heading, nullptr);
    EXPECT_TRUE(heading->bold);
    EXPECT_FALSE(heading->italic);
    EXPECT_NEAR(heading->font_size, 18, 1e-9);
    EXPECT_NEAR(heading->x0, 72, 0.5);
    EXPECT_GT(heading->y1, 720);
    EXPECT_LT(heading->y0, 720);
    const export_::ExportRun* italic = run_with(pages[0], "Figures are in thousands.");
    ASSERT_NE(italic, nullptr);
    EXPECT_TRUE(italic->italic);
    // Every cell of the table is a run of its own, one line each.
    for (const auto& row : kTable)
        for (const std::string& cell : row) EXPECT_NE(run_with(pages[0], cell), nullptr) << cell;
    EXPECT_EQ(pages[0].runs.size(), 3u + 12u);
    ASSERT_EQ(pages[0].images.size(), 1u);
    const export_::ExportImage& picture = pages[0].images[0];
    EXPECT_EQ(picture.extension, "png");
    EXPECT_NEAR(picture.x0, 72, 0.01);
    EXPECT_NEAR(picture.y0, 380, 0.01);
    EXPECT_NEAR(picture.x1, 172, 0.01);
    EXPECT_NEAR(picture.y1, 460, 0.01);
    EXPECT_DOUBLE_EQ(picture.shown_width, 100);
    EXPECT_DOUBLE_EQ(picture.shown_height, 80);
    ASSERT_TRUE(picture.data);
    EXPECT_TRUE(export_::testing::text_of(*picture.data).starts_with("\x89PNG"));
    const export_::ExportRun* turned = run_with(pages[1], "Turned sideways");
    ASSERT_NE(turned, nullptr);
    EXPECT_NEAR(turned->rotation, 90, 1e-4);
    // Turned about its baseline at x = 300: the descent reaches past it.
    EXPECT_LT(turned->x1, 305);
    EXPECT_GT(turned->x0, 280);
    EXPECT_GT(turned->y1 - turned->y0, 50);
}

// A picture drawn inside a form, inside a tagged figure with alternate
// text, and a second one straight on the page with none.
std::string figure_in_form_pdf() {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int page = pdf.reserve();
    const int image = pdf.add_stream(
        "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceRGB "
        "/BitsPerComponent 8",
        std::string("\xFF\x00\x00", 3));
    const std::string images = "/XObject << /Im1 " + std::to_string(image) + " 0 R >>";
    const int form = pdf.add_stream(
        "/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " + images + " >>",
        "q 100 0 0 80 72 600 cm /Im1 Do Q");
    const int content = pdf.add_stream("",
                                       "/Figure << /MCID 0 >> BDC /Fm1 Do EMC\n"
                                       "q 50 0 0 40 300 100 cm /Im1 Do Q\n");
    const int root = pdf.reserve();
    const int figure =
        pdf.add("<< /Type /StructElem /S /Figure /P " + std::to_string(root) + " 0 R /Pg " +
                std::to_string(page) + " 0 R /K 0 /Alt (A red square & more) >>");
    pdf.set(root, "<< /Type /StructTreeRoot /K [" + std::to_string(figure) +
                      " 0 R] /ParentTree << /Nums [0 [" + std::to_string(figure) + " 0 R]] >> >>");
    pdf.set(page, "<< /Type /Page /Parent " + std::to_string(tree) +
                      " 0 R /MediaBox [0 0 612 792] /StructParents 0 /Resources << " + images +
                      " /XObject << /Fm1 " + std::to_string(form) + " 0 R /Im1 " +
                      std::to_string(image) + " 0 R >> >> /Contents " + std::to_string(content) +
                      " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) +
                         " 0 R /MarkInfo << /Marked true >> /StructTreeRoot " +
                         std::to_string(root) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

TEST(ExportPages, PicturesInsideFormsWithTheirAlternateText) {
    const Session session = testing::open_test_session(figure_in_form_pdf(), std::nullopt);
    const ExportedPages exported = export_pages(office_export_job(session));
    ASSERT_EQ(exported.pages.size(), 1u);
    const std::vector<export_::ExportImage>& images = exported.pages[0].images;
    ASSERT_EQ(images.size(), 2u);
    EXPECT_NEAR(images[0].x0, 72, 0.01);
    EXPECT_NEAR(images[0].y1, 680, 0.01);
    EXPECT_EQ(images[0].alt, "A red square & more");
    EXPECT_EQ(images[1].alt, "");
    const OfficeExportJob job = office_export_job(session);
    const auto docx = export_document(job, ExportFormat::Docx);
    ASSERT_TRUE(docx.has_value());
    const auto parts = export_::testing::read_zip(*docx->bytes);
    const auto document = export_::testing::part_text(parts, "word/document.xml");
    ASSERT_TRUE(document.has_value());
    EXPECT_EQ(export_::testing::count_of(*document, "descr=\"A red square &amp; more\""), 1u);
    EXPECT_EQ(export_::testing::count_of(*document, "descr="), 1u);
    const auto html = export_document(job, ExportFormat::Html);
    ASSERT_TRUE(html.has_value());
    const std::string page = export_::testing::text_of(*html->bytes);
    EXPECT_NE(page.find("<img alt=\"A red square &amp; more\" src="), std::string::npos);
    EXPECT_NE(page.find("<img alt=\"\" src="), std::string::npos);
    const auto pptx = export_document(job, ExportFormat::Pptx);
    ASSERT_TRUE(pptx.has_value());
    const auto slide = export_::testing::part_text(export_::testing::read_zip(*pptx->bytes),
                                                   "ppt/slides/slide1.xml");
    ASSERT_TRUE(slide.has_value());
    EXPECT_EQ(export_::testing::count_of(*slide, "descr=\"A red square &amp; more\""), 1u);
}

TEST(ExportPages, ATurnedPageGivesBlocksWithinItsShownSize) {
    std::vector<render::fixtures::TestPage> pages(1);
    pages[0].entries = "/MediaBox [0 0 200 100] /Rotate 90";
    pages[0].resources = "<< " + std::string(kFonts) + " >>";
    pages[0].content =
        line("F1", 10, 20, 60, "Across the long side") + line("F1", 10, 150, 10, "Corner");
    const std::vector<std::uint8_t> bytes = render::fixtures::make_pdf(pages);
    const Session session =
        testing::open_test_session(std::string(bytes.begin(), bytes.end()), std::nullopt);
    const std::vector<export_::ExportPage> exported =
        export_pages(office_export_job(session)).pages;
    ASSERT_EQ(exported.size(), 1u);
    EXPECT_EQ(exported[0].width, 100);
    EXPECT_EQ(exported[0].height, 200);
    ASSERT_EQ(exported[0].runs.size(), 2u);
    for (const export_::ExportRun& run : exported[0].runs) {
        EXPECT_GE(run.x0, 0) << run.text;
        EXPECT_LE(run.x1, 100) << run.text;
        EXPECT_GE(run.y0, 0) << run.text;
        EXPECT_LE(run.y1, 200) << run.text;
        EXPECT_NEAR(run.rotation, -90, 1e-4) << run.text;
        // Upright text on the stored page runs down the page as shown.
        EXPECT_GT(run.y1 - run.y0, run.x1 - run.x0) << run.text;
    }
}

TEST(ExportPages, APictureOnEveryPageIsEncodedOnce) {
    const Session session = testing::open_test_session(report_pdf(498), std::nullopt);
    const std::vector<export_::ExportPage> pages = export_pages(office_export_job(session)).pages;
    ASSERT_EQ(pages.size(), 500u);
    const export_::SharedBytes first = pages[0].images.at(0).data;
    std::size_t placements = 0;
    for (const export_::ExportPage& page : pages)
        for (const export_::ExportImage& image : page.images) {
            EXPECT_EQ(image.data.get(), first.get());
            ++placements;
        }
    EXPECT_EQ(placements, 499u);
}

// The text is read from the pages as they are now, unsaved edits included.
TEST(ExportPages, TheTextOfThePagesAsEdited) {
    Engine engine;
    const std::string pdf = report_pdf();
    const DocumentId id =
        testing::open_in(engine, cos::share_bytes(cos::Bytes(pdf.begin(), pdf.end())));
    ASSERT_TRUE(apply_to_document(engine, id, edits::DeletePages{{0}}));
    const ExportedPages exported = export_pages(office_export_job(*find_session(engine, id)));
    ASSERT_EQ(exported.pages.size(), 1u);
    EXPECT_NE(run_with(exported.pages[0], "Second page closing remarks"), nullptr);
    EXPECT_EQ(run_with(exported.pages[0], "Quarterly Report"), nullptr);
}

TEST(ExportTitle, TheTitleElseTheFileName) {
    struct Case {
        std::string file_name;
        std::optional<std::string> title;
        std::string expected;
    };
    const Case cases[] = {
        {"a.pdf.pdf", std::nullopt, "a"},
        {"Report.PDF", std::nullopt, "Report.PDF"},
        {"notes", std::nullopt, "notes"},
        {"x.pdf", "Annual <Report>", "Annual <Report>"},
        {"y.pdf", "", "y"},
    };
    for (const Case& c : cases) {
        Session session;
        session.file_name = c.file_name;
        session.structure.inspected.title = c.title;
        EXPECT_EQ(export_title(session), c.expected) << c.file_name;
    }
}

TEST(ExportFormat, NumbersAndTheFallback) {
    EXPECT_EQ(export_format(0), ExportFormat::Docx);
    EXPECT_EQ(export_format(1), ExportFormat::Pptx);
    EXPECT_EQ(export_format(2), ExportFormat::Html);
    EXPECT_EQ(export_format(3), ExportFormat::Rtf);
    EXPECT_EQ(export_format(4), ExportFormat::Docx);
    EXPECT_EQ(export_format(255), ExportFormat::Docx);
}

TEST(ExportDocument, ReportsEachPageAndStopsWhenAsked) {
    const Session session = testing::open_test_session(report_pdf(), std::nullopt, "report.pdf");
    const OfficeExportJob job = office_export_job(session);
    std::vector<std::pair<std::size_t, std::size_t>> seen;
    const auto all =
        export_document(job, ExportFormat::Html, [&](std::size_t done, std::size_t total) {
            seen.emplace_back(done, total);
            return true;
        });
    ASSERT_TRUE(all.has_value());
    EXPECT_EQ(seen, (std::vector<std::pair<std::size_t, std::size_t>>{{1, 2}, {2, 2}}));
    std::size_t calls = 0;
    const auto stopped = export_document(job, ExportFormat::Html, [&](std::size_t, std::size_t) {
        ++calls;
        return false;
    });
    ASSERT_FALSE(stopped.has_value());
    EXPECT_EQ(stopped.error().message(), "The export was stopped");
    EXPECT_EQ(calls, 1u);
}

// A view-only document's text is still read as its pages show it; its
// pictures, which need the editable document, are named as left out rather
// than dropped without a word.
TEST(ExportDocument, AViewOnlySessionNamesThePicturesItLeavesOut) {
    const Session session = testing::open_test_session(testing::view_only_file(), std::nullopt);
    ASSERT_FALSE(session.document.has_value());
    const ExportedPages pages = export_pages(office_export_job(session));
    EXPECT_EQ(pages.pages.size(), 2u);
    EXPECT_EQ(pages.left_out, LeftOut{"pictures: the document opens view-only"});
    const auto html = export_document(office_export_job(session), ExportFormat::Html);
    ASSERT_TRUE(html.has_value());
    EXPECT_EQ(html->left_out, pages.left_out);
    EXPECT_NE(testing::text_of(html->bytes).find("<hr>"), std::string::npos);
}

}  // namespace
}  // namespace ts::engine

namespace ts::engine {
namespace {

// The words of a text, each cut of the punctuation around it.
std::multiset<std::string> words_of(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // LibreOffice's byte-order mark
    std::multiset<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) {
        const auto is_edge = [](char c) { return std::ispunct(static_cast<unsigned char>(c)); };
        while (!word.empty() && is_edge(word.back())) word.pop_back();
        while (!word.empty() && is_edge(word.front())) word.erase(word.begin());
        if (!word.empty()) words.insert(word);
    }
    return words;
}

// The words of `expected` that `text` lacks.
std::vector<std::string> missing_words(const std::string& expected, const std::string& text) {
    const std::multiset<std::string> have = words_of(text);
    std::vector<std::string> missing;
    for (const std::string& word : words_of(expected))
        if (!have.contains(word)) missing.push_back(word);
    return missing;
}

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct Exported {
    TempFolder folder;
    std::string pdf;
    std::string docx, pptx, html, rtf;
};

// The report's four exports written beside it.
void write_exports(Exported& out, const std::string& pdf) {
    const Session session = testing::open_test_session(pdf, std::nullopt, "report.pdf");
    out.pdf = out.folder.write("report.pdf", cos::Bytes(pdf.begin(), pdf.end()));
    const auto write = [&](ExportFormat format, const std::string& name) {
        const auto bytes = export_document(office_export_job(session), format);
        EXPECT_TRUE(bytes.has_value()) << name;
        return out.folder.write(name, bytes ? *bytes->bytes : cos::Bytes{});
    };
    // Names of their own: LibreOffice names what it converts by them.
    out.docx = write(ExportFormat::Docx, "word.docx");
    out.pptx = write(ExportFormat::Pptx, "slides.pptx");
    out.html = write(ExportFormat::Html, "web.html");
    out.rtf = write(ExportFormat::Rtf, "rich.rtf");
}

std::string python(const TempFolder& folder, const std::string& script, const std::string& file) {
    const std::string path = folder.write("check.py", cos::Bytes(script.begin(), script.end()));
    const export_::testing::ProgramResult result =
        run_program("/usr/bin/python3 " + path + " " + file);
    EXPECT_EQ(result.exit_code, 0) << result.output;
    return result.output;
}

// LibreOffice with a profile of its own in the folder, converting only
// the exported files.
export_::testing::ProgramResult soffice(const TempFolder& folder, const std::string& to,
                                        const std::string& files) {
    const std::string profile = "file://" + (folder.path() / "profile").string();
    const std::string out = (folder.path() / "converted").string();
    return run_program("soffice -env:UserInstallation=" + profile +
                       " --headless --norestore --convert-to " + to + " --outdir " + out + " " +
                       files);
}

class IndependentReaders : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        exported_ = new Exported;
        write_exports(*exported_, report_pdf());
        const auto text = run_program("pdftotext " + exported_->pdf + " -");
        ASSERT_EQ(text.exit_code, 0) << text.output;
        pdf_words_ = new std::string(text.output);
    }
    static void TearDownTestSuite() {
        delete exported_;
        delete pdf_words_;
    }
    static Exported* exported_;
    static std::string* pdf_words_;
};
Exported* IndependentReaders::exported_ = nullptr;
std::string* IndependentReaders::pdf_words_ = nullptr;

TEST_F(IndependentReaders, ZipReadersTestThePackages) {
    for (const std::string& file : {exported_->docx, exported_->pptx}) {
        const auto unzip = run_program("unzip -t " + file);
        EXPECT_EQ(unzip.exit_code, 0) << unzip.output;
        EXPECT_NE(unzip.output.find("No errors detected"), std::string::npos) << unzip.output;
        EXPECT_EQ(
            python(exported_->folder,
                   "import sys, zipfile\nprint(zipfile.ZipFile(sys.argv[1]).testzip())\n", file),
            "None\n");
    }
}

TEST_F(IndependentReaders, PythonDocxReadsParagraphsTableAndSections) {
    const std::string read =
        python(exported_->folder,
               "import sys, docx\n"
               "d = docx.Document(sys.argv[1])\n"
               "print('sections', len(d.sections))\n"
               "for p in d.paragraphs:\n"
               "    if p.text: print('P', p.style.name, p.text)\n"
               "for t in d.tables:\n"
               "    for r in t.rows: print('R', '|'.join(c.text for c in r.cells))\n",
               exported_->docx);
    EXPECT_NE(read.find("sections 2\n"), std::string::npos) << read;
    EXPECT_NE(read.find("P Heading 1 Quarterly Report\n"), std::string::npos) << read;
    EXPECT_NE(read.find("P Normal Sales grew in every region this quarter.\n"), std::string::npos)
        << read;
    EXPECT_NE(
        read.find("R Region|Units|Price\nR North|120|4.50\nR South|95|3.75\nR West|210|5.10\n"),
        std::string::npos)
        << read;
}

// The text LibreOffice saves of a Word document leaves out its text boxes
// (the turned page is all text boxes): the words of the flowing first page
// are read there, every page's words from the PDF LibreOffice prints.
TEST_F(IndependentReaders, LibreOfficeReadsTheWords) {
    const std::filesystem::path out = exported_->folder.path() / "converted";
    const auto text =
        soffice(exported_->folder, "txt:Text", exported_->docx + " " + exported_->rtf);
    ASSERT_EQ(text.exit_code, 0) << text.output;
    const auto first_page = run_program("pdftotext -l 1 " + exported_->pdf + " -");
    const std::string word_text = read_file(out / "word.txt");
    EXPECT_EQ(missing_words(first_page.output, word_text), std::vector<std::string>{}) << word_text;
    const std::string rich_text = read_file(out / "rich.txt");
    EXPECT_EQ(missing_words(*pdf_words_, rich_text), std::vector<std::string>{}) << rich_text;

    const auto printed = soffice(exported_->folder, "pdf", exported_->docx + " " + exported_->pptx);
    ASSERT_EQ(printed.exit_code, 0) << printed.output;
    const auto word_pdf = run_program("pdftotext " + (out / "word.pdf").string() + " -");
    EXPECT_EQ(missing_words(*pdf_words_, word_pdf.output), std::vector<std::string>{})
        << word_pdf.output;
    // A table column is as wide as its text was on the page; drawn in
    // LibreOffice's stand-in for the theme's font, a word of the last column
    // may wrap, so the slides' words are looked for in their text without
    // white space.
    const auto slides = run_program("pdftotext " + (out / "slides.pdf").string() + " -");
    std::string joined;
    for (const char c : slides.output)
        if (!std::isspace(static_cast<unsigned char>(c))) joined += c;
    for (const std::string& word : words_of(*pdf_words_))
        EXPECT_NE(joined.find(word), std::string::npos) << word << " in\n" << slides.output;
    const auto pages = run_program("pdfinfo " + (out / "word.pdf").string());
    EXPECT_NE(pages.output.find("Pages:           2\n"), std::string::npos) << pages.output;
}

TEST_F(IndependentReaders, Html5libParsesTheWordsAndPictures) {
    const std::string read =
        python(exported_->folder,
               "import sys, os, base64, subprocess, html5lib\n"
               "parser = html5lib.HTMLParser(tree=html5lib.getTreeBuilder('etree'), strict=True,\n"
               "                             namespaceHTMLElements=False)\n"
               "doc = parser.parse(open(sys.argv[1], 'rb'))\n"
               "print('TEXT', ' '.join(doc.find('body').itertext()))\n"
               "for n, img in enumerate(doc.iter('img')):\n"
               "    head, data = img.get('src').split(',', 1)\n"
               "    path = os.path.join(os.path.dirname(sys.argv[1]), 'picture%d' % n)\n"
               "    open(path, 'wb').write(base64.b64decode(data, validate=True))\n"
               "    shown = subprocess.run(['identify', '-format', '%m %w %h', path],\n"
               "                           capture_output=True, text=True, check=True).stdout\n"
               "    print('IMG', head, shown)\n",
               exported_->html);
    const std::size_t pictures = read.find("\nIMG ");
    ASSERT_NE(pictures, std::string::npos) << read;
    EXPECT_EQ(missing_words(*pdf_words_, read.substr(0, pictures)), std::vector<std::string>{})
        << read;
    EXPECT_EQ(read.substr(pictures), "\nIMG data:image/png;base64 PNG 2 2\n");
}

TEST_F(IndependentReaders, UnrtfReadsTheWords) {
    const auto text = run_program("unrtf --text " + exported_->rtf);
    ASSERT_EQ(text.exit_code, 0) << text.output;
    EXPECT_EQ(missing_words(*pdf_words_, text.output), std::vector<std::string>{}) << text.output;
}

// A one-page Letter document; `extra` adds objects and gives the page's
// resources.
std::string letter_document(const std::function<std::string(render::fixtures::PdfBuilder&)>& extra,
                            const std::string& content) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const std::string resources = extra(pdf);
    const int stream = pdf.add_stream("", content);
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 612 792] /Resources " + resources +
                             " /Contents " + std::to_string(stream) + " 0 R >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + std::to_string(page) + " 0 R] /Count 1 >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

std::string form_text_pdf() {
    return letter_document(
        [](render::fixtures::PdfBuilder& pdf) {
            const int form =
                pdf.add_stream("/Type /XObject /Subtype /Form /BBox [0 0 612 792] /Resources << " +
                                   std::string(kFonts) + " >>",
                               line("F1", 12, 72, 700, "Words drawn inside a form") +
                                   line("F1", 12, 72, 680, "reach the export as well"));
            return "<< /XObject << /Fm1 " + std::to_string(form) + " 0 R >> >>";
        },
        "q /Fm1 Do Q\n");
}

// Glyphs are boxes named after the letters they stand for.
std::string type3_pdf() {
    return letter_document(
        [](render::fixtures::PdfBuilder& pdf) {
            const int box = pdf.add_stream("", "500 0 0 0 450 700 d1 0 0 450 700 re f");
            const int space = pdf.add_stream("", "250 0 0 0 0 0 d1");
            std::string procs = "/space " + std::to_string(space) + " 0 R";
            std::string widths = "250";
            for (char c = 'a'; c <= 'z'; ++c) {
                procs += std::string(" /") + c + " " + std::to_string(box) + " 0 R";
            }
            for (int code = 33; code <= 'z'; ++code) widths += code >= 'a' ? " 500" : " 0";
            return "<< /Font << /T3 << /Type /Font /Subtype /Type3 /FontBBox [0 0 1000 1000] "
                   "/FontMatrix [0.001 0 0 0.001 0 0] /CharProcs << " +
                   procs +
                   " >> /Encoding << /Type /Encoding /Differences [32 /space 97 /a /b /c /d /e /f "
                   "/g /h /i /j /k /l /m /n /o /p /q /r /s /t /u /v /w /x /y /z] >> /FirstChar 32 "
                   "/LastChar 122 /Widths [" +
                   widths + "] >> >> >>";
        },
        "BT /T3 14 Tf 72 700 Td (boxes named after letters) Tj 0 -20 Td (make words too) Tj "
        "ET\n");
}

// A CID font of the Japan1 collection, not embedded, without ToUnicode: the
// characters come from the collection's own mapping.
std::string cid_pdf() {
    return letter_document(
        [](render::fixtures::PdfBuilder& pdf) {
            const int descriptor = pdf.add(
                "<< /Type /FontDescriptor /FontName /KozMinPr6N-Regular /Flags 4 /FontBBox [0 "
                "-200 1000 800] /ItalicAngle 0 /Ascent 800 /Descent -200 /CapHeight 700 /StemV 80 "
                ">>");
            const int cid_font = pdf.add(
                "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /KozMinPr6N-Regular "
                "/CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) /Supplement 6 >> "
                "/FontDescriptor " +
                std::to_string(descriptor) + " 0 R /DW 600 >>");
            return "<< /Font << /C1 << /Type /Font /Subtype /Type0 /BaseFont /KozMinPr6N-Regular "
                   "/Encoding /Identity-H /DescendantFonts [" +
                   std::to_string(cid_font) + " 0 R] >> >> >>";
        },
        // "CODE TEXT READS" and "BACK": Japan1 has A at CID 34, space at 1. (Letters
        // as narrow as I would show a gap in the stand-in font, read as a space.)
        "BT /C1 14 Tf 72 700 Td <00240030002500260001003500260039003500010033002600220025003400> "
        "Tj "
        "0 -20 Td <002300220024002c> Tj ET\n");
}

// A title across the page, two columns of prose on the same lines, and a
// table of four rows and three columns across the page below them.
const std::vector<std::string> kLeftColumn = {
    "The left column opens the paper", "and runs on for several lines",
    "before the reader goes across", "to the column on the right side"};
const std::vector<std::string> kRightColumn = {
    "The right column follows after", "the left one has been read through",
    "and closes the text of the page", "above the table of figures below"};
const std::vector<std::vector<std::string>> kFigures = {{"Region", "Units", "Price"},
                                                        {"North", "120", "4.50"},
                                                        {"South", "95", "3.75"},
                                                        {"West", "210", "5.10"}};

std::string two_column_pdf() {
    std::string content = line("F2", 16, 72, 740, "A page in two columns with a table");
    for (std::size_t i = 0; i < kLeftColumn.size(); ++i) {
        const double y = 700 - 14.0 * static_cast<double>(i);
        content += line("F1", 10, 72, y, kLeftColumn[i]) + line("F1", 10, 320, y, kRightColumn[i]);
    }
    for (std::size_t r = 0; r < kFigures.size(); ++r)
        for (std::size_t c = 0; c < kFigures[r].size(); ++c)
            content += line("F1", 10, 72 + 160.0 * static_cast<double>(c),
                            560 - 16.0 * static_cast<double>(r), kFigures[r][c]);
    return letter_document(
        [](render::fixtures::PdfBuilder&) { return "<< " + std::string(kFonts) + " >>"; }, content);
}

// The two columns of prose, and below them a grid of figures whose columns
// stand on the text columns' left edges: no table, as the text columns'
// gutter runs on through it.
std::string grid_under_columns_pdf() {
    std::string content = line("F2", 16, 72, 740, "A page in two columns above a grid");
    for (std::size_t i = 0; i < kLeftColumn.size(); ++i) {
        const double y = 700 - 14.0 * static_cast<double>(i);
        content += line("F1", 10, 72, y, kLeftColumn[i]) + line("F1", 10, 320, y, kRightColumn[i]);
    }
    for (std::size_t r = 0; r < kFigures.size(); ++r)
        for (std::size_t c = 0; c < 2; ++c)
            content += line("F1", 10, 72 + 248.0 * static_cast<double>(c),
                            630 - 16.0 * static_cast<double>(r), kFigures[r][c]);
    return letter_document(
        [](render::fixtures::PdfBuilder&) { return "<< " + std::string(kFonts) + " >>"; }, content);
}

// The table count, then each paragraph after P and each table row after R.
constexpr const char* kDocxText =
    "import sys, docx\n"
    "d = docx.Document(sys.argv[1])\n"
    "print('TABLES', len(d.tables))\n"
    "for p in d.paragraphs: print('P', p.text)\n"
    "for t in d.tables:\n"
    "    for r in t.rows: print('R', ' '.join(c.text for c in r.cells))\n";

constexpr const char* kDocxWords =
    "import sys, docx\n"
    "d = docx.Document(sys.argv[1])\n"
    "for p in d.paragraphs: print(p.text)\n"
    "for t in d.tables:\n"
    "    for r in t.rows: print(' '.join(c.text for c in r.cells))\n";

constexpr const char* kHtmlWords =
    "import sys, html5lib\n"
    "doc = html5lib.parse(open(sys.argv[1], 'rb'), namespaceHTMLElements=False)\n"
    "print(' '.join(doc.find('body').itertext()))\n";

// Every word pdftotext reads on the page, no more and no fewer, comes back
// from the DOCX through python-docx and from the HTML through html5lib.
TEST(ExportedWords, TheWordsPdftotextReads) {
    struct Case {
        const char* name;
        std::string pdf;
    };
    const Case cases[] = {{"form", form_text_pdf()},
                          {"type3", type3_pdf()},
                          {"cid", cid_pdf()},
                          {"two columns", two_column_pdf()}};
    for (const Case& c : cases) {
        Exported out;
        write_exports(out, c.pdf);
        const auto text = run_program("pdftotext " + out.pdf + " -");
        ASSERT_EQ(text.exit_code, 0) << text.output;
        ASSERT_FALSE(words_of(text.output).empty()) << c.name;
        const std::string docx = python(out.folder, kDocxWords, out.docx);
        const std::string html = python(out.folder, kHtmlWords, out.html);
        EXPECT_EQ(words_of(docx), words_of(text.output)) << c.name << "\n" << docx;
        EXPECT_EQ(words_of(html), words_of(text.output)) << c.name << "\n" << html;
    }
}

// The columns are read one after the other, the table stays one table.
TEST(ExportedWords, TwoColumnsInOrderAndOneTable) {
    Exported out;
    write_exports(out, two_column_pdf());
    const std::string read = python(out.folder, kDocxText, out.docx);
    EXPECT_TRUE(read.starts_with("TABLES 1\n")) << read;
    // The paragraphs' text, whichever lines they join.
    std::string paragraphs;
    for (std::size_t at = read.find("P "); at != std::string::npos; at = read.find("\nP ", at)) {
        at += read[at] == '\n' ? 3 : 2;
        paragraphs += read.substr(at, read.find('\n', at) - at) + " ";
    }
    std::string expected = "A page in two columns with a table ";
    for (const std::string& text : kLeftColumn) expected += text + " ";
    for (const std::string& text : kRightColumn) expected += text + " ";
    EXPECT_NE(paragraphs.find(expected), std::string::npos) << read;
    EXPECT_NE(
        read.find("R Region Units Price\nR North 120 4.50\nR South 95 3.75\nR West 210 5.10\n"),
        std::string::npos)
        << read;
}

// Two pages of paragraphs in Helvetica 10 on 12 points, every line but a
// paragraph's last justified by word spacing: on the first page set apart
// by 8 points of white, on the second by a first-line indent. A long word
// that does not fit is broken by a hyphen where its first half does. The
// paragraphs' count comes back, a title's included.
std::pair<std::string, std::size_t> justified_pdf() {
    const std::vector<std::string> words = {
        "reading",     "order",    "follows", "the",        "columns", "of",
        "measurement", "text",     "and",     "paragraphs", "keep",    "their",
        "lines",       "together", "across",  "justified",  "spacing", "between",
        "words",       "that",     "never",   "becomes",    "extra",   "spaces"};
    constexpr double kLeft = 72, kWidth = 468, kSize = 10, kPitch = 12;
    const auto width = [&](std::string_view text) {
        return fonts::standard_font_text_width(fonts::StandardFont::Helvetica, text, kSize);
    };
    std::vector<std::string> pages(2);
    std::size_t paragraphs = 1;
    pages[0] = line("F2", 16, kLeft, 740, "Paragraphs joined back from their lines");
    std::size_t next_word = 0;
    for (std::size_t page = 0; page < 2; ++page) {
        double y = page == 0 ? 710 : 740;
        for (int p = 0; p < 4; ++p, ++paragraphs) {
            const double indent = page == 1 ? 18 : 0;
            std::vector<std::vector<std::string>> lines(1);
            double x = indent;
            for (int w = 0; w < 70 + 9 * p; ++w) {
                std::string word = words[next_word++ % words.size()];
                const double space = lines.back().empty() ? 0 : width(" ");
                if (x + space + width(word) > kWidth) {
                    const std::string head = word.substr(0, word.size() / 2) + "-";
                    if (word.size() >= 6 && x + space + width(head) <= kWidth) {
                        lines.back().push_back(head);
                        word = word.substr(word.size() / 2);
                    }
                    lines.emplace_back();
                    x = 0;
                }
                x += (lines.back().empty() ? 0 : width(" ")) + width(word);
                lines.back().push_back(word);
            }
            for (std::size_t l = 0; l < lines.size(); ++l) {
                std::string text;
                for (const std::string& word : lines[l]) text += (text.empty() ? "" : " ") + word;
                const double start = l == 0 ? indent : 0;
                const double gaps = static_cast<double>(lines[l].size() - 1);
                const double spacing =
                    l + 1 < lines.size() && gaps > 0 ? (kWidth - start - width(text)) / gaps : 0;
                std::ostringstream out;
                out << "BT /F1 " << kSize << " Tf " << spacing << " Tw " << kLeft + start << " "
                    << y << " Td (" << text << ") Tj ET\n";
                pages[page] += out.str();
                y -= kPitch;
            }
            y -= page == 0 ? 8 : 0;
        }
    }
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    std::string kids;
    for (const std::string& content : pages) {
        const int stream = pdf.add_stream("", content);
        kids += std::to_string(pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                                       " 0 R /MediaBox [0 0 612 792] /Resources << " +
                                       std::string(kFonts) + " >> /Contents " +
                                       std::to_string(stream) + " 0 R >>")) +
                " 0 R ";
    }
    pdf.set(catalog, "<< /Type /Catalog /Pages " + std::to_string(tree) + " 0 R >>");
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count 2 >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {std::string(bytes.begin(), bytes.end()), paragraphs};
}

// The paragraphs' texts that python-docx reads, one a line, without the
// empty ones that end a page's section.
constexpr const char* kDocxParagraphs =
    "import sys, docx\n"
    "for p in docx.Document(sys.argv[1]).paragraphs:\n"
    "    if p.text.strip(): print(p.text)\n";

std::vector<std::string> words_in_order(std::string_view text) {
    std::vector<std::string> words;
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;) words.push_back(word);
    return words;
}

// A grid that is no table is read row by row, in the order pdftotext reads
// it, after the text columns above it.
TEST(ExportedWords, AGridThatIsNoTableInPdftotextsOrder) {
    Exported out;
    write_exports(out, grid_under_columns_pdf());
    const auto text = run_program("pdftotext " + out.pdf + " -");
    ASSERT_EQ(text.exit_code, 0) << text.output;
    const std::string docx = python(out.folder, kDocxWords, out.docx);
    EXPECT_EQ(words_in_order(docx), words_in_order(text.output)) << docx;
    const std::string html = python(out.folder, kHtmlWords, out.html);
    EXPECT_EQ(words_in_order(html), words_in_order(text.output)) << html;
    EXPECT_TRUE(python(out.folder, kDocxText, out.docx).starts_with("TABLES 0\n"));
}

// Each paragraph of the page comes back as one paragraph, with the words
// pdftotext reads in the order it reads them, and Writer sets the DOCX on
// as many pages as the PDF has.
TEST(ExportedParagraphs, OneParagraphPerParagraphOnAsManyPages) {
    const auto [pdf, paragraphs] = justified_pdf();
    Exported out;
    write_exports(out, pdf);
    const auto text = run_program("pdftotext " + out.pdf + " -");
    ASSERT_EQ(text.exit_code, 0) << text.output;
    const std::string docx = python(out.folder, kDocxParagraphs, out.docx);
    EXPECT_EQ(std::count(docx.begin(), docx.end(), '\n'), static_cast<long>(paragraphs)) << docx;
    EXPECT_EQ(words_in_order(docx), words_in_order(text.output)) << docx;
    const std::string html = python(out.folder, kHtmlWords, out.html);
    EXPECT_EQ(words_in_order(html), words_in_order(text.output)) << html;
    ASSERT_EQ(soffice(out.folder, "pdf", out.docx).exit_code, 0);
    const auto pages =
        run_program("pdfinfo " + (out.folder.path() / "converted" / "word.pdf").string());
    EXPECT_NE(pages.output.find("Pages:           2\n"), std::string::npos) << pages.output;
}

}  // namespace
}  // namespace ts::engine
