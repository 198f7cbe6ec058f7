/*
 * Builds small pages from fixture runs and pictures, exports them as Word packages and checks the
 * markup that comes out. Most tests go through one helper that unzips the result, parses its XML
 * parts and hands back both the raw document text and a parsed tree. Exact strings are searched in
 * the text, while paragraph styles and the order of elements are read from the tree. Section and
 * run properties are also checked by calling their functions directly. Expected numbers are in the
 * format's own units: twentieths of a point for pages and tables, half points for font sizes,
 * 12700 units to a point for pictures.
 */
#include "export/docx_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>

#include "export/testing/export_fixtures.hpp"

namespace ts::export_ {
namespace {

using testing::count_of;
using testing::grid_runs;
using testing::image_at;
using testing::letter_page;
using testing::run_at;

// One exported package taken apart: its ZIP entries in stored order, the text of the main document
// part, and that same text parsed.
struct Docx {
    std::vector<testing::ZipPart> parts;
    std::string document;
    pugi::xml_document xml;

    // A missing element gives pugixml's null node, whose children and attributes read as empty, so
    // a broken document fails a comparison instead of crashing the test.
    pugi::xml_node body() const { return xml.child("w:document").child("w:body"); }
};

// Uses EXPECT and not ASSERT, because the fatal macros return without a value and so cannot stand
// in a function that returns one.
Docx exported_docx(const std::vector<ExportPage>& pages, std::string_view title = "Title") {
    Docx docx;
    auto bytes = export_docx(pages, title);
    EXPECT_TRUE(bytes.has_value());
    if (!bytes) return docx;
    docx.parts = testing::read_zip(*bytes);
    // A missing document part becomes an empty string, which then fails to parse further down.
    docx.document = testing::part_text(docx.parts, "word/document.xml").value_or("");
    // Every XML part must parse by itself; pictures are passed over by their extension. This gives
    // each test that exports through here a check of well-formedness for free.
    for (const testing::ZipPart& part : docx.parts) {
        if (!part.name.ends_with(".xml") && !part.name.ends_with(".rels")) continue;
        pugi::xml_document each;
        EXPECT_TRUE(each.load_string(testing::text_of(part.data).c_str())) << part.name;
    }
    EXPECT_TRUE(docx.xml.load_string(docx.document.c_str()));
    return docx;
}

TEST(ExportDocx, PartsInOrderWithTheirNamespaces) {
    const Docx docx = exported_docx(
        {letter_page({run_at("x", 72, 700, 80)},
                     {image_at(72, 100, 200, 200), image_at(72, 300, 200, 400, "JJ", "jpg")})},
        "a < b");
    // Pictures are numbered in the order the page flows, not in the order given: the JPEG comes
    // second in the list but its top is at 400, above the other's 200, so it becomes image1.
    EXPECT_EQ(testing::part_names(docx.parts),
              (std::vector<std::string>{"[Content_Types].xml", "_rels/.rels", "docProps/core.xml",
                                        "word/document.xml", "word/styles.xml",
                                        "word/_rels/document.xml.rels", "word/media/image1.jpg",
                                        "word/media/image2.png"}));
    // ZIP method 8 is deflate and 0 is stored: the six XML parts are compressed, the pictures
    // after them are kept as they are.
    for (std::size_t i = 0; i < docx.parts.size(); ++i)
        EXPECT_EQ(docx.parts[i].method, i < 6 ? 8 : 0) << docx.parts[i].name;
    EXPECT_EQ(testing::text_of(docx.parts[6].data), "JJ");
    const std::string core = testing::part_text(docx.parts, "docProps/core.xml").value();
    EXPECT_NE(core.find("<dc:title>a &lt; b</dc:title>"), std::string::npos) << core;
    EXPECT_NE(core.find("xmlns:dc=\"http://purl.org/dc/elements/1.1/\""), std::string::npos);
    const std::string rels = testing::part_text(docx.parts, "word/_rels/document.xml.rels").value();
    // The number in the relationship id is the one in the media file name, which ties a picture's
    // reference in the document to its bytes.
    EXPECT_NE(rels.find("<Relationship Id=\"rIdImg2\" Type=\"http://schemas.openxmlformats.org/"
                        "officeDocument/2006/relationships/image\" Target=\"media/image2.png\"/>"),
              std::string::npos)
        << rels;
    EXPECT_TRUE(docx.document.starts_with(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\""));
    const std::string types = testing::part_text(docx.parts, "[Content_Types].xml").value();
    EXPECT_NE(types.find("<Default Extension=\"jpg\" ContentType=\"image/jpeg\"/>"),
              std::string::npos);
}

TEST(ExportDocx, HeadingsByTheBodySize) {
    // The two 40-letter lines outweigh the ten characters at 18 points, so their size is the body
    // size and the title stands out as a heading. Their tops lie 50 points apart, too far to join
    // into one paragraph.
    const Docx docx = exported_docx({letter_page({run_at("Big  title", 72, 740, 200, 18),
                                                  run_at(std::string(40, 'a'), 72, 700, 300),
                                                  run_at(std::string(40, 'b'), 72, 650, 300)})});
    const pugi::xml_node body = docx.body();
    std::vector<std::string> styles;
    // Body text has no w:pStyle, which reads as an empty string here.
    for (const pugi::xml_node p : body.children("w:p"))
        styles.push_back(p.child("w:pPr").child("w:pStyle").attribute("w:val").value());
    // Three paragraphs in reading order and the spacer-free final section.
    EXPECT_EQ(styles, (std::vector<std::string>{"Heading1", "", ""}));
    EXPECT_EQ(count_of(docx.document, "<w:sectPr>"), 1u);
    // The last page's section must be the closing child of the body; those of earlier pages sit
    // inside a paragraph's properties.
    EXPECT_TRUE(body.last_child().name() == std::string("w:sectPr"));
    // An eighth of 612 is 76.5 and of 792 is 99, both over an inch, so all margins stop at 72
    // points, or 1440 twentieths.
    EXPECT_EQ(docx_section(612, 792),
              "<w:sectPr><w:type w:val=\"nextPage\"/><w:pgSz w:w=\"12240\" w:h=\"15840\"/>"
              "<w:pgMar w:top=\"1440\" w:right=\"1440\" w:bottom=\"1440\" w:left=\"1440\" "
              "w:header=\"720\" w:footer=\"720\" w:gutter=\"0\"/></w:sectPr>");
    // A width that is not a number falls back to 612 points, and a height of 1 is raised to 7.2
    // points, or 144 twentieths.
    EXPECT_NE(docx_section(NAN, 1).find("<w:pgSz w:w=\"12240\" w:h=\"144\"/>"), std::string::npos);
    // Content further out than the margins narrows them, 2 points short of
    // it, to a quarter inch at the least; never wider than without it.
    EXPECT_NE(docx_section(612, 792, ContentBox{50, 40, 560, 760})
                  .find("<w:pgMar w:top=\"600\" w:right=\"1000\" w:bottom=\"760\" "
                        "w:left=\"960\" w:header=\"300\" w:footer=\"300\""),
              std::string::npos);
    // The left side would be 5 - 2 = 3 points and the right 612 - 600 - 2 = 10, so both are held
    // at 18 points, or 360. Above and below there is room to spare, and those margins stay at an
    // inch.
    EXPECT_NE(docx_section(612, 792, ContentBox{5, 300, 600, 500})
                  .find("<w:pgMar w:top=\"1440\" w:right=\"360\" w:bottom=\"1440\" "
                        "w:left=\"360\""),
              std::string::npos);
}

TEST(DocxRun, PropertiesInOrder) {
    // w:sz counts half points, so 11 points is written as 22.
    EXPECT_EQ(docx_run("A & B", 11, true, true, {1, 0, 0}),
              "<w:r><w:rPr><w:b/><w:i/><w:color w:val=\"FF0000\"/><w:sz w:val=\"22\"/></w:rPr>"
              "<w:t xml:space=\"preserve\">A &amp; B</w:t></w:r>");
    // A size that is not a number becomes 12 points; the others are held between 1 and 1638
    // points, written as 2 and 3276.
    EXPECT_NE(docx_run("x", NAN, false, false, {}).find("<w:sz w:val=\"24\"/>"), std::string::npos);
    EXPECT_NE(docx_run("x", 0.5, false, false, {}).find("<w:sz w:val=\"2\"/>"), std::string::npos);
    EXPECT_NE(docx_run("x", 9000, false, false, {}).find("<w:sz w:val=\"3276\"/>"),
              std::string::npos);
}

TEST(ExportDocx, TurnedTextMakesEveryRunATextBox) {
    ExportRun turned = run_at("up", 100, 500, 111, 11);
    // Lowering the bottom edge makes the box 11 wide and 100 tall, as a line of text turned
    // upright would fill it.
    turned.y0 = 400;
    turned.rotation = 90;
    const Docx docx = exported_docx({letter_page({run_at("flat", 72, 700, 120), turned})});
    // One turned run is enough: the flat run on the same page becomes a text box too.
    EXPECT_EQ(count_of(docx.document, "<v:rect id=\"Text"), 2u);
    // The box is given as it lies before turning, 100 by 11, about the same centre. That centre is
    // 105.5 from the left and 792 - 450 = 342 from the top, so the corner is at 55.5 and 336.5.
    // The file's angle runs clockwise, so 90 counter-clockwise becomes 270.
    EXPECT_NE(
        docx.document.find("v:rect id=\"Text2\" style=\"position:absolute;margin-left:55.500pt;"
                           "margin-top:336.500pt;width:100.000pt;height:11.000pt;"
                           "rotation:270.000;z-index:1;"),
        std::string::npos)
        << docx.document;
    EXPECT_NE(docx.document.find("width:48.000pt;height:11.000pt;rotation:0.000;"),
              std::string::npos);
}

TEST(ExportDocx, PicturesUnderTextKeepTheirPlace) {
    // Under the text by more than half a point both ways: positioned.
    const Docx under = exported_docx(
        {letter_page({run_at("text", 72, 700, 200)}, {image_at(100, 680, 300, 800)})});
    EXPECT_NE(under.document.find("<wp:anchor "), std::string::npos);
    EXPECT_NE(under.document.find("<a:xfrm rot=\"0\">"), std::string::npos);
    EXPECT_EQ(under.document.find("<wp:inline>"), std::string::npos);
    // Beside it (half a point of overlap): a flow page, the picture inline.
    const Docx beside = exported_docx(
        {letter_page({run_at("text", 72, 700, 200)}, {image_at(199.5, 600, 300, 800)})});
    // The picture is 300 - 199.5 = 100.5 points wide and 200 high; times 12700 that is 1276350 and
    // 2540000.
    EXPECT_NE(beside.document.find("<wp:inline><wp:extent cx=\"1276350\" cy=\"2540000\"/>"),
              std::string::npos)
        << beside.document;
    EXPECT_NE(beside.document.find("<a:blip r:embed=\"rIdImg1\"/>"), std::string::npos);
    // 1000 points wide on a page whose content is 468 wide.
    const Docx wide = exported_docx({letter_page({}, {image_at(0, 0, 1000, 500)})});
    // The width is cut to 468 points and the height shrinks in step, from 500 to 234, so the
    // picture keeps its proportions.
    EXPECT_NE(wide.document.find("<wp:extent cx=\"5943600\" cy=\"2971800\"/>"), std::string::npos);
}

TEST(ExportDocx, TablesGridSpansAndSpacers) {
    const std::vector<double> columns = {72, 200, 300};
    // The fixture lists its runs row by row, so index 2 is "c" and index 7 is "h". The third row
    // is given only two cells.
    auto runs = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h"}}, columns, 700);
    runs[2].x1 = 406;                              // the table's right edge at 410
    runs[7].x1 = 350;                              // "h" reaches across the third column's position
    runs.push_back(run_at("wide", 72, 640, 260));  // a last row: one cell of span 2
    const Docx docx = exported_docx({letter_page(runs)});
    // Each column runs to the next one's left edge: 200 - 72 = 128 points is 2560, 300 - 200 is
    // 2000, and the last goes to 410, giving 2200.
    EXPECT_NE(docx.document.find("<w:tblGrid><w:gridCol w:w=\"2560\"/><w:gridCol w:w=\"2000\"/>"
                                 "<w:gridCol w:w=\"2200\"/></w:tblGrid>"),
              std::string::npos)
        << docx.document;
    // Cells without margins, as the page had none: a column is only 4 points
    // wider than its widest text.
    EXPECT_NE(docx.document.find("</w:tblBorders><w:tblCellMar><w:left w:w=\"0\" w:type=\"dxa\"/>"
                                 "<w:right w:w=\"0\" w:type=\"dxa\"/></w:tblCellMar></w:tblPr>"),
              std::string::npos);
    // This is "h": it starts in the second column and ends at 350, past 300, so its width is 2000
    // + 2200.
    EXPECT_NE(docx.document.find("<w:tcW w:w=\"4200\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/>"),
              std::string::npos);
    // This is "wide": it ends at 260, past 200 but short of 300, so it covers the first two
    // columns, 2560 + 2000.
    EXPECT_NE(docx.document.find("<w:tcW w:w=\"4560\" w:type=\"dxa\"/><w:gridSpan w:val=\"2\"/>"),
              std::string::npos);
    // The last row leaves its third column uncovered, and an empty cell fills it. The cell still
    // holds a w:p, since the format wants a paragraph in every cell.
    EXPECT_NE(docx.document.find("</w:tc><w:tc><w:tcPr><w:tcW w:w=\"0\" w:type=\"auto\"/>"
                                 "</w:tcPr><w:p/></w:tc></w:tr></w:tbl>"),
              std::string::npos);
    // The row of "g" and "h" needs no such filler, because the span of "h" already reaches the
    // last column.
    EXPECT_EQ(count_of(docx.document, "w:type=\"auto\"/></w:tcPr>"), 1u);
    // The document ends with its table: the spacer before the section.
    EXPECT_NE(docx.document.find("</w:tbl><w:p><w:pPr><w:spacing w:after=\"0\" w:line=\"20\" "
                                 "w:lineRule=\"exact\"/></w:pPr></w:p><w:sectPr>"),
              std::string::npos);
    // Two tables in a row (the lone row between them joins the first) are
    // kept apart.
    auto two = grid_runs({{"a", "b", "c"}, {"d", "e", "f"}, {"g", "h", "i"}}, columns, 700);
    two.push_back(run_at("between", 72, 640, 260));
    // The second grid stands on the same columns as the first, so only the lone row at 640 lies
    // between them.
    const auto second =
        grid_runs({{"j", "k", "l"}, {"m", "n", "o"}, {"p", "q", "r"}}, columns, 620);
    two.insert(two.end(), second.begin(), second.end());
    const Docx apart = exported_docx({letter_page(two)});
    // Word shows two w:tbl elements with nothing between them as one table, hence the empty
    // paragraph.
    EXPECT_EQ(count_of(apart.document, "</w:tbl><w:p/><w:tbl>"), 1u);
    // The lone row must land in one place only, not both in a cell and as a paragraph.
    EXPECT_EQ(count_of(apart.document, ">between<"), 1u);
}

TEST(ExportDocx, SectionsForEveryPageEmptyOnesToo) {
    const Docx docx = exported_docx({letter_page(), {{}, {}, 842, 595}, letter_page()});
    EXPECT_EQ(count_of(docx.document, "<w:sectPr>"), 3u);
    // The middle page keeps its own size: 842 and 595 points times 20.
    EXPECT_EQ(count_of(docx.document, "<w:pgSz w:w=\"16840\" w:h=\"11900\"/>"), 1u);
    EXPECT_NE(docx.document.find("<w:body><w:p><w:pPr><w:spacing w:before=\"0\" w:after=\"0\" "
                                 "w:line=\"20\" w:lineRule=\"exact\"/><w:sectPr>"),
              std::string::npos);
    EXPECT_NE(docx.document.find("</w:pPr></w:p><w:sectPr><w:type"), std::string::npos);
    // An empty table cell is a run of empty text at 11 points.
    EXPECT_EQ(docx_run("", 11, false, false, {}),
              "<w:r><w:rPr><w:sz w:val=\"22\"/></w:rPr><w:t xml:space=\"preserve\"></w:t></w:r>");
    // Without pages there is no section at all, yet the package is still made and its parts still
    // parse.
    const Docx none = exported_docx({});
    EXPECT_EQ(none.document.find("<w:sectPr>"), std::string::npos);
}

TEST(ExportDocx, PicturesPastTheThousandthAreLeftOut) {
    ExportPage page = letter_page();
    // All the pictures share one spot. Without text under them this does not make the page a
    // positioned one, as the inline count below shows.
    for (int i = 0; i < 1002; ++i) page.images.push_back(image_at(72, 100, 80, 108));
    page.images[3].data = std::make_shared<const Bytes>();  // empty: left out
    const Docx docx = exported_docx({page});
    // Of 1002 pictures 1001 have data, and the limit cuts those to 1000. The empty one takes no
    // place in the count; otherwise only 999 would be written.
    EXPECT_EQ(docx.parts.size(), 6u + 1000u);
    EXPECT_EQ(docx.parts.back().name, "word/media/image1000.png");
    EXPECT_EQ(count_of(docx.document, "<wp:inline>"), 1000u);
}

TEST(ExportDocx, OutOfRangeValuesStillMakeAWellFormedDocument) {
    // The control character is dropped and the spaces on both sides of it stay, hence the two
    // spaces looked for below.
    ExportRun odd = run_at("odd \x01 text", NAN, INFINITY, -INFINITY, NAN);
    odd.rotation = NAN;
    ExportRun turned = run_at("turned", 1e308, -1e308, 1e308, 1e9);
    turned.rotation = -1e300;
    ExportImage image = image_at(NAN, -INFINITY, INFINITY, NAN);
    image.shown_width = NAN;
    image.rotation = INFINITY;
    const Docx docx = exported_docx({{{odd, turned}, {image}, NAN, -5}});
    EXPECT_NE(docx.document.find("odd  text"), std::string::npos);
    EXPECT_NE(docx.document.find("<w:pgSz w:w=\"12240\" w:h=\"144\"/>"), std::string::npos);
    // A number printed without a check would show up as one of these two words. The texts and
    // names on this page contain neither, so any match comes from a number.
    EXPECT_EQ(docx.document.find("nan"), std::string::npos);
    EXPECT_EQ(docx.document.find("inf"), std::string::npos);
}

}  // namespace
}  // namespace ts::export_
