/*
 * Exports hand-made pages with export_pptx, unpacks the resulting ZIP package and compares its
 * part names, XML text and picture bytes with expected values. Tests that look inside a package go
 * through exported_pptx, which also checks that the parts parse as XML; the entry-limit test calls
 * export_pptx directly because it needs the refusals. Pages are given in points and y grows
 * upwards, while the XML holds EMU (12,700 to a point) counted from the slide's top, so most
 * expected numbers are points times 12,700. The tests share no state.
 */
#include "export/pptx_writer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <pugixml.hpp>

#include "export/testing/export_fixtures.hpp"

namespace ts::export_ {
namespace {

using testing::count_of;
using testing::grid_runs;
using testing::image_at;
using testing::run_at;

// A missing part reads as an empty string, so a search for expected text in it fails the
// expectation instead of crashing the test.
struct Pptx {
    std::vector<testing::ZipPart> parts;
    std::string part(std::string_view name) const {
        return testing::part_text(parts, name).value_or("");
    }
};

// The ASSERT_ macros work only in functions returning void, so a failed export is recorded with
// EXPECT_TRUE and an empty Pptx is returned before the result is dereferenced. Media parts hold
// raw picture bytes and are left out of the XML parse.
Pptx exported_pptx(const std::vector<ExportPage>& pages) {
    Pptx pptx;
    auto bytes = export_pptx(pages, "Deck");
    EXPECT_TRUE(bytes.has_value());
    if (!bytes) return pptx;
    pptx.parts = testing::read_zip(*bytes);
    for (const testing::ZipPart& part : pptx.parts) {
        if (part.name.starts_with("ppt/media/")) continue;
        pugi::xml_document xml;
        EXPECT_TRUE(xml.load_string(testing::text_of(part.data).c_str())) << part.name;
    }
    return pptx;
}

ExportPage page_of(double width, double height, std::vector<ExportRun> runs = {},
                   std::vector<ExportImage> images = {}) {
    return {std::move(runs), std::move(images), width, height};
}

TEST(ExportPptx, NoPagesIsOneEmptySlide) {
    const Pptx pptx = exported_pptx({});
    EXPECT_EQ(
        testing::part_names(pptx.parts),
        (std::vector<std::string>{
            "[Content_Types].xml", "_rels/.rels", "docProps/core.xml", "ppt/presentation.xml",
            "ppt/_rels/presentation.xml.rels", "ppt/slideMasters/slideMaster1.xml",
            "ppt/slideMasters/_rels/slideMaster1.xml.rels", "ppt/slideLayouts/slideLayout1.xml",
            "ppt/slideLayouts/_rels/slideLayout1.xml.rels", "ppt/theme/theme1.xml",
            "ppt/slides/slide1.xml", "ppt/slides/_rels/slide1.xml.rels"}));
    const std::string presentation = pptx.part("ppt/presentation.xml");
    // An empty document still gets a slide size, 720 by 540 points. Slide ids start at 256, the
    // lowest value PresentationML allows.
    EXPECT_NE(presentation.find("<p:sldIdLst><p:sldId id=\"256\" r:id=\"rIdSld1\"/></p:sldIdLst>"
                                "<p:sldSz cx=\"9144000\" cy=\"6858000\"/>"),
              std::string::npos);
    EXPECT_EQ(count_of(pptx.part("ppt/slides/slide1.xml"), "<p:sp>"), 0u);
    EXPECT_NE(pptx.part("_rels/.rels").find("Target=\"ppt/presentation.xml\""), std::string::npos);
}

TEST(ExportPptx, SlideSizeAndMarginsFromTheFirstPage) {
    struct Case {
        double width, height;
        std::string size;
        std::string first_offset;  // margins: the title box's place
    };
    // Margins are a sixteenth of each side, held between 360000 and 914400. In the first case
    // 7560005 / 16 gives 472500, and taking that off both sides leaves 6615005. In the second the
    // 36 points would be 457200 and are raised to 914400, the 7200 points are cut to 51206400, and
    // their sixteenths, 57150 and 3200400, are clamped to the two margin limits. NaN and negative
    // sides fall back to the default size.
    const Case cases[] = {
        {595.276, 841.89, "cx=\"7560005\" cy=\"10692003\"",
         "<a:off x=\"472500\" y=\"668250\"/><a:ext cx=\"6615005\""},
        {36, 7200, "cx=\"914400\" cy=\"51206400\"", "<a:off x=\"360000\" y=\"914400\"/>"},
        {NAN, -3, "cx=\"9144000\" cy=\"6858000\"", "<a:off x=\"571500\" y=\"428625\"/>"},
    };
    for (const Case& c : cases) {
        const Pptx pptx = exported_pptx(
            {page_of(c.width, c.height, {run_at("T", 10, 30, 20)}), page_of(100, 100)});
        EXPECT_NE(pptx.part("ppt/presentation.xml").find("<p:sldSz " + c.size + "/>"),
                  std::string::npos)
            << c.width;
        EXPECT_NE(pptx.part("ppt/slides/slide1.xml").find(c.first_offset), std::string::npos)
            << c.width << pptx.part("ppt/slides/slide1.xml");
        // The empty second page becomes a slide without shapes, the group properties being
        // followed at once by the end of the tree.
        EXPECT_NE(pptx.part("ppt/slides/slide2.xml").find("</p:grpSpPr></p:spTree>"),
                  std::string::npos);
    }
}

TEST(ExportPptx, TitleTextBoxesAndTheirHeights) {
    const Pptx pptx = exported_pptx({page_of(
        612, 792,
        {run_at("First big", 72, 700, 200, 20), run_at(std::string(130, 'x'), 72, 650, 500, 12),
         run_at("Later big", 72, 600, 200, 20), run_at("tail", 72, 580, 200, 12)})});
    const std::string slide = pptx.part("ppt/slides/slide1.xml");
    // The first of two equal sizes is the title; the later stays in the flow.
    EXPECT_NE(slide.find("name=\"Title 2\"/>"), std::string::npos);
    const std::size_t title = slide.find("<a:t>First big</a:t>");
    const std::size_t later = slide.find("<a:t>Later big</a:t>");
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(title, later);
    EXPECT_LT(title, slide.find("name=\"TextBox"));
    // The title box: max(20 * 1.5, 36) points; then 18 points of gap.
    EXPECT_NE(slide.find("<a:off x=\"485775\" y=\"628650\"/><a:ext cx=\"6800850\" cy=\"457200\"/>"),
              std::string::npos)
        << slide;
    // The three other runs are consecutive: one text box of three paragraphs,
    // (20 * 1.3 + 12 * 1.3 * 3 + 12 * 1.3 + 6) points high.
    EXPECT_EQ(count_of(slide, "name=\"TextBox"), 1u);
    // The top is 628650 for the margin, 457200 for the title and 228600 for the 18-point gap,
    // together 1314450. The height is 26 + 46.8 + 15.6 + 6 = 94.4 points, or 1198880.
    EXPECT_NE(slide.find("<a:off x=\"485775\" y=\"1314450\"/><a:ext cx=\"6800850\" "
                         "cy=\"1198880\"/>"),
              std::string::npos);
    // The long run alone below a title: three lines of 15.6 points and the 6 extra make 52.8
    // points, or 670560.
    const Pptx one = exported_pptx(
        {page_of(612, 792,
                 {run_at("T", 72, 700, 80, 30), run_at(std::string(130, 'x'), 72, 650, 500, 12)})});
    EXPECT_NE(one.part("ppt/slides/slide1.xml").find("cy=\"670560\""), std::string::npos);
}

TEST(ExportPptx, PicturesScaledCentredAndNumberedAcrossSlides) {
    const Pptx pptx = exported_pptx(
        {page_of(612, 792, {}, {image_at(0, 0, 1260, 630), image_at(0, 700, 100, 750, "J", "jpg")}),
         page_of(612, 792, {}, {image_at(0, 0, 100, 100)})});
    // The picture listed second comes first because its top, 750, lies above the other's 630. With
    // no title it starts at the top margin, and its left edge is 485775 + (6800850 - 1270000) / 2
    // = 3251200. The next one follows 12 points below it: 628650 + 635000 + 152400 = 1416050.
    const std::string first = pptx.part("ppt/slides/slide1.xml");
    // Narrower than the content: its own size, centred.
    EXPECT_NE(first.find("<a:blip r:embed=\"rIdImg1\"/><a:stretch><a:fillRect/></a:stretch>"
                         "</p:blipFill><p:spPr><a:xfrm><a:off x=\"3251200\" y=\"628650\"/><a:ext "
                         "cx=\"1270000\" cy=\"635000\"/>"),
              std::string::npos)
        << first;
    // Wider: scaled to the content width, its aspect kept.
    EXPECT_NE(first.find("r:embed=\"rIdImg2\"/><a:stretch><a:fillRect/></a:stretch></p:blipFill>"
                         "<p:spPr><a:xfrm><a:off x=\"485775\" y=\"1416050\"/><a:ext cx=\"6800850\" "
                         "cy=\"3400425\"/>"),
              std::string::npos);
    EXPECT_NE(
        pptx.part("ppt/slides/_rels/slide1.xml.rels")
            .find("<Relationship Id=\"rIdImg1\" Type=\"http://schemas.openxmlformats.org/"
                  "officeDocument/2006/relationships/image\" Target=\"../media/image1.jpg\"/>"),
        std::string::npos);
    // Relationship ids restart on each slide, but media file numbers run on through the package,
    // so the second slide's rIdImg1 points to image3.
    EXPECT_NE(pptx.part("ppt/slides/_rels/slide2.xml.rels")
                  .find("Id=\"rIdImg1\" Type=\"http://schemas.openxmlformats.org/officeDocument/"
                        "2006/relationships/image\" Target=\"../media/image3.png\"/>"),
              std::string::npos);
    // Media parts come last in the package, in number order, and method 0 means stored without
    // compression. The third part from the end is therefore image1.jpg, whose data is "J".
    EXPECT_EQ(pptx.parts.back().name, "ppt/media/image3.png");
    EXPECT_EQ(pptx.parts.back().method, 0);
    EXPECT_EQ(testing::text_of(pptx.parts[pptx.parts.size() - 3].data), "J");
}

TEST(ExportPptx, TablesWithSpansAndFillers) {
    // Five columns; the last row's first run spans three of them.
    auto runs =
        grid_runs({{"a", "b", "c", "d", "e"}, {"f", "g", "h", "i", "j"}, {"k", "l", "m", "n", "o"}},
                  {72, 142, 212, 282, 352}, 700);
    // The run starts at the first column and covers those at 72, 142 and 212, leaving the last two
    // columns to fillers.
    runs.push_back(run_at("across", 72, 640, 280));
    const Pptx pptx = exported_pptx({page_of(612, 792, runs)});
    const std::string slide = pptx.part("ppt/slides/slide1.xml");
    EXPECT_NE(slide.find("<a:graphicData uri=\"http://schemas.openxmlformats.org/drawingml/2006/"
                         "table\"><a:tbl><a:tblPr/><a:tblGrid><a:gridCol w=\"889000\"/>"),
              std::string::npos)
        << slide;
    EXPECT_NE(slide.find("<a:tc gridSpan=\"3\"><a:txBody><a:bodyPr/><a:lstStyle/><a:p><a:r>"
                         "<a:rPr sz=\"1100\"></a:rPr><a:t>across</a:t>"),
              std::string::npos);
    EXPECT_EQ(count_of(slide, "<a:tc hMerge=\"1\">"), 2u);
    // Covered cells and fillers carry the same margins and borders as the others: 4 rows of 5 make
    // 20.
    EXPECT_EQ(count_of(slide, "<a:tcPr marL=\"25400\" marR=\"0\"><a:lnL w=\"12700\""), 20u);
    // Four rows of five cells each (the last: a spanning cell and its two
    // covered ones, then two fillers).
    EXPECT_EQ(count_of(slide, "<a:tc>"), 17u);
    // The trailing space picks out cells with attributes, one gridSpan and two hMerge, which with
    // the 17 plain ones make up the 20.
    EXPECT_EQ(count_of(slide, "<a:tc "), 3u);
    EXPECT_EQ(count_of(slide, "<a:tr h=\"304800\">"), 4u);
    // The frame is as high as its rows together: 4 times 304800.
    EXPECT_NE(slide.find("cy=\"1219200\"/></p:xfrm>"), std::string::npos);
}

TEST(PptxRun, SizeAttributesAndFill) {
    // sz is in hundredths of a point. Sizes are clamped to 1 to 4000 points, so 0.5 gives 100 and
    // 5000 gives 400000, while NaN becomes 12 points.
    EXPECT_EQ(pptx_run("a<b", 0.5, true, true, {0, 0, 1}),
              "<a:r><a:rPr sz=\"100\" b=\"1\" i=\"1\"><a:solidFill><a:srgbClr val=\"0000FF\"/>"
              "</a:solidFill></a:rPr><a:t>a&lt;b</a:t></a:r>");
    EXPECT_EQ(pptx_run("x", 5000, false, false, {}),
              "<a:r><a:rPr sz=\"400000\"></a:rPr><a:t>x</a:t></a:r>");
    EXPECT_NE(pptx_run("x", NAN, false, false, {}).find("sz=\"1200\""), std::string::npos);
}

TEST(ExportPptx, PastTheZipEntryCountIsRefused) {
    // Ten fixed parts and two per slide: 32762 slides make 65534 entries, and one slide more makes
    // 65536, past the 65535 that the 16-bit count can hold.
    const std::vector<ExportPage> most(32762, page_of(100, 100));
    const auto fits = export_pptx(most, "");
    ASSERT_TRUE(fits.has_value());
    // The end-of-directory record is the archive's last 22 bytes, and the total entry count is the
    // two bytes at offset 10 in it.
    EXPECT_EQ(testing::read_le(*fits, fits->size() - 22 + 10, 2), 65534u);
    const std::vector<ExportPage> pages(32763, page_of(100, 100));
    const auto refused = export_pptx(pages, "");
    ASSERT_FALSE(refused.has_value());
    EXPECT_EQ(refused.error().message(), "the exported file would be too large for its format");
    // Pictures count too.
    std::vector<ExportPage> pictured(32761, page_of(100, 100));
    // 32761 slides alone need 65532 entries and would fit; the four pictures bring them to 65536.
    pictured[0].images = {image_at(0, 0, 1, 1), image_at(0, 0, 1, 1), image_at(0, 0, 1, 1),
                          image_at(0, 0, 1, 1)};
    EXPECT_FALSE(export_pptx(pictured, "").has_value());
}

}  // namespace
}  // namespace ts::export_
