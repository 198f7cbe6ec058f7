/*
 * Builds small two-page PDF files and checks the text read back from their marked content, tags
 * and headings. Each test hands its content streams and structure objects to text_file, opens the
 * result and compares what the library returns with literal values. Object numbers are a shared
 * convention: 10 and 12 are the pages with indexes 0 and 1, so the objects a test adds must use
 * numbers that text_file does not take itself.
 */
#include "a11y/marked_text.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"
#include "cos/page_tree.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// Pages 10 and 12 (contents 11 and 13) with Helvetica as /F1; root 4 with
// the given kids and role map; more objects as given.
std::vector<FileObject> text_file(std::string first_content, std::string root_entries = "",
                                  std::vector<FileObject> more = {},
                                  std::string second_content = "") {
    // The font and the /MC0 property list sit on the Pages node, not on the pages, so tests that
    // use them also depend on inherited resources.
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2,
         "<< /Type /Pages /Kids [10 0 R 12 0 R] /Count 2 /Resources << /Font << /F1 3 0 R >> "
         "/Properties << /MC0 << /MCID 5 >> >> >> >>"},
        {3, std::string(testing::kHelvetica)},
        {4, "<< /Type /StructTreeRoot " + root_entries + " >>"},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R >>"},
        {11, "", first_content},
        {12, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 13 0 R >>"},
        {13, "", second_content},
    };
    objects.insert(objects.end(), more.begin(), more.end());
    return objects;
}

PageTextMap first_page_texts(const std::string& content) {
    const cos::Document document = testing::open_file(text_file(content));
    return page_mcid_texts(document, cos::collect_pages(document).at(0).dict);
}

TEST(PageMcidTexts, PutsSpacesWhereGlyphsLeaveGaps) {
    // The two TJ cases bracket the gap rule: at size 10, -250 moves the pen 2.5 units and gives a
    // space, while -150 moves it 1.5 units and does not. A new line or a backward move also
    // separates words, and a space already drawn is not doubled. Text in the undefined font /F2 is
    // dropped, and its -5000 shift opens no gap. MCID 4 draws nothing and so has no entry at all,
    // rather than an empty one.
    const std::vector<std::pair<std::string, PageTextMap>> cases = {
        {"/P <</MCID 0>> BDC BT /F1 12 Tf (Hello) Tj 100 0 Td (World) Tj ET EMC",
         {{0, "Hello World"}}},
        {"/P <</MCID 0>> BDC BT /F1 12 Tf (Hello) Tj (World) Tj ET EMC", {{0, "HelloWorld"}}},
        {"/P <</MCID 0>> BDC BT /F1 12 Tf (one) Tj 0 -14 Td (two) Tj ET EMC", {{0, "one two"}}},
        {"/P <</MCID 0>> BDC BT /F1 12 Tf (ab) Tj -20 0 Td (cd) Tj ET EMC", {{0, "ab cd"}}},
        {"/P <</MCID 0>> BDC BT /F1 10 Tf [(A) -250 (B)] TJ ET EMC", {{0, "A B"}}},
        {"/P <</MCID 0>> BDC BT /F1 10 Tf [(A) -150 (B)] TJ ET EMC", {{0, "AB"}}},
        {"/P <</MCID 0>> BDC BT /F1 10 Tf (A ) Tj 50 0 Td (B) Tj ET EMC", {{0, "A B"}}},
        {"/P <</MCID 1>> BDC /Span BMC BT /F1 12 Tf (in) Tj ET EMC EMC BT /F1 12 Tf (out) Tj ET",
         {{1, "in"}}},
        {"/P /MC0 BDC BT /F1 12 Tf (named) Tj ET EMC /P /Nope BDC BT (x) Tj ET EMC",
         {{5, "named"}}},
        {"EMC /P <</MCID 2>> BDC BT /F2 12 Tf (lost) Tj /F1 12 Tf (kept) Tj ET EMC", {{2, "kept"}}},
        {"/P <</MCID 0>> BDC BT /F1 10 Tf (A) Tj /F2 10 Tf [-5000] TJ /F1 10 Tf (B) Tj ET EMC",
         {{0, "AB"}}},
        {"/P <</MCID 3>> BDC BT /F1 12 Tf 2 0 0 2 0 0 Tm (x) Tj ET EMC /P <</MCID 4>> BDC EMC",
         {{3, "x"}}},
        {"/P <</MCID 0>> BDC BT /F1 12 Tf 14 TL (a) ' (b) ' ET EMC", {{0, "a b"}}},
    };
    for (const auto& [content, texts] : cases) {
        EXPECT_EQ(first_page_texts(content), texts) << content;
    }
}

