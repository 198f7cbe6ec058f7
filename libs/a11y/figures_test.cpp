/*
 * Builds small tagged PDFs in memory and checks figure listing, alternate text and decorative
 * marking against them. A shared helper supplies the catalog, page, image, form and parent tree,
 * while each test adds its own structure elements and page content. Results are read from the
 * returned tags or from the changed objects, and in one test also from the saved file through
 * outside PDF tools. A timing test guards against reading a page again for each figure.
 */
#include "a11y/figures.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"
#include "base/testing/cpu_time.hpp"
#include "cos/stream.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// Page 10 with content 11 and image /Im0 (12), form /Fm0 (13); root 4 with
// /K [5 0 R]; `elements` are added as they are.
std::vector<FileObject> figure_file(std::string content, std::vector<FileObject> elements,
                                    std::string root_extra = "") {
    // The order matters: a later test edits the page and its content stream by position, as
    // entries 4 and 5. The parent tree's key 0 matches the page's StructParents, and its five
    // slots stand for MCIDs 0 to 4. The named list P1 carries MCID 4, for content that does not
    // write its MCID inline.
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4, "<< /Type /StructTreeRoot /K [5 0 R] /ParentTree 6 0 R " + root_extra + " >>"},
        {6, "<< /Nums [0 [7 0 R 7 0 R 7 0 R 7 0 R 7 0 R]] >>"},
        {10,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R /StructParents 0 "
         "/Resources << /XObject << /Im0 12 0 R /Fm0 13 0 R >> /Properties << /P1 << /MCID 4 >> >> "
         ">> >>"},
        {11, "", content},
        {12,
         "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8",
         "x"},
        {13, "/Type /XObject /Subtype /Form /BBox [0 0 10 20] /Matrix [2 0 0 2 5 5]", ""},
    };
    objects.insert(objects.end(), elements.begin(), elements.end());
    return objects;
}

// Each case puts one content stream on the page and gives the bounds expected for a figure that
// owns MCIDs 0 and 1. No value means that the figure is listed but painted nothing.
TEST(FigureTags, BoundTheContentEachFigurePaints) {
    struct Case {
        std::string content;
        std::optional<cos::Rect> bounds;
    };
    // The cases cover an image under a matrix, a path ended by "n", paths built and painted on
    // different sides of a sequence border, nesting, two MCIDs joined, a form, an inline image, a
    // missing XObject and a foreign MCID. In the nested case the line from (1, 2) to (3, 4)
    // reaches MCID 0 through the inner Span. The second sequence then adds (0, 0) and (9, 9),
    // which widens the box to 0, 0 to 9, 9.
    const std::vector<Case> cases = {
        {"/Figure <</MCID 0>> BDC q 200 0 0 100 50 600 cm /Im0 Do Q EMC",
         cos::Rect{50, 600, 250, 700}},
        {"/Figure <</MCID 0>> BDC 10 10 m 20 30 l n EMC", std::nullopt},
        {"10 10 5 5 re /Figure <</MCID 0>> BDC f EMC", cos::Rect{10, 10, 15, 15}},
        {"/Figure <</MCID 0>> BDC 10 10 5 5 re EMC f", std::nullopt},
        {"/Figure <</MCID 0>> BDC /Span BMC 1 2 m 3 4 l S EMC EMC /Figure <</MCID 1>> BDC 0 0 m 0 "
         "1 2 3 9 9 c f EMC",
         cos::Rect{0, 0, 9, 9}},
        {"/Figure <</MCID 0>> BDC /Fm0 Do EMC", cos::Rect{5, 5, 25, 45}},
        {"/Figure <</MCID 0>> BDC BI /W 1 /H 1 /CS /G /BPC 8 ID x EI EMC", cos::Rect{0, 0, 1, 1}},
        {"/Figure <</MCID 0>> BDC /Missing Do 0 0 m EMC", std::nullopt},
        {"/Other <</MCID 3>> BDC 0 0 1 1 re f EMC", std::nullopt},
    };
    for (const Case& c : cases) {
        // The figure has no Pg of its own; the page index expected below comes from its parent
        // section.
        const cos::Document document = testing::open_file(
            figure_file(c.content, {{5, "<< /S /Sect /Pg 10 0 R /K [8 0 R] >>"},
                                    {8, "<< /S /Figure /P 5 0 R /K [0 1] /Alt (An owl) >>"}}));
        const std::vector<FigureTag> figures = collect_figure_tags(document);
        ASSERT_EQ(figures.size(), 1u) << c.content;
        EXPECT_EQ(figures[0].page_index, 0u);
        EXPECT_EQ(figures[0].alt, "An owl");
        EXPECT_EQ(figures[0].bounds, c.bounds) << c.content;
    }
}

