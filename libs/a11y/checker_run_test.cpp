/*
 * Checks whole runs of the accessibility checker against small documents built in memory. The
 * first part uses files of any page count with a chosen catalog and content, and looks at document
 * rules, permissions, page selection, picture areas and the limit on findings. The second part
 * starts from a file that passes every default rule and swaps one piece at a time, expecting
 * exactly the matching rule to fail. In both, objects are written as text, opened as a document,
 * run with a set of rules, and compared by status or finding text.
 */
#include "a11y/checker_run.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include "a11y/testing/tagged_files.hpp"
#include "cos/protection.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// `count` pages (10..), each with content 9 and font /F1; the catalog (1)
// holds `catalog_extra`.
std::vector<FileObject> run_test_file(std::size_t count, std::string catalog_extra,
                                      std::string content = "BT /F1 12 Tf (Hello) Tj ET",
                                      std::vector<FileObject> extra = {}) {
    // Collects the page references while the pages are made; two pages give "10 0 R 11 0 R ".
    std::string kids;
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R " + catalog_extra + " >>"},
        {8, std::string(testing::kHelvetica)},
        {9, "", content},
        {7,
         "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8",
         "x"},
    };
    // All pages share content 9 and the same resources, so each page yields the same findings.
    // Pages take the numbers from 10 up to 9 + count, which `extra` must avoid; 3 to 6 are free
    // for any count.
    for (std::size_t i = 0; i < count; ++i) {
        kids += fmt::format("{} 0 R ", 10 + i);
        objects.push_back({static_cast<std::uint32_t>(10 + i),
                           "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 9 0 R "
                           "/Resources << /Font << /F1 8 0 R >> /XObject << /Im0 7 0 R >> >> >>"});
    }
    // Written after the loop because it needs the finished list of kids.
    objects.push_back({2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, count)});
    objects.insert(objects.end(), extra.begin(), extra.end());
    return objects;
}

// Holds what rules 2, 4 and 5 read from the catalog; the title comes from Info in the trailer, and
// object 3 must be supplied by the file.
constexpr std::string_view kWellMade =
    "/Lang (en-GB) /MarkInfo << /Marked true >> /ViewerPreferences << /DisplayDocTitle true >> "
    "/StructTreeRoot 3 0 R";

std::vector<std::string> finding_texts_of(const RuleResult& result) {
    std::vector<std::string> out;
    for (const CheckerFinding& finding : result.findings) out.push_back(finding.text);
    return out;
}

// Leaving out `pages` checks every page, while an empty list checks none.
CheckerOptions only(std::set<std::uint8_t> rules,
                    std::optional<std::vector<std::uint64_t>> pages = {}) {
    CheckerOptions options;
    options.rules = std::move(rules);
    options.pages = std::move(pages);
    return options;
}

TEST(CheckerRun, DocumentTests) {
    struct Case {
        std::size_t pages;
        std::string catalog;
        std::string content;
        std::uint8_t rule;
        std::vector<std::string> expected;
    };
    // The cases lean on three extra objects: 3 is an empty tree root, 5 a MarkInfo dictionary and
    // 6 the boolean true. Through 6, Marked fails because it is read in place, while
    // DisplayDocTitle passes because it is followed. Object 4 is not defined, which shows that
    // rule 6 asks only whether First is present. The pairs of 20 and 21 pages sit on either side
    // of its threshold.
    const std::vector<Case> cases = {
        {1,
         "",
         "",
         2,
         {"The document has no tags (structure tree)",
          "The document isn't marked as tagged (MarkInfo Marked)"}},
        {1,
         "/StructTreeRoot null /MarkInfo << /Marked false >>",
         "",
         2,
         {"The document isn't marked as tagged (MarkInfo Marked)"}},
        {1,
         "/StructTreeRoot 3 0 R /MarkInfo << /Marked 6 0 R >>",
         "",
         2,
         {"The document isn't marked as tagged (MarkInfo Marked)"}},
        {1, "/StructTreeRoot 3 0 R /MarkInfo 5 0 R", "", 2, {}},
        {1, "/Lang (   )", "", 4, {"No document language is set"}},
        {1, "/Lang (de)", "", 4, {}},
        {1,
         "",
         "",
         5,
         {"The document has no title",
          "The window shows the file name, not the title (Initial View > Show)"}},
        {1,
         "/ViewerPreferences << /DisplayDocTitle 6 0 R >>",
         "",
         5,
         {"The document has no title"}},
        {20, "", "", 6, {}},
        {21, "/Outlines << /Count 0 >>", "", 6, {"21 pages and no bookmarks"}},
        {21, "/Outlines << /First 4 0 R >>", "", 6, {}},
        {1, "", "/Im0 Do", 1, {"No page has text: the document appears to be images of pages"}},
        {1, "", "0 0 1 1 re f", 1, {}},
        {1, "", "/Im0 Do (a) Tj", 1, {}},
        {1, "", "", 0, {}},
    };
    // Every case runs a single rule, so its result depends on no other rule being enabled.
    for (const Case& c : cases) {
        const cos::Document document = testing::open_file(run_test_file(
            c.pages, c.catalog, c.content,
            {{3, "<< /Type /StructTreeRoot >>"}, {5, "<< /Marked true >>"}, {6, "true"}}));
        const CheckerReport report = run_accessibility_checker(document, only({c.rule}));
        // Rules that aren't enabled still get an entry, which is why a rule number can index the
        // results directly.
        ASSERT_EQ(report.results.size(), 32u);
        const RuleResult& result = report.results[c.rule];
        EXPECT_EQ(finding_texts_of(result), c.expected) << int(c.rule) << " " << c.catalog;
        EXPECT_EQ(result.status, c.expected.empty() ? RuleStatus::Passed : RuleStatus::Failed);
    }
}