TEST(PageMcidTexts, StopsGrowingPastTheLimitAndSurvivesDeepNesting) {
    std::string content = "/P <</MCID 0>> BDC BT /F1 12 Tf ";
    for (int i = 0; i < 2000; ++i) content += "(x) Tj ";
    content += "ET EMC ";
    // These operators are left open on purpose: 100,000 saved states and 100,000 marked sequences
    // are still pending when the stream ends.
    for (int i = 0; i < 100'000; ++i) content += "q ";
    for (int i = 0; i < 100'000; ++i) content += "/Span BMC ";
    const PageTextMap texts = first_page_texts(content);
    ASSERT_TRUE(texts.contains(0));
    // Growth stops only once the limit is passed, so one-byte strings end at 1024, the first size
    // above 1023.
    EXPECT_EQ(texts.at(0).size(), kMaxMcidTextBytes + 1);
}

TEST(TagMarkedContents, ListsTheTagsOwnContentInOrder) {
    // Object 5 has six kids but four items: the Span 6 is a tag of its own and 2.0 is not an
    // integer. Object 7 has no /Pg, so it takes page 10 from the tag.
    const std::vector<FileObject> file = text_file(
        "/P <</MCID 0>> BDC BT /F1 12 Tf (zero) Tj ET EMC", "/K [5 0 R]",
        {{5, "<< /S /P /Pg 10 0 R /K [0 1 << /Type /MCR /Pg 12 0 R /MCID 0 >> 6 0 R 2.0 7 0 R] >>"},
         {6, "<< /S /Span /K 9 >>"},
         {7, "<< /Type /MCR /MCID 3 >>"},
         {8, "<< /S /P /K 0 >>"}},
        "/P <</MCID 0>> BDC BT /F1 12 Tf (other page) Tj ET EMC");
    const cos::Document document = testing::open_file(file);
    auto items = tag_marked_contents(document, 5, 0);
    ASSERT_TRUE(items);
    ASSERT_EQ(items->size(), 4u);
    EXPECT_EQ((*items)[0].text, "zero");
    // Page 10 never draws MCID 1, yet the item is kept with empty text.
    EXPECT_EQ((*items)[1].text, "");
    EXPECT_EQ((*items)[1].mcid, 1);
    EXPECT_EQ((*items)[2].page_index, 1u);
    EXPECT_EQ((*items)[2].text, "other page");
    EXPECT_EQ((*items)[3].mcid, 3);
    EXPECT_EQ((*items)[3].page_index, 0u);

    // Object 8 has the form of a tag, but no /K leads to it from the root.
    auto refused = tag_marked_contents(document, 8, 0);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), "object 8 0 R is not a reachable indirect structure tag");
}

// Leaves out the element reference so that whole lists can be compared with short literals.
struct Heading {
    std::string text;
    std::uint64_t page;
    std::uint8_t level;
    friend bool operator==(const Heading&, const Heading&) = default;
};

std::vector<Heading> headings_of(const cos::Document& document) {
    std::vector<Heading> out;
    for (const TaggedHeading& h : tagged_headings(document))
        out.push_back({h.text, h.page, h.level});
    return out;
}

TEST(TaggedHeadings, FindLevelsPagesAndTexts) {
    const std::string long_text(300, 'w');
    // Object 7 is a plain H below two nested Sects, one indirect and one direct, and is expected
    // at level 2. Object 9 gets its level through the role map, and its blank /ActualText gives
    // way to /Alt. Object 17 has no text of its own, so it yields no heading, and its kid 16 is
    // not listed either. Runs of spaces and line breaks become one space.
    const cos::Document document = testing::open_file(
        text_file("/H <</MCID 0>> BDC BT /F1 12 Tf (Top  level) Tj ET EMC "
                  "/H <</MCID 1>> BDC BT /F1 12 Tf (Nested) Tj ET EMC",
                  "/K [5 0 R 6 0 R 9 0 R 17 0 R 18 0 R 19 0 R] /RoleMap << /Heading1 /H1 >>",
                  {{5, "<< /S /H /Pg 10 0 R /K 0 >>"},
                   {6, "<< /S /Sect /K [<< /S /Sect /K [7 0 R] >>] >>"},
                   {7, "<< /S /H /K [<< /Type /MCR /Pg 10 0 R /MCID 1 >>] >>"},
                   {9, "<< /S /Heading1 /Pg 12 0 R /ActualText ( ) /Alt (Intro) >>"},
                   {17, "<< /S /H2 /Pg 12 0 R /K [16 0 R] >>"},
                   {16, "<< /S /H3 /Pg 12 0 R /T (never reached) >>"},
                   {18, "<< /S /H4 /Pg 12 0 R /T (" + long_text + ") >>"},
                   {19, "<< /S /H5 /Pg 12 0 R /ActualText (line\\none\\r\\n  two) >>"}}));
    EXPECT_EQ(headings_of(document), (std::vector<Heading>{{"Top level", 0, 1},
                                                           {"Nested", 0, 2},
                                                           {"Intro", 1, 1},
                                                           {std::string(256, 'w'), 1, 4},
                                                           {"line one two", 1, 5}}));
    EXPECT_EQ(tagged_headings(document).front().element, (cos::Reference{5, 0}));
}

TEST(TaggedHeadings, SurviveCyclesAndDeepTrees) {
    // A heading under 300 nested Div elements is past the depth the walk
    // enters; a cycle of elements is walked once.
    std::vector<FileObject> more;
    // Objects 100 to 399 form a chain whose last Div points to heading 400. Each Div also lists
    // heading 5, which is therefore reachable 300 times but must appear once.
    for (std::uint32_t i = 0; i < 300; ++i) {
        more.push_back({100 + i, fmt::format("<< /S /Div /K [{} 0 R 5 0 R] >>", 101 + i)});
    }
    more.push_back({400, "<< /S /H1 /Pg 10 0 R /T (deep) >>"});
    more.push_back({5, "<< /S /H1 /Pg 10 0 R /T (shallow) >>"});
    const cos::Document document = testing::open_file(text_file("", "/K [100 0 R]", more));
    EXPECT_EQ(headings_of(document), (std::vector<Heading>{{"shallow", 0, 1}}));
}

}  // namespace
}  // namespace ts::a11y
