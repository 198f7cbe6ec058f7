/*
 * Builds small PDFs in memory, runs one page rule at a time over them and compares the findings
 * with exact texts, page indexes and areas. The path is the same in nearly every test:
 * page_rule_file makes the objects, testing::open_file turns them into a document, and
 * run_page_rule collects its pages and calls evaluate_page_rules. Rules 8 and 11 also take page
 * content data, which these tests write by hand as ContentScanResults instead of scanning content
 * streams. Page indexes in the scan data and in finding.page count from 0, while the page numbers
 * in the texts count from 1.
 */
#include "a11y/checker_page_rules.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// Pages 10.. with the given page dictionary extras; `extra` objects as given.
std::vector<FileObject> page_rule_file(std::vector<std::string> page_extras,
                                       std::vector<FileObject> extra = {}) {
    // Object 1 is the catalog, 2 the page tree and 10 onwards the pages, so two extras give /Kids
    // [10 0 R 11 0 R ] with /Count 2. Numbers in `extra` have to stay clear of these, which is why
    // the tests start theirs at 20.
    std::string kids;
    std::vector<FileObject> objects = {{1, "<< /Type /Catalog /Pages 2 0 R >>"}};
    for (std::size_t i = 0; i < page_extras.size(); ++i) {
        kids += fmt::format("{} 0 R ", 10 + i);
        objects.push_back(
            {static_cast<std::uint32_t>(10 + i),
             "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] " + page_extras[i] + " >>"});
    }
    objects.push_back(
        {2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, page_extras.size())});
    objects.insert(objects.end(), extra.begin(), extra.end());
    return objects;
}

// Checks the whole document: the index list is 0 to n-1, so an index equals the page's position in
// `pages`. The defaults suit rules that read nothing from the scan, in a document that has a
// structure tree.
std::vector<CheckerFinding> run_page_rule(const cos::Document& document, std::uint8_t rule,
                                          const ContentScanResults& scan = {}, bool tagged = true) {
    const std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    std::vector<std::uint64_t> indexes;
    for (std::uint64_t i = 0; i < pages.size(); ++i) indexes.push_back(i);
    return evaluate_page_rules(document, rule, pages, indexes, scan, tagged);
}

// Keeps the findings' order, so a comparison with a list of texts also checks the order in which
// they were made.
std::vector<std::string> finding_texts(const std::vector<CheckerFinding>& findings) {
    std::vector<std::string> out;
    for (const CheckerFinding& finding : findings) out.push_back(finding.text);
    return out;
}

// The scan map is keyed by page index: entry {3, 1} must come out as page "4" with one item, and
// {4, 7} as page 5 with seven. The singular and plural wordings are separate templates.
TEST(CheckerPageRules, UntaggedContentPerPageOrOnceWithoutTags) {
    ContentScanResults scan;
    scan.untagged_by_page = {{3, 1}, {4, 7}};
    const cos::Document document = testing::open_file(page_rule_file({"", "", "", "", ""}));
    const std::vector<CheckerFinding> tagged = run_page_rule(document, 8, scan, true);
    ASSERT_EQ(tagged.size(), 2u);
    EXPECT_EQ(tagged[0].template_, "Page {p}: {n} untagged content item");
    EXPECT_EQ(tagged[0].arguments, (std::vector<FindingArgument>{{"{p}", "4"}, {"{n}", "1"}}));
    EXPECT_EQ(tagged[0].page, 3u);
    EXPECT_EQ(tagged[1].text, "Page 5: 7 untagged content items");
    // Without tags the two page entries collapse into a single finding that belongs to no page.
    const std::vector<CheckerFinding> untagged = run_page_rule(document, 8, scan, false);
    ASSERT_EQ(untagged.size(), 1u);
    EXPECT_EQ(untagged[0].text, "The document isn't tagged, so none of its content is");
    EXPECT_FALSE(untagged[0].page.has_value());
    // A missing structure tree alone is no finding here; there must also be untagged content. Rule
    // 13 gives nothing even when the scan has entries.
    EXPECT_TRUE(run_page_rule(document, 8, {}, false).empty());
    EXPECT_TRUE(run_page_rule(document, 13, scan).empty());
}