// Photo maps straight to Figure and is listed. Object 9 starts a long chain of roles and is
// expected to be missing from the result, so the test also holds down that following the role map
// has a limit.
TEST(FigureTags, ResolveTheirTypeThroughTheRoleMap) {
    std::string chain;
    // Links L0 to L1 and so on up to L12 to L13. The last link, L13 to Figure, is added below,
    // which makes fourteen steps from L0.
    for (int i = 0; i < 13; ++i) chain += fmt::format("/L{} /L{} ", i, i + 1);
    const cos::Document document =
        testing::open_file(figure_file("",
                                       {{5, "<< /S /Div /K [8 0 R 9 0 R 14 0 R] >>"},
                                        {8, "<< /S /Photo >>"},
                                        {9, "<< /S /L0 >>"},
                                        {14, "<< /S /Figure /Pg 99 0 R >>"}},
                                       "/RoleMap << /Photo /Figure " + chain + "/L13 /Figure >>"));
    const std::vector<FigureTag> figures = collect_figure_tags(document);
    ASSERT_EQ(figures.size(), 2u);
    EXPECT_EQ(figures[0].number, 8u);
    // Neither this figure nor its parent names a page.
    EXPECT_FALSE(figures[0].page_index);
    EXPECT_EQ(figures[1].number, 14u);
    EXPECT_FALSE(figures[1].page_index);  // its page is not in the page list
}

// Puts 100,000 figures on one page. One walk per page keeps the work near linear, while one walk
// per figure would multiply the two counts.
TEST(FigureTags, ReadAPageOnceForAllItsFigures) {
    constexpr int kFigures = 100'000;
    std::string content;
    std::string kids;
    std::vector<FileObject> elements;
    for (int i = 0; i < kFigures; ++i) {
        // Each figure paints a unit square at x equal to its MCID, so a mix-up between figures
        // would show in the bounds.
        content += fmt::format("/Figure <</MCID {}>> BDC {} 0 1 1 re f EMC\n", i, i);
        kids += fmt::format("{} 0 R ", 100 + i);
        // Numbers start at 100, clear of the objects the helper defines.
        elements.push_back({static_cast<std::uint32_t>(100 + i),
                            fmt::format("<< /S /Figure /Pg 10 0 R /K {} >>", i)});
    }
    elements.push_back({5, "<< /S /Document /K [" + kids + "] >>"});
    const cos::Document document = testing::open_file(figure_file(content, elements));
    // CPU time: other tests running beside this one stretch the wall clock.
    const double start = base::testing::thread_cpu_seconds();
    // Just this call is timed; building and opening the file happen before the clock is read.
    const std::vector<FigureTag> figures = collect_figure_tags(document);
    const double seconds = base::testing::thread_cpu_seconds() - start;
    ASSERT_EQ(figures.size(), static_cast<std::size_t>(kFigures));
    // The last figure has MCID 99,999, so its box runs from x 99,999 to 100,000.
    EXPECT_EQ(figures.back().bounds, (cos::Rect{kFigures - 1, 0, kFigures, 1}));
    // Under a second even on a loaded machine (0.68 s seen there); reading
    // the page once per figure would take hours.
    EXPECT_LT(seconds, 2.0);
}

// White space goes from both ends, including the no-break space and the em space, while inner
// spaces stay. Text with nothing left removes the old entry.
TEST(AlternateText, IsTrimmedOrRemoved) {
    const std::vector<std::pair<std::optional<std::string>, std::optional<std::string>>> cases = {
        {"  An owl at night \n", "An owl at night"},
        {"\u00a0Eule \u00fc\u2003", "Eule \u00fc"},
        {"   ", std::nullopt},
        {"", std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const auto& [text, alt] : cases) {
        cos::Document document =
            testing::open_file(figure_file("", {{5, "<< /S /Figure /Alt (old) /K 0 >>"}}));
        ASSERT_TRUE(set_alternate_text(document, 5, 0, text));
        EXPECT_EQ(testing::text_entry(document, 5, "Alt"), alt);
        // The other entries of the element must survive the edit.
        EXPECT_EQ(testing::entry_text(document, 5, "K"), "0");
    }
    // A section is refused by name of its object, whereas a file without a structure tree gives a
    // different message.
    cos::Document document = testing::open_file(figure_file("", {{5, "<< /S /Sect >>"}}));
    auto refused = set_alternate_text(document, 5, 0, "x");
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "object 5 is not a figure");
    cos::Document untagged = testing::open_file(
        {{1, "<< /Type /Catalog /Pages 2 0 R >>"}, {2, "<< /Type /Pages /Kids [] /Count 0 >>"}});
    EXPECT_EQ(set_alternate_text(untagged, 5, 0, "x").error().message(),
              "the document has no tags");
}

