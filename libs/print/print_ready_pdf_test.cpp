/*
 * Builds print-ready PDFs from small sources written as text and checks the result from two sides.
 * The object layer reopens the bytes to look at dictionaries, streams and object numbers, while
 * qpdf, pdfinfo and mutool, run through PrintOracle, judge the file's syntax, text and picture
 * from outside. Most tests follow one path: open_source, a job with its settings, built, then
 * reopen or a tool. Fixture objects refer to each other by number, so adding or moving one means
 * renumbering the references in that source.
 */
#include "print/print_ready_pdf.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "print/testing/print_fixtures.hpp"
#include "print/testing/print_oracle.hpp"

namespace ts::print {
namespace {

using testing::kHelveticaResources;
using testing::numbered_pages_pdf;
using testing::PrintOracle;
using testing::source_pdf;
using testing::stream_object;
using testing::ToolRun;

cos::Document open_source(std::string_view text, std::optional<std::string> password = {}) {
    auto document =
        cos::testing::open_text(text, cos::OpenCredentials::password(std::move(password)));
    EXPECT_TRUE(document) << (document ? "" : document.error().message());
    return std::move(*document);
}

cos::Document reopen(const cos::Bytes& bytes) {
    // No password is given here, so a result that still needed one would fail to open.
    auto document = cos::load_document(cos::share_bytes(bytes), cos::OpenCredentials::password(),
                                       cos::kFullDecodeLimit);
    EXPECT_TRUE(document);
    return std::move(*document);
}

// Settings not named here keep their defaults, among them the paper, which the tests below count
// on being 612 x 792 points.
PrintJobSettings job(SheetLayout layout, std::vector<std::uint64_t> pages,
                     AnnotationPrint annotations = AnnotationPrint::DocumentAndMarkups) {
    PrintJobSettings settings;
    settings.layout = layout;
    settings.pages = std::move(pages);
    settings.comments_and_forms = annotations;
    return settings;
}

cos::Bytes built(const cos::Document& source, const PrintJobSettings& settings) {
    auto bytes = build_print_ready_pdf(source, settings);
    EXPECT_TRUE(bytes) << (bytes ? "" : bytes.error().message());
    // After a failed build the test goes on with empty bytes; the failure itself has been reported
    // on the line above.
    return bytes ? *bytes : cos::Bytes{};
}

std::string stream_text(const cos::Document& document, const cos::Object& value) {
    const cos::SharedObject object = cos::resolve_object(document, value);
    // Anything that is not a stream, or does not decode, gives empty text, so a search for
    // expected content in it fails.
    if (!object->as_stream()) return {};
    auto decoded = cos::decode_stream(*object->as_stream(), cos::kMaxDecodeLimit);
    return decoded ? std::string(decoded->begin(), decoded->end()) : std::string();
}

// The sheet's /XObject entries: name to the form's object number.
std::map<std::string, std::uint32_t> sheet_forms(const cos::Document& document,
                                                 const cos::Dictionary& sheet) {
    std::map<std::string, std::uint32_t> forms;
    const auto resources = cos::resolve_dict(document, *cos::dict_get(sheet, "Resources"));
    const auto xobjects = cos::resolve_dict(document, *cos::dict_get(*resources, "XObject"));
    for (const cos::DictEntry& entry : xobjects->entries) {
        // Object number 0 never belongs to a live object in a PDF, so it can mark an entry that is
        // not a reference.
        forms[entry.key] = entry.value.as_ref() ? entry.value.as_ref()->number : 0;
    }
    return forms;
}

// The contents of the appearances a page form draws, in drawing order.
std::vector<std::string> drawn_appearances(const cos::Document& document, std::uint32_t form) {
    const cos::SharedObject object = cos::get_object(document, form);
    const cos::Stream* stream = object->as_stream();
    const auto resources = cos::resolve_dict(document, *cos::dict_get(stream->dict, "Resources"));
    std::optional<cos::Dictionary> xobjects;
    if (const cos::Object* value = cos::dict_get(*resources, "XObject")) {
        xobjects = cos::resolve_dict(document, *value);
    }
    const std::string content = stream_text(document, cos::Object(cos::Reference{form, 0}));
    std::vector<std::string> drawn;
    // Goes by the names in the content rather than the dictionary's entries, because only the
    // content tells the order in which appearances are drawn.
    for (std::size_t at = content.find("/TSPrA"); at != std::string::npos;
         at = content.find("/TSPrA", at + 1)) {
        const std::size_t end = content.find(' ', at);
        // Skips the slash and stops at the space: "/TSPrA0 Do" gives "TSPrA0", the key in the
        // /XObject dictionary.
        const std::string name = content.substr(at + 1, end - at - 1);
        drawn.push_back(stream_text(document, *cos::dict_get(*xobjects, name)));
    }
    return drawn;
}

std::string coloured_page_content() {
    // Three blocks in different corners, so a wrong turn or shift shows.
    return "1 0 0 rg 20 10 60 40 re f 0 0 1 rg 150 120 70 50 re f "
           "0 0.6 0 rg 100 60 30 80 re f";
}

TEST(PrintReadyPdf, OnePageFormPerSourcePageSharedByItsPlacements) {
    const cos::Document source = open_source(numbered_pages_pdf(3));
    PrintOracle oracle;

    const cos::Bytes single = built(source, job(Single{}, {0, 1, 2}));
    EXPECT_TRUE(oracle.qpdf_check(single));
    const cos::Document three = reopen(single);
    const auto sheets = cos::collect_pages(three);
    ASSERT_EQ(sheets.size(), 3u);
    for (const cos::PageEntry& sheet : sheets) {
        const std::string content = stream_text(three, *cos::dict_get(sheet.dict, "Contents"));
        // Each placement writes one line, so a single line feed means one placement and no block
        // of borders and marks.
        EXPECT_EQ(std::count(content.begin(), content.end(), '\n'), 1) << content;
        EXPECT_NE(content.find(" re W n "), std::string::npos);
        EXPECT_EQ(content.find("q 0 G 0.5 w"), std::string::npos);
        // A turned page is turned by the matrix in the content; a /Rotate on the sheet would turn
        // it once more.
        EXPECT_FALSE(cos::dict_contains(sheet.dict, "Rotate"));
    }
    EXPECT_EQ(oracle.page_text(single, 2), "2");

    // Page 2 twice on one 2-up sheet: two names, one form.
    const cos::Bytes twice = built(source, job(Multiple{}, {1, 1}));
    EXPECT_TRUE(oracle.qpdf_check(twice));
    const cos::Document two_up = reopen(twice);
    ASSERT_EQ(cos::collect_pages(two_up).size(), 1u);
    const auto forms = sheet_forms(two_up, cos::collect_pages(two_up).front().dict);
    ASSERT_EQ(forms.size(), 2u);
    EXPECT_EQ(forms.at("P0"), forms.at("P1"));
    // Two entries that are not references would both read as 0 and pass the comparison above.
    EXPECT_NE(forms.at("P0"), 0u);

    // A poster of four tiles: four sheets, one form.
    const cos::Bytes poster = built(source, job(Poster{}, {0}));
    const cos::Document tiles = reopen(poster);
    // A set keeps each object number once, so its size is the number of different forms behind the
    // four sheets.
    std::set<std::uint32_t> distinct;
    for (const cos::PageEntry& sheet : cos::collect_pages(tiles)) {
        distinct.insert(sheet_forms(tiles, sheet.dict).at("P0"));
    }
    EXPECT_EQ(cos::collect_pages(tiles).size(), 4u);
    EXPECT_EQ(distinct.size(), 1u);
}

TEST(PrintReadyPdf, SheetsCarryTheirBoxFormsAndCompressedXrefStream) {
    const cos::Document source = open_source(numbered_pages_pdf(2));
    const cos::Bytes pdf =
        built(source, job(Multiple{1, 2, 2, PageOrder::Horizontal, true, true}, {0, 1}));
    PrintOracle oracle;
    const ToolRun json = PrintOracle::run("qpdf --json " + oracle.file("j.pdf", pdf));
    EXPECT_EQ(json.code, 0);
    EXPECT_NE(json.out.find("\"/P0\""), std::string::npos);
    EXPECT_NE(json.out.find("\"/P1\""), std::string::npos);
    EXPECT_EQ(json.out.find("\"/Encrypt\""), std::string::npos);
    const std::string text(pdf.begin(), pdf.end());
    // Looks into the raw bytes, since a reopened document no longer shows how its objects were
    // stored.
    EXPECT_NE(text.find("/Type /XRef"), std::string::npos);
    EXPECT_NE(text.find("/Type /ObjStm"), std::string::npos);
    const cos::Document sheets = reopen(pdf);
    const cos::PageEntry sheet = cos::collect_pages(sheets).front();
    const auto box = cos::read_rect(sheets, cos::dict_get(sheet.dict, "MediaBox"));
    // Letter paper on its side, for two cells next to each other.
    EXPECT_EQ(*box, (cos::Rect{0, 0, 792, 612}));
    const std::string content = stream_text(sheets, *cos::dict_get(sheet.dict, "Contents"));
    const std::size_t block = content.find("q 0 G 0.5 w\n");
    ASSERT_NE(block, std::string::npos);
    const std::string tail = content.substr(block);
    // The four line feeds are the opening line, one border for each of the two placements and the
    // closing Q.
    EXPECT_EQ(std::count(tail.begin(), tail.end(), '\n'), 4) << tail;
    EXPECT_TRUE(tail.ends_with(" re S\nQ\n")) << tail;
    EXPECT_FALSE(cos::dict_contains(sheets.trailer, "Info"));
    const cos::SharedObject form =
        cos::get_object(sheets, sheet_forms(sheets, sheet.dict).at("P0"));
    const cos::Dictionary& dict = form->as_stream()->dict;
    EXPECT_EQ(cos::dict_get_name(dict, "Subtype"), "Form");
    EXPECT_EQ(cos::dict_get_name(dict, "Filter"), "FlateDecode");
    // The page's turn and offset belong to the sheet's content; a /Matrix in the form would apply
    // on top of them.
    EXPECT_FALSE(cos::dict_contains(dict, "Matrix"));
}

// Mean channel difference of the picture against the sheet's area at (x, y).
double mean_difference(const testing::Picture& page, const testing::Picture& sheet, int x, int y) {
    // An average forgives the slightly different edge pixels of two drawings, while a block in the
    // wrong place raises it clearly. Equal pictures give 0, and the largest value is 255. The
    // picture must fit inside the sheet at x, y.
    double difference = 0;
    for (int row = 0; row < page.height; ++row) {
        for (int column = 0; column < page.width; ++column) {
            for (int c = 0; c < 3; ++c) {
                difference +=
                    std::abs(int(page.at(column, row)[c]) - int(sheet.at(x + column, y + row)[c]));
            }
        }
    }
    return difference / (double(page.width) * page.height * 3);
}

TEST(PrintReadyPdf, SheetsMatchTheSourcePagesAsMuPdfDrawsThem) {
    // A turned page whose crop box sits inside its media box.
    const std::string source_text =
        source_pdf({"/MediaBox [0 0 300 200] /CropBox [20 10 220 170] /Rotate 90 /Contents 4 0 R"},
                   {stream_object("", coloured_page_content())});
    const cos::Document source = open_source(source_text);
    PrintOracle oracle;
    const auto page = oracle.draw(source_text, 1, "source");
    ASSERT_TRUE(page);
    // The crop box is 200 wide and 160 high, and the quarter turn swaps the two. One pixel stands
    // for one point.
    ASSERT_EQ(page->width, 160);
    ASSERT_EQ(page->height, 200);

    const cos::Bytes pdf = built(source, job(Single{Scaling::ActualSize, 100}, {0}));
    EXPECT_TRUE(oracle.qpdf_check(pdf));
    const auto sheet = oracle.draw(pdf, 1, "sheet");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->width, 612);
    ASSERT_EQ(sheet->height, 792);
    // Centred: (612 - 160) / 2 from the left, (792 - 200) / 2 from the top.
    EXPECT_LT(mean_difference(*page, *sheet, 226, 296), 2.0);
    // Outside the clip the sheet stays white, though the media box is larger.
    EXPECT_EQ(sheet->at(220, 290)[0], 255);
    // The page ends at 226 + 160 = 386 across and 296 + 200 = 496 down, so this point lies 4
    // pixels past its lower right corner, as the one above lies 6 before the upper left.
    EXPECT_EQ(sheet->at(390, 500)[1], 255);
}

TEST(PrintReadyPdf, ScaledGridCellsMatchTheSourcePages) {
    // Two pages shown 300 x 400, the second turned; on a 342 x 236 sheet of
    // 1 x 2 cells each is drawn at half size, 18 and 174 points from the left.
    const std::string source_text =
        source_pdf({"/MediaBox [0 0 300 400] /Contents 5 0 R",
                    "/MediaBox [0 0 400 300] /Rotate 90 /Contents 6 0 R"},
                   {stream_object("", "1 0 0 rg 10 10 100 50 re f 0 0 1 rg 200 300 90 90 re f"),
                    stream_object("", "0 0.6 0 rg 10 10 150 40 re f 1 0 1 rg 300 200 90 90 re f")});
    PrintJobSettings settings = job(Multiple{1, 2, 2, PageOrder::Horizontal, false, false}, {0, 1});
    // The paper is made to fit the half-size pages exactly: 18 + 150 + 6 + 150 + 18 = 342 across
    // and 18 + 200 + 18 = 236 down.
    settings.paper_width = 342;
    settings.paper_height = 236;
    const cos::Bytes pdf = built(open_source(source_text), settings);
    PrintOracle oracle;
    EXPECT_TRUE(oracle.qpdf_check(pdf));
    const auto sheet = oracle.draw(pdf, 1, "grid");
    ASSERT_TRUE(sheet);
    ASSERT_EQ(sheet->width, 342);
    ASSERT_EQ(sheet->height, 236);
    for (int page = 0; page < 2; ++page) {
        const std::string path = oracle.file("half.pdf", source_text);
        // At 36 dots per inch, half the usual 72, a page of 300 x 400 points comes out as 150 x
        // 200 pixels and can be compared with its cell pixel by pixel. mutool counts pages from 1.
        ASSERT_EQ(PrintOracle::run(fmt::format("mutool draw -q -r 36 -o {} {} {}",
                                               oracle.quoted("half.ppm"), path, page + 1))
                      .code,
                  0);
        const auto half = testing::read_ppm(oracle.read("half.ppm"));
        ASSERT_TRUE(half);
        ASSERT_EQ(half->width, 150);
        ASSERT_EQ(half->height, 200);
        // Both cells start 18 points from the top, so only the distance from the left differs.
        EXPECT_LT(mean_difference(*half, *sheet, page == 0 ? 18 : 174, 18), 2.0) << page;
    }
}

TEST(PrintReadyPdf, UserUnitScalesThePage) {
    // The unit of 2 doubles the 100 x 150 box to 200 x 300 points. The page is filled with black
    // all over, so its edges on the sheet show the size that was used.
    const std::string source_text =
        source_pdf({"/MediaBox [0 0 100 150] /UserUnit 2 /Contents 4 0 R"},
                   {stream_object("", "0 0 0 rg 0 0 100 150 re f")});
    const cos::Bytes pdf =
        built(open_source(source_text), job(Single{Scaling::ActualSize, 100}, {0}));
    PrintOracle oracle;
    const auto sheet = oracle.draw(pdf, 1, "unit");
    ASSERT_TRUE(sheet);
    // 200 x 300 points centred on Letter: dark from x 206 to 406, y 246 to 546.
    EXPECT_LT(sheet->at(210, 250)[0], 10);
    EXPECT_LT(sheet->at(400, 540)[0], 10);
    // These three points lie 6 outside the left, right and top edges, so a page drawn too large
    // would darken them.
    EXPECT_EQ(sheet->at(200, 400)[0], 255);
    EXPECT_EQ(sheet->at(412, 400)[0], 255);
    EXPECT_EQ(sheet->at(300, 240)[0], 255);
}

TEST(PrintReadyPdf, BookletSidesReadInFoldOrder) {
    const cos::Document source = open_source(numbered_pages_pdf(8));
    const cos::Bytes pdf = built(source, job(Booklet{}, {0, 1, 2, 3, 4, 5, 6, 7}));
    PrintOracle oracle;
    EXPECT_TRUE(oracle.qpdf_check(pdf));
    // The two numbers on a side add up to 9, one more than the page count. The first sheet of
    // paper carries 8 1 and 2 7 on its two sides, the second 6 3 and 4 5, so folding them together
    // gives the pages in order.
    const std::vector<std::string> want{"8 1", "2 7", "6 3", "4 5"};
    for (int side = 0; side < 4; ++side) {
        EXPECT_EQ(oracle.page_text(pdf, side + 1), want[side]) << side;
    }
    const ToolRun info = PrintOracle::run("pdfinfo " + oracle.file("info.pdf", pdf));
    const std::string squeezed = PrintOracle::squeeze(info.out);
    EXPECT_NE(squeezed.find("Pages: 4"), std::string::npos) << info.out;
    EXPECT_NE(squeezed.find("792 x 612 pts"), std::string::npos) << info.out;
}

// A page with one annotation of each kind; each appearance's content names it.
std::string annotated_pdf() {
    // The content is only a PDF comment such as "% stamp": it draws nothing, but can be found
    // again in the decoded stream.
    auto appearance = [](std::string_view name, std::string_view bbox = "[0 0 10 10]") {
        return stream_object(fmt::format("/Type /XObject /Subtype /Form /BBox {}", bbox),
                             fmt::format("% {}", name));
    };
    // Objects from 4: the annotations 4-10, their appearances 11-18.
    return source_pdf(
        {"/MediaBox [0 0 612 792] /Annots [4 0 R 5 0 R 6 0 R 7 0 R 8 0 R 9 0 R 10 0 R] "
         "/Contents 19 0 R"},
        {
            "<< /Type /Annot /Subtype /Highlight /F 4 /Rect [10 10 60 30] /AP << /N 11 0 R >> >>",
            "<< /Type /Annot /Subtype /Link /F 4 /Rect [10 40 60 60] /AP << /N 12 0 R >> >>",
            "<< /Type /Annot /Subtype /Widget /F 4 /Rect [10 70 60 90] /AP << /N 13 0 R >> >>",
            "<< /Type /Annot /Subtype /Widget /F 6 /Rect [10 100 60 120] /AP << /N 14 0 R >> >>",
            "<< /Type /Annot /Subtype /Widget /F 4.0 /Rect [10 130 30 150] /AS /Off "
            "/AP << /N << /On 15 0 R /Off 16 0 R >> >> >>",
            "<< /Type /Annot /Subtype /Stamp /F 4 /Rect [100 100 200 150] /AP << /N 17 0 R >> >>",
            "<< /Type /Annot /Subtype /Square /F 4 /Rect [100 200 200 250] /AP << /N 18 0 R >> >>",
            appearance("highlight"),
            appearance("link"),
            appearance("widget"),
            appearance("hidden widget"),
            appearance("check box on"),
            appearance("check box off"),
            appearance("stamp"),
            appearance("flat box", "[0 0 0 10]"),
            stream_object("", "0 0 1 rg 300 300 50 50 re f"),
        });
}

TEST(PrintReadyPdf, CommentsAndFormsChooseTheAnnotationsDrawn) {
    const cos::Document source = open_source(annotated_pdf());
    using Drawn = std::vector<std::string>;
    struct Case {
        AnnotationPrint mode;
        Drawn drawn;
        bool page_content;
    };
    // Three annotations are missing from every row: the link, the widget with /F 6, which is
    // hidden, and the square, whose appearance box has no width. The check box has its flags as
    // 4.0 and still prints, with the /Off state that its /AS names.
    const std::vector<Case> cases{
        {AnnotationPrint::DocumentOnly, {"% widget", "% check box off"}, true},
        {AnnotationPrint::DocumentAndMarkups,
         {"% highlight", "% widget", "% check box off", "% stamp"},
         true},
        {AnnotationPrint::DocumentAndStamps, {"% widget", "% check box off", "% stamp"}, true},
        {AnnotationPrint::FormFieldsOnly, {"% widget", "% check box off"}, false},
    };
    PrintOracle oracle;
    for (const Case& c : cases) {
        const cos::Bytes pdf = built(source, job(Single{}, {0}, c.mode));
        EXPECT_TRUE(oracle.qpdf_check(pdf));
        const cos::Document sheets = reopen(pdf);
        const std::uint32_t form =
            sheet_forms(sheets, cos::collect_pages(sheets).front().dict).at("P0");
        EXPECT_EQ(drawn_appearances(sheets, form), c.drawn) << static_cast<int>(c.mode);
        const std::string content = stream_text(sheets, cos::Object(cos::Reference{form, 0}));
        // The blue square is the page's own content, so it tells whether the form holds the page
        // or just its fields.
        EXPECT_EQ(content.find("300 300 50 50 re f") != std::string::npos, c.page_content);
    }
    // The highlight's box of 10 x 10 is stretched onto its 50 x 20 rectangle.
    const cos::Document sheets = reopen(built(source, job(Single{}, {0})));
    const std::uint32_t form =
        sheet_forms(sheets, cos::collect_pages(sheets).front().dict).at("P0");
    const std::string content = stream_text(sheets, cos::Object(cos::Reference{form, 0}));
    // The highlight comes first in /Annots and so gets the number 0.
    EXPECT_NE(content.find("q 5 0 0 2 10 10 cm /TSPrA0 Do Q\n"), std::string::npos) << content;
}

TEST(PrintReadyPdf, EncryptedSourceGivesAPlainFile) {
    const std::string plain = numbered_pages_pdf(2);
    PrintOracle oracle;
    const std::string in = oracle.file("plain.pdf", plain);
    // Makes a copy with the user password u, the owner password o and a 256-bit key.
    ASSERT_EQ(
        PrintOracle::run("qpdf --encrypt u o 256 -- " + in + " " + oracle.quoted("locked.pdf"))
            .code,
        0);
    const cos::Document source = open_source(oracle.read("locked.pdf"), "u");
    // Makes sure the source really was encrypted, as the checks below would pass for a plain one
    // too.
    ASSERT_TRUE(source.security);
    const cos::Bytes pdf = built(source, job(Single{}, {0, 1}));
    EXPECT_TRUE(oracle.qpdf_check(pdf));
    const ToolRun shown = PrintOracle::run("qpdf --show-encryption " + oracle.file("out.pdf", pdf));
    EXPECT_NE(shown.out.find("File is not encrypted"), std::string::npos) << shown.out;
    const cos::Document sheets = reopen(pdf);
    EXPECT_FALSE(cos::dict_contains(sheets.trailer, "Encrypt"));
    EXPECT_FALSE(cos::dict_contains(sheets.trailer, "Info"));
    // Readable text shows that the page content was decrypted on its way into the new file, and
    // not just left without its /Encrypt entry.
    EXPECT_EQ(oracle.page_text(pdf, 2), "2");
}

TEST(PrintReadyPdf, OptionalContentConfigurationIsKept) {
    // Object 5 is a layer that the default configuration /D lists as off, so losing /OCProperties
    // would lose that setting.
    const std::string text =
        source_pdf({"/MediaBox [0 0 612 792] /Contents 4 0 R"},
                   {stream_object("", "0 0 1 rg 0 0 10 10 re f"), "<< /Type /OCG /Name (Notes) >>"},
                   "/OCProperties << /OCGs [5 0 R] /D << /OFF [5 0 R] >> >>");
    const cos::Document sheets = reopen(built(open_source(text), job(Single{}, {0})));
    const auto catalog = cos::resolve_dict(sheets, *cos::dict_get(sheets.trailer, "Root"));
    ASSERT_TRUE(catalog);
    const auto oc = cos::resolve_dict(sheets, *cos::dict_get(*catalog, "OCProperties"));
    ASSERT_TRUE(oc);
    EXPECT_TRUE(cos::dict_contains(*oc, "D"));
}

TEST(PrintReadyPdf, DamagedPagesNeverFailTheBuild) {
    struct Case {
        const char* name;
        std::string page;
    };
    // Object 4 is a good stream, object 5 claims to be compressed but is not, and there is no
    // object 99. In the junk array the number, the string and object 5 are passed over and object
    // 4 is kept. The boxes of the seventh case have swapped corners, a crop box outside the media
    // box and a turn that is no multiple of 90.
    const std::vector<Case> cases{
        {"no media box", "/Contents 4 0 R"},
        {"contents missing", "/MediaBox [0 0 612 792] /Contents 99 0 R"},
        {"contents not decodable", "/MediaBox [0 0 612 792] /Contents 5 0 R"},
        {"contents array with junk", "/MediaBox [0 0 612 792] /Contents [4 0 R 7 (x) 5 0 R]"},
        {"annotations not an array", "/MediaBox [0 0 612 792] /Annots 7"},
        {"annotation without rect",
         "/MediaBox [0 0 612 792] /Annots [<< /F 4 /AP << /N 4 0 R >> >>]"},
        {"odd boxes", "/MediaBox [612 792 0 0] /CropBox [900 900 1000 1000] /Rotate 45"},
        {"degenerate user unit", "/MediaBox [0 0 612 792] /UserUnit -3 /Rotate (x)"},
    };
    PrintOracle oracle;
    for (const Case& c : cases) {
        const std::string text =
            source_pdf({c.page}, {stream_object("", "0 0 1 rg 0 0 10 10 re f"),
                                  stream_object("/Filter /FlateDecode", "not zlib")});
        const auto pdf = build_print_ready_pdf(open_source(text), job(Multiple{}, {0}));
        ASSERT_TRUE(pdf) << c.name << ": " << pdf.error().message();
        // Building without an error is not enough: whatever was put in place of the bad data must
        // also be valid PDF.
        EXPECT_TRUE(oracle.qpdf_check(*pdf)) << c.name;
    }
}

TEST(PrintReadyPdf, HostilePageSizesAreRefused) {
    struct Case {
        const char* name;
        std::string page;
        SheetLayout layout;
        std::string message;
    };
    // A page of size zero leaves nothing to scale to a cell. From -1e308 to 1e308 is 2e308, more
    // than a double can hold, so the width becomes infinite; the poster case has this in one
    // direction only.
    const std::vector<Case> cases{
        {"zero-size page in a grid", "/MediaBox [0 0 0 0]", Multiple{}, "invalid page size"},
        {"page spanning the reals", "/MediaBox [-1e308 -1e308 1e308 1e308]", Single{},
         "invalid page size"},
        {"page spanning the reals as a poster", "/MediaBox [-1e308 0 1e308 10]", Poster{},
         "invalid page size"},
    };
    for (const Case& c : cases) {
        const auto pdf =
            build_print_ready_pdf(open_source(source_pdf({c.page})), job(c.layout, {0}));
        ASSERT_FALSE(pdf) << c.name;
        EXPECT_EQ(pdf.error().message(), c.message) << c.name;
    }
    // Single puts each listed page on its own sheet, so this list asks for exactly one sheet more
    // than the limit.
    const std::vector<std::uint64_t> many(kMaxPrintSheets + 1, 0);
    const auto pdf = build_print_ready_pdf(open_source(numbered_pages_pdf(1)), job(Single{}, many));
    ASSERT_FALSE(pdf);
    EXPECT_EQ(pdf.error().message(), "the print job would need more than 100000 sheets");
}

TEST(PrintReadyPdf, CallersDocumentIsUnchanged) {
    const cos::Document source = open_source(numbered_pages_pdf(2));
    // The builder sets /Root and removes /Info in its own trailer, so a trailer shared with the
    // caller would differ from this copy.
    const cos::Dictionary trailer = source.trailer;
    built(source, job(Single{}, {0, 1}));
    // New objects added to the caller's document instead of the copy would be listed here.
    EXPECT_TRUE(source.changed_objects.empty());
    EXPECT_TRUE(cos::dictionaries_equal(source.trailer, trailer));
}

TEST(PrintReadyPdf, NumberTexts) {
    // The third case is cut to four decimals, the fourth rounds to a negative zero that loses its
    // sign, and the last has zeros before the point that must stay.
    const std::vector<std::pair<double, std::string>> short_cases{
        {0.5, "0.5"},    {18, "18"},       {1.0 / 3, "0.3333"},
        {-0.00001, "0"}, {-2.25, "-2.25"}, {1e6, "1000000"}};
    for (const auto& [value, text] : short_cases) EXPECT_EQ(short_number_text(value), text);
    EXPECT_EQ(pdf_number_text(1), "1");
    EXPECT_EQ(pdf_number_text(0.25), "0.25");
}

TEST(PrintReadyPdf, NumberArraysAndContentBytes) {
    const std::string text =
        source_pdf({"/MediaBox 5 0 R /Contents [4 0 R 6 0 R]"},
                   {stream_object("", "a"), "[1 /x 2.5 4 0 R]", stream_object("", "b")});
    const cos::Document document = open_source(text);
    const cos::Dictionary page = cos::collect_pages(document).front().dict;
    // The array is reached through a reference. The name /x and the reference to a stream are no
    // numbers and drop out, while 1 and 2.5 keep their order.
    EXPECT_EQ(number_array(document, page, "MediaBox"), (std::vector<double>{1, 2.5}));
    EXPECT_EQ(number_array(document, page, "Missing"), std::nullopt);
    // An array without numbers gives an empty list, not none. The 9 would show up if the function
    // had returned none.
    EXPECT_EQ(number_array(document, page, "Contents").value_or(std::vector<double>{9}),
              std::vector<double>{});
    const cos::Bytes content = page_content_bytes(document, page);
    // Each stream is followed by its own line feed, the last one included.
    EXPECT_EQ(std::string(content.begin(), content.end()), "a\nb\n");
}

}  // namespace
}  // namespace ts::print