// Only page index 1 is checked, yet the finding must name all 50 pages, since bookmarks serve the
// whole document.
TEST(CheckerRun, BookmarksCountEveryPageWhicheverAreChecked) {
    const cos::Document document = testing::open_file(run_test_file(50, ""));
    const RuleResult result = run_accessibility_checker(document, only({6}, {{1}})).results[6];
    ASSERT_EQ(result.findings.size(), 1u);
    EXPECT_EQ(result.findings[0].template_, "{n} pages and no bookmarks");
    EXPECT_EQ(result.findings[0].arguments, (std::vector<FindingArgument>{{"{n}", "50"}}));
}

TEST(CheckerRun, TheAccessibilityPermissionIsReadFromTheSecurityHandler) {
    for (bool allowed : {true, false}) {
        cos::Document plain = testing::open_file(run_test_file(1, ""));
        // Without protection there are no permission bits, so the rule passes.
        EXPECT_EQ(run_accessibility_checker(plain, only({0})).results[0].status,
                  RuleStatus::Passed);
        crypt::ProtectionSettings settings;
        settings.seed.fill(3);
        settings.user_password = "open";
        settings.owner_password = "full";
        // Printing is granted both times, leaving the accessibility bit as the only difference
        // between the two files.
        settings.permissions =
            crypt::kPermPrint | (allowed ? crypt::kPermExtractForAccessibility : 0);
        ASSERT_TRUE(cos::set_password_protection(plain, settings).has_value());
        // The file is saved and opened again so that the permission comes from the stored
        // encryption settings, not from the document in memory.
        const cos::Bytes bytes = testing::saved(plain);
        // Opening with the owner password must not hide the restriction: the rule reads the stored
        // bits whichever password was used.
        for (const char* password : {"open", "full"}) {
            const cos::Document encrypted = cos::testing::open_pdf(bytes, std::string(password));
            const RuleResult result = run_accessibility_checker(encrypted, only({0})).results[0];
            EXPECT_EQ(finding_texts_of(result),
                      allowed ? std::vector<std::string>{}
                              : std::vector<std::string>{"The security settings don't allow "
                                                         "screen readers to read the text"})
                << password;
        }
    }
}