// Splits one mixed /Annots array between rules 9, 12 and 17. Object 21 passes by its
// /StructParent, 22 has no /Subtype and is called Unknown, and 23 and 24 (Popup and PrinterMark)
// are reported by none of them. The direct dictionary and the reference to the absent object 99
// are passed over, and page 2 reaches its array through a reference.
TEST(CheckerPageRules, AnnotationsByKind) {
    const cos::Document document = testing::open_file(page_rule_file(
        {"/Annots [20 0 R 21 0 R 22 0 R 23 0 R 24 0 R 25 0 R << /Subtype /Link /Rect [0 0 1 1] >> "
         "26 0 R 27 0 R 99 0 R]",
         "/Annots 28 0 R"},
        {{20, "<< /Subtype /Link /Rect [300 400 100 200] >>"},
         {21, "<< /Subtype /Link /StructParent 3 /Rect [0 0 1 1] >>"},
         {22, "<< /Rect [100 200 100 300] >>"},
         {23, "<< /Subtype /Popup /Rect [0 0 1 1] >>"},
         {24, "<< /Subtype /PrinterMark >>"},
         {25, "<< /Subtype /Screen >>"},
         {26, "<< /Subtype /Widget /T (w) /Rect [0 0 10 10] >>"},
         {27, "<< /Subtype /Widget /StructParent (any) /T (v) >>"},
         {28, "[29 0 R]"},
         {29, "<< /Subtype /RichMedia >>"}}));
    EXPECT_EQ(finding_texts(run_page_rule(document, 9)),
              (std::vector<std::string>{"Link annotation on page 1 isn't tagged",
                                        "Unknown annotation on page 1 isn't tagged"}));
    const std::vector<CheckerFinding> links = run_page_rule(document, 9);
    // The corners of object 20 are stored in reverse, [300 400 100 200], and must be put in order.
    // Object 22 has x from 100 to 100, so it is reported without an area.
    EXPECT_EQ(links[0].area, (cos::Rect{100, 200, 300, 400}));
    EXPECT_FALSE(links[1].area.has_value());  // zero width
    // Screen and RichMedia belong to rule 12 alone; rule 9 must not report them a second time.
    EXPECT_EQ(finding_texts(run_page_rule(document, 12)),
              (std::vector<std::string>{"Screen annotation on page 1 isn't tagged",
                                        "RichMedia annotation on page 2 isn't tagged"}));
    // Object 27 passes although its /StructParent is a string: the key being there is enough,
    // whatever its type.
    EXPECT_EQ(finding_texts(run_page_rule(document, 17)),
              (std::vector<std::string>{"Form field on page 1 isn't tagged"}));
    // Without a structure tree every considered annotation fails.
    EXPECT_EQ(run_page_rule(document, 9, {}, false).size(), 3u);
    // Rule 9 now counts objects 20, 21 and 22, and this rule both widgets, 26 and 27, since a
    // /StructParent no longer helps.
    EXPECT_EQ(run_page_rule(document, 17, {}, false).size(), 2u);
}

// Page 1 passes with /S and page 4 is left alone because it has no annotations, despite its /C.
// Page 5 is reported even though its /Tabs reference leads to the name /S, so this expectation
// fixes that the value must be a direct name.
TEST(CheckerPageRules, TabOrderOnlyForPagesWithAnnotations) {
    const cos::Document document = testing::open_file(
        page_rule_file({"/Annots [20 0 R] /Tabs /S", "/Annots [20 0 R] /Tabs /R",
                        "/Annots [20 0 R]", "/Tabs /C", "/Annots [20 0 R] /Tabs 21 0 R"},
                       {{20, "<< /Subtype /Link >>"}, {21, "/S"}}));
    EXPECT_EQ(finding_texts(run_page_rule(document, 10)),
              (std::vector<std::string>{"Page 2 doesn't tab in structure order",
                                        "Page 3 doesn't tab in structure order",
                                        "Page 5 doesn't tab in structure order"}));
}