// The figure owns MCID 3, written inline, and MCID 4, reached through the named list P1. MCID 2
// belongs to other content and must keep its tag.
TEST(DecorativeFigures, BecomeArtifactsAndLeaveTheirParent) {
    cos::Document document =
        testing::open_file(figure_file("/Figure <</MCID 3>> BDC 0 0 1 1 re f EMC /Figure /P1 BDC "
                                       "/Im0 Do EMC /P <</MCID 2>> BDC EMC",
                                       {{5, "<< /S /Document /K [7 0 R 9 0 R 7 0 R] >>"},
                                        {7, "<< /S /Figure /P 5 0 R /Pg 10 0 R /K [3 4] >>"},
                                        {9, "<< /S /P >>"}}));
    ASSERT_TRUE(mark_figure_decorative(document, 7, 0));
    // The parent listed the figure twice, and both references are gone.
    EXPECT_EQ(testing::entry_text(document, 5, "K"), "[9 0 R]");
    // The stream was replaced under its own number, so the page still points to object 11.
    EXPECT_EQ(testing::entry_text(document, 10, "Contents"), "11 0 R");
    // All five slots named the figure, so all five are cleared, not just those of MCIDs 3 and 4.
    EXPECT_EQ(testing::entry_text(document, 6, "Nums"), "[0 [null null null null null]]");
    // The figure's own dictionary stays as it was.
    EXPECT_EQ(testing::entry_text(document, 7, "P"), "5 0 R");

    // Saving and reading back with separate tools shows that the result holds as a file and not
    // merely in memory.
    const cos::Bytes bytes = testing::saved(document);
    EXPECT_QPDF_ACCEPTS(bytes);
    const std::string content = testing::mutool_page_content(bytes, 0);
    EXPECT_EQ(content,
              "/Artifact BMC\n0 0 1 1 re\nf\nEMC\n/Artifact BMC\n/Im0 Do\nEMC\n"
              "/P <</MCID 2>> BDC\nEMC\n");
}

// The first figure has a page but no MCIDs, the second an MCID but no page, its parent having none
// either. Both skip the content step yet still leave the parent, whose K is a single reference
// here and not an array.
TEST(DecorativeFigures, WithoutContentStillLeaveTheirParent) {
    for (const std::string figure :
         {"<< /S /Figure /P 5 0 R /Pg 10 0 R >>", "<< /S /Figure /P 5 0 R /K [3] >>"}) {
        cos::Document document = testing::open_file(figure_file(
            "/Figure <</MCID 3>> BDC EMC", {{5, "<< /S /Document /K 7 0 R >>"}, {7, figure}}));
        ASSERT_TRUE(mark_figure_decorative(document, 7, 0));
        EXPECT_EQ(testing::entry_text(document, 5, "K"), "[]");
        // Neither the content stream nor the page may be marked as changed when there was nothing
        // to rewrite.
        EXPECT_FALSE(document.changed_objects.contains(11)) << figure;
        EXPECT_FALSE(document.changed_objects.contains(10)) << figure;
    }
    // A direct content stream gets an object of its own; a one-stream array
    // becomes that stream.
    std::vector<FileObject> file = figure_file(
        "",
        {{5, "<< /S /Document /K [7 0 R] >>"}, {7, "<< /S /Figure /P 5 0 R /Pg 10 0 R /K 3 >>"}});
    // Entry 4 is the page and entry 5 its content stream, by the order in the helper. The 16 is
    // the length of the text searched for.
    file[4].body.replace(file[4].body.find("/Contents 11 0 R"), 16, "/Contents [11 0 R]");
    file[5] = FileObject(11, "", "/Figure <</MCID 3>> BDC EMC");
    cos::Document document = testing::open_file(file);
    ASSERT_TRUE(mark_figure_decorative(document, 7, 0));
    // The array of one has been replaced by its single reference.
    EXPECT_EQ(testing::entry_text(document, 10, "Contents"), "11 0 R");
}

}  // namespace
}  // namespace ts::a11y

namespace ts::a11y {
namespace {

// The stream is cut in the middle of its compressed data. It must stay untouched, since rewriting
// it from the readable part would lose the rest for good, but the figure still leaves its parent.
TEST(DecorativeFigures, LeaveAStreamThatDecodesOnlyInPartAsItIs) {
    cos::Document document =
        testing::open_file(figure_file("", {{5, "<< /S /Document /K [7 0 R] >>"},
                                            {7, "<< /S /Figure /P 5 0 R /Pg 10 0 R /K 3 >>"}}));
    // The figure's sequence stands at the very front, ahead of the part that is cut off, so
    // leaving it alone is not simply a matter of the tag being lost.
    std::string content = "/Figure <</MCID 3>> BDC EMC ";
    // The varied lines give the compressed stream enough length for half of it to be a real cut.
    for (int i = 0; i < 2000; ++i) content += fmt::format("{} 0 0 1 1 re f\n", i);
    const cos::Stream whole = cos::new_flate_stream({}, cos::testing::bytes_of(content));
    const auto raw = whole.raw_bytes();
    cos::Bytes truncated(raw.begin(), raw.begin() + static_cast<std::ptrdiff_t>(raw.size() / 2));
    cos::Dictionary dict;
    // The raw bytes are already compressed, so the filter is named by hand for the decoder to meet
    // the broken data.
    cos::dict_set(dict, "Filter", cos::Object::name("FlateDecode"));
    cos::set_object(document, 11, 0, cos::Object(cos::new_stream(std::move(dict), truncated)));
    ASSERT_TRUE(mark_figure_decorative(document, 7, 0));
    // An unchanged raw size shows that the stream was not compressed anew.
    EXPECT_EQ(cos::get_object(document, 11)->as_stream()->raw_bytes().size(), truncated.size());
    EXPECT_EQ(testing::entry_text(document, 5, "K"), "[]");
}

}  // namespace
}  // namespace ts::a11y