TEST(CheckerRun, OptionsChooseRulesAndPages) {
    // Object 3 exists here, but the catalog doesn't name it, so the checker sees a document
    // without a tree.
    const cos::Document document = testing::open_file(
        run_test_file(4, "", "0 0 1 1 re f /Im0 Do", {{3, "<< /Type /StructTreeRoot >>"}}));
    // An empty rule set skips everything, including the rules that need a manual check.
    const CheckerReport none = run_accessibility_checker(document, only({}));
    for (const RuleResult& result : none.results) EXPECT_EQ(result.status, RuleStatus::Skipped);

    const CheckerReport defaults = run_accessibility_checker(document, default_checker_rules());
    for (std::uint8_t rule = 0; rule < kCheckerRuleCount; ++rule) {
        EXPECT_EQ(defaults.results[rule].rule, rule);
        const RuleStatus status = defaults.results[rule].status;
        // Rule 7 is also a manual rule, but the defaults leave it out, and being left out takes
        // precedence.
        if (rule == 7) {
            EXPECT_EQ(status, RuleStatus::Skipped);
        } else if (rule == 3 || (rule >= 13 && rule <= 16)) {
            EXPECT_EQ(status, RuleStatus::NeedsManualCheck);
            EXPECT_TRUE(defaults.results[rule].findings.empty());
        } else {
            // Whether these pass or fail is not the point here; they only have to have been run.
            EXPECT_NE(status, RuleStatus::Skipped) << int(rule);
        }
    }

    // Pages [5, 2, 5] of four: page 2 only; [1, 1]: page 1 twice. Rule 8
    // sees the counts (the document has no tree: one finding, so ask with a
    // rule set that also holds numbers past the catalog).
    const auto untagged_pages = [&](std::vector<std::uint64_t> pages) {
        // This file does have a tree root, so rule 8 reports counts per page instead of one
        // finding for the document.
        const cos::Document tagged = testing::open_file(run_test_file(
            4, "/StructTreeRoot 3 0 R", "0 0 1 1 re f", {{3, "<< /Type /StructTreeRoot >>"}}));
        // 40 and 255 lie past the last rule and must be ignored without disturbing rule 8.
        return finding_texts_of(
            run_accessibility_checker(tagged, only({8, 40, 255}, pages)).results[8]);
    };
    // Indexes start at 0 and texts at 1, so index 2 reads as page 3. Both 5s are dropped because
    // the file has four pages.
    EXPECT_EQ(untagged_pages({5, 2, 5}),
              (std::vector<std::string>{"Page 3: 1 untagged content item"}));
    // The one painted rectangle is met once per scan, so listing the page twice gives 2 items.
    EXPECT_EQ(untagged_pages({1, 1}),
              (std::vector<std::string>{"Page 2: 2 untagged content items"}));
    EXPECT_TRUE(untagged_pages({}).empty());
    // The content paints an image and no text, so checking any page would fail rule 1. Passing
    // shows that the empty list scanned nothing.
    const RuleResult no_pages = run_accessibility_checker(document, only({1}, {{}})).results[1];
    EXPECT_EQ(no_pages.status, RuleStatus::Passed);
}

// The tag and the picture are tied together by MCID 0 on page object 10, which lets the checker
// find the bounds of the figure.
TEST(CheckerRun, FigureFindingsCarryThePictureArea) {
    const auto figure_report = [](std::string matrix) {
        const cos::Document document = testing::open_file(run_test_file(
            1, "/StructTreeRoot 3 0 R", "/Figure <</MCID 0>> BDC q " + matrix + " cm /Im0 Do Q EMC",
            {{3, "<< /Type /StructTreeRoot /K [20 0 R] >>"},
             {20, "<< /S /Figure /Pg 10 0 R /K 0 >>"}}));
        return run_accessibility_checker(document, only({19})).results[19];
    };
    // The matrix scales the unit square of the image to 200 by 100 and moves it to (50, 600), so
    // it spans x from 50 to 250 and y from 600 to 700.
    const RuleResult placed = figure_report("200 0 0 100 50 600");
    ASSERT_EQ(placed.findings.size(), 1u);
    EXPECT_EQ(placed.findings[0].text, "Figure element on page 1: no alternate text");
    EXPECT_EQ(placed.findings[0].object, (cos::Reference{20, 0}));
    EXPECT_EQ(placed.findings[0].area, (cos::Rect{50, 600, 250, 700}));
    // A width factor of 0 puts both sides at x = 50. The box is empty, so the finding stays but
    // carries no area.
    const RuleResult flat = figure_report("0 0 0 100 50 600");
    ASSERT_EQ(flat.findings.size(), 1u);
    EXPECT_FALSE(flat.findings[0].area.has_value());
}