TEST(CheckerPageRules, CharacterEncodingOfEachFontOnce) {
    struct Case {
        std::string font;
        bool passes;
    };
    // Bit value 4 in /Flags marks a symbolic font and 32 a nonsymbolic one. The cases below show
    // that 4.0 counts as 4, while 4.5 is not taken as a flag value at all.
    const std::string symbolic = "/FontDescriptor << /Flags 4 >>";
    // The Type0 rows vary one thing at a time. Identity-H fails even with a Japan1 descendant,
    // UniJIS-UCS2-H passes with that same descendant, and it fails again when the ordering is
    // Identity or the descendant list is empty. For TrueType, an /Encoding, a /ToUnicode or one of
    // the names Symbol and ZapfDingbats is enough to pass a symbolic font.
    const std::vector<Case> cases = {
        {"/Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding " + symbolic, true},
        {"/Subtype /TrueType /BaseFont /Wingdings " + symbolic, false},
        {"/Subtype /TrueType /BaseFont /Symbol " + symbolic, true},
        {"/Subtype /TrueType /BaseFont /ZapfDingbats " + symbolic, true},
        {"/Subtype /TrueType /BaseFont /Arial /FontDescriptor << /Flags 32 >>", true},
        {"/Subtype /TrueType /BaseFont /Arial /FontDescriptor << /Flags 4.5 >>", true},
        {"/Subtype /TrueType /BaseFont /Arial /FontDescriptor << /Flags 4.0 >>", false},
        {"/Subtype /TrueType /BaseFont /Arial /ToUnicode 40 0 R " + symbolic, true},
        {"/Subtype /Type1 /BaseFont /Helvetica", true},
        {"/Subtype /Type0 /BaseFont /Cid /Encoding /Identity-H /DescendantFonts [41 0 R]", false},
        {"/Subtype /Type0 /BaseFont /Cid /Encoding /UniJIS-UCS2-H /DescendantFonts [41 0 R]", true},
        {"/Subtype /Type0 /BaseFont /Cid /Encoding /UniJIS-UCS2-H /DescendantFonts [42 0 R]",
         false},
        {"/Subtype /Type0 /BaseFont /Cid /Encoding /UniJIS-UCS2-H /DescendantFonts []", false},
        {"/Subtype /Type3 /Encoding << /Differences [] >>", true},
        {"/Subtype /Type3", false},
    };
    for (const Case& c : cases) {
        const cos::Document document = testing::open_file(page_rule_file(
            {"", ""}, {{20, "<< /Type /Font " + c.font + " >>"},
                       {40, "<< >>"},
                       {41, "<< /CIDSystemInfo << /Registry (Adobe) /Ordering (Japan1) >> >>"},
                       {42, "<< /CIDSystemInfo << /Ordering (Identity) >> >>"}}));
        ContentScanResults scan;
        // Font 20 is used on both pages but may be reported once, for the first page that uses it.
        // Reference 99 has no object and must add no finding.
        scan.fonts_by_page = {{0, {{20, 0}, {99, 0}}}, {1, {{20, 0}}}};
        const std::vector<CheckerFinding> findings = run_page_rule(document, 11, scan);
        EXPECT_EQ(findings.size(), c.passes ? 0u : 1u) << c.font;
        if (!findings.empty()) {
            EXPECT_EQ(findings[0].page, 0u);
        }
    }
    const cos::Document unnamed =
        testing::open_file(page_rule_file({""}, {{20, "<< /Type /Font /Subtype /Type3 >>"}}));
    ContentScanResults scan;
    scan.fonts_by_page = {{0, {{20, 0}}}};
    // With no /BaseFont the text falls back to "(unnamed)".
    EXPECT_EQ(finding_texts(run_page_rule(unnamed, 11, scan)),
              (std::vector<std::string>{
                  "Font (unnamed) on page 1 doesn't map its characters to Unicode"}));
}

// The full name is built up the /Parent chain: widget 20 has no /T, 30 gives "name", 31 gives
// "address", and 32 adds nothing and ends at a missing object, so the result is "address.name".
// Widget 22 on page 3 has the same full name and is not reported again. A tooltip of spaces counts
// as none, and widget 25, which has no name at all, is skipped.
TEST(CheckerPageRules, FieldDescriptionsByFullName) {
    const cos::Document document = testing::open_file(
        page_rule_file({"/Annots [20 0 R 21 0 R 23 0 R 25 0 R]", "", "/Annots [22 0 R]"},
                       {{20, "<< /Subtype /Widget /Parent 30 0 R /Rect [0 0 10 10] >>"},
                        {21, "<< /Subtype /Widget /T (described) /TU (Your name) >>"},
                        {22, "<< /Subtype /Widget /Parent 30 0 R >>"},
                        {23, "<< /Subtype /Widget /T (blank) /TU (   ) >>"},
                        {25, "<< /Subtype /Widget >>"},
                        {30, "<< /T (name) /Parent 31 0 R >>"},
                        {31, "<< /T (address) /Parent 32 0 R >>"},
                        {32, "<< /Parent 99 0 R >>"}}));
    const std::vector<CheckerFinding> findings = run_page_rule(document, 18);
    EXPECT_EQ(
        finding_texts(findings),
        (std::vector<std::string>{"Field \"address.name\" on page 1 has no description (tooltip)",
                                  "Field \"blank\" on page 1 has no description (tooltip)"}));
    // The area is that of widget 20, the first one met with this name.
    EXPECT_EQ(findings[0].area, (cos::Rect{0, 0, 10, 10}));
}

}  // namespace
}  // namespace ts::a11y