TEST(CheckerRun, PageRuleFindingsAreBounded) {
    // One count sits exactly on the limit and the other is the first past it.
    for (std::size_t count : {200u, 201u}) {
        const cos::Document document = testing::open_file(run_test_file(count, ""));
        // Rules 8 and 10 run as well, to show that their findings don't reach the result of rule
        // 11.
        const RuleResult result =
            run_accessibility_checker(document, only({8, 10, 11})).results[11];
        EXPECT_TRUE(result.findings.empty());  // Helvetica with WinAnsi maps to Unicode
        // Each page paints one untagged rectangle, so rule 8 gives one finding per page.
        std::vector<FileObject> objects = run_test_file(
            count, "/StructTreeRoot 3 0 R", "0 0 1 1 re f", {{3, "<< /Type /StructTreeRoot >>"}});
        const RuleResult untagged =
            run_accessibility_checker(testing::open_file(objects), only({8})).results[8];
        if (count == 200) {
            EXPECT_EQ(untagged.findings.size(), 200u);
        } else {
            // 200 findings are kept and the closing line is the 201st entry; it stands for the one
            // that was cut.
            ASSERT_EQ(untagged.findings.size(), 201u);
            EXPECT_EQ(untagged.findings.back().text, "\u2026 and 1 more");
            EXPECT_FALSE(untagged.findings.back().page.has_value());
        }
    }
}

// With an integer as Root there is no catalog to follow. Catalog rules then report everything as
// missing, while the bookmark rule sees 0 pages and passes.
TEST(CheckerRun, UnreadableCatalogCountsAsEmpty) {
    cos::Document document = testing::open_file(run_test_file(21, ""));
    cos::dict_set(document.trailer, "Root", cos::Object::integer(1));
    const CheckerReport report = run_accessibility_checker(document, default_checker_rules());
    EXPECT_EQ(report.results[2].findings.size(), 2u);
    EXPECT_EQ(report.results[4].status, RuleStatus::Failed);
    EXPECT_EQ(report.results[5].findings.size(), 2u);
    EXPECT_EQ(report.results[6].status, RuleStatus::Passed);  // no page tree: no pages
}

}  // namespace
}  // namespace ts::a11y

namespace ts::a11y {
namespace {

// A document that passes every default rule, with one part replaced.
struct OneFault {
    // The only rule expected to fail; a number no result carries means that none should.
    std::uint8_t rule;
    std::string catalog = std::string(kWellMade);
    std::string page = "/Tabs /S";
    // The MCID 0 here is the one the default `kids` element claims with /K 0; a fault that changes
    // one side must keep the other in step.
    std::string content = "/P <</MCID 0>> BDC BT /F1 12 Tf (Hello) Tj ET EMC";
    std::string kids = "<< /S /P /Pg 10 0 R /K 0 >>";
};

// Annotations 20 to 24 are in every file, but they belong to the page only when `fault.page` lists
// them in /Annots. Font /F2 is likewise harmless until the content selects it.
cos::Document one_fault_file(const OneFault& fault) {
    cos::Document document = testing::open_file({
        {1, "<< /Type /Catalog /Pages 2 0 R " + fault.catalog + " >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {3, "<< /Type /StructTreeRoot /K [<< /S /Document /K [" + fault.kids + "] >>] >>"},
        {6, "<< /Title (A report) >>"},
        {7,
         "/Type /XObject /Subtype /Image /Width 1 /Height 1 /ColorSpace /DeviceGray "
         "/BitsPerComponent 8",
         "x"},
        {8, std::string(testing::kHelvetica)},
        {9,
         "<< /Type /Font /Subtype /TrueType /BaseFont /Wingdings /FontDescriptor << /Flags 4 >> "
         ">>"},
        {10,
         "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R /Resources << "
         "/Font << /F1 8 0 R /F2 9 0 R >> /XObject << /Im0 7 0 R >> >> " +
             fault.page + " >>"},
        {11, "", fault.content},
        {20, "<< /Subtype /Link /Rect [0 0 10 10] >>"},
        {21, "<< /Subtype /Link /Rect [0 0 10 10] /StructParent 1 >>"},
        {22, "<< /Subtype /Screen /Rect [0 0 10 10] >>"},
        {23, "<< /Subtype /Widget /Rect [0 0 10 10] /T (name) /TU (Your name) >>"},
        {24, "<< /Subtype /Widget /Rect [0 0 10 10] /T (name) /StructParent 2 >>"},
    });
    // The title is looked up through the trailer, which the object list can't set, so the entry is
    // added after opening.
    cos::dict_set(document.trailer, "Info", cos::Object(cos::Reference{6, 0}));
    return document;
}

TEST(CheckerRun, EachFileFailsOnlyItsOwnRule) {
    // Each fault has to avoid its neighbours' rules. The table cases for 26 and 27 carry a Summary
    // so that 28 stays quiet, and the case for 28 has a TH so that 26 does. For 27 the first row
    // has two cells and the second one, giving 1 and 2 columns. The second Lang in the case for
    // rule 4 replaces the good one before it. Where the broken element holds no content, a P with
    // /K 0 beside it still claims the page's text.
    std::vector<OneFault> faults = {
        {.rule = 1, .content = "/P <</MCID 0>> BDC /Im0 Do EMC"},
        {.rule = 2,
         .catalog = "/Lang (en) /ViewerPreferences << /DisplayDocTitle true >> "
                    "/StructTreeRoot 3 0 R"},
        {.rule = 4, .catalog = std::string(kWellMade) + " /Lang ( )"},
        {.rule = 5, .catalog = "/Lang (en) /MarkInfo << /Marked true >> /StructTreeRoot 3 0 R"},
        {.rule = 8, .content = "/P <</MCID 0>> BDC BT /F1 12 Tf (Hello) Tj ET EMC 0 0 1 1 re f"},
        {.rule = 9, .page = "/Tabs /S /Annots [20 0 R]"},
        {.rule = 10, .page = "/Tabs /R /Annots [21 0 R]"},
        {.rule = 11, .content = "/P <</MCID 0>> BDC BT /F2 12 Tf (Hello) Tj ET EMC"},
        {.rule = 12, .page = "/Tabs /S /Annots [22 0 R]"},
        {.rule = 17, .page = "/Tabs /S /Annots [23 0 R]"},
        {.rule = 18, .page = "/Tabs /S /Annots [24 0 R]"},
        {.rule = 19, .kids = "<< /S /Figure /Pg 10 0 R /K 0 >>"},
        {.rule = 20, .kids = "<< /S /Span /ActualText (a) /K [<< /S /Figure /Alt (b) /K 0 >>] >>"},
        {.rule = 21, .kids = "<< /S /P /K 0 >> << /S /Figure /Alt (b) >>"},
        {.rule = 22,
         .page = "/Tabs /S /Annots [21 0 R]",
         .kids = "<< /S /Link /Alt (go) /K [0 << /Type /OBJR /Obj 21 0 R >>] >>"},
        {.rule = 23, .kids = "<< /S /Formula /K 0 >>"},
        {.rule = 24, .kids = "<< /S /P /K 0 >> << /S /TR >>"},
        {.rule = 25, .kids = "<< /S /P /K 0 >> << /S /TD >>"},
        {.rule = 26,
         .kids = "<< /S /P /K 0 >> << /S /Table /A << /Summary (s) >> /K [<< /S /TR /K [<< /S "
                 "/TD >>] >>] >>"},
        {.rule = 27,
         .kids = "<< /S /P /K 0 >> << /S /Table /A << /Summary (s) >> /K [<< /S /TR /K [<< /S "
                 "/TH >> << /S /TH >>] >> << /S /TR /K [<< /S /TD >>] >>] >>"},
        {.rule = 28,
         .kids = "<< /S /P /K 0 >> << /S /Table /K [<< /S /TR /K [<< /S /TH >>] >>] >>"},
        {.rule = 29, .kids = "<< /S /P /K 0 >> << /S /LI >>"},
        {.rule = 30, .kids = "<< /S /P /K 0 >> << /S /L /K [<< /S /LBody >>] >>"},
        {.rule = 31, .kids = "<< /S /P /K 0 >> << /S /H2 >>"},
    };
    // 255 matches no result, so this run proves that the defaults themselves pass; without it, a
    // failure below could come from the base file.
    faults.insert(faults.begin(), OneFault{.rule = 255});  // the well-made file itself
    for (const OneFault& fault : faults) {
        const cos::Document document = one_fault_file(fault);
        const CheckerReport report = run_accessibility_checker(document, default_checker_rules());
        // All results are compared, not just the faulty one, so a fault that also trips another
        // rule is caught.
        for (const RuleResult& result : report.results) {
            RuleStatus expected =
                result.rule == fault.rule ? RuleStatus::Failed : RuleStatus::Passed;
            if (result.rule == 7) expected = RuleStatus::Skipped;
            if (result.rule == 3 || (result.rule >= 13 && result.rule <= 16)) {
                expected = RuleStatus::NeedsManualCheck;
            }
            EXPECT_EQ(result.status, expected)
                << "file for rule " << int(fault.rule) << ", rule " << int(result.rule) << ": "
                << (result.findings.empty() ? "" : result.findings[0].text);
        }
    }
}

}  // namespace
}  // namespace ts::a11y
