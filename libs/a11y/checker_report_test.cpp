/*
 * Checks the report's HTML by searching it for exact fragments and by counting repeated ones. Two
 * of the tests make their CheckerReport by hand, starting from all_with and changing single
 * results; the last one runs the real checker over a small tagged PDF. Pages holding awkward text
 * are also given to an outside HTML parser, so running these tests needs /usr/bin/python3 with
 * html5lib installed.
 */
#include "a11y/checker_report.hpp"

#include <gtest/gtest.h>

#include "a11y/checker_run.hpp"
#include "a11y/testing/tagged_files.hpp"

namespace ts::a11y {
namespace {

// Returns its input, so the expected fragments can be written with the English source texts.
const Translate kEnglish = [](std::string_view text) { return std::string(text); };

std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

// Results are added in rule order, so results[n] is the result of rule n; the tests rely on this
// when they change one by index.
CheckerReport all_with(RuleStatus status) {
    CheckerReport report;
    for (std::uint8_t rule = 0; rule < kCheckerRuleCount; ++rule) {
        report.results.push_back({rule, status, {}});
    }
    return report;
}

// html5lib's strict parser over the page: "ok", or what it could not read.
std::string strict_html_parse(const std::string& html) {
    // The file object has to outlive the command, which reads the page by its path.
    cos::testing::TempFile file(cos::Bytes(html.begin(), html.end()));
    // In strict mode html5lib raises an exception at the first parse error. Sending stderr into
    // the output puts that message into the failed comparison; on success print adds the newline
    // in "ok\n".
    const auto result = cos::testing::run_command(
        "/usr/bin/python3 -c \"import sys, html5lib; "
        "html5lib.HTMLParser(strict=True).parse(open(sys.argv[1], 'rb').read().decode('utf-8')); "
        "print('ok')\" " +
        file.path().string() + " 2>&1");
    return result.output;
}

TEST(AccessibilityReport, SummaryAndCounts) {
    const std::string passed =
        write_accessibility_report(all_with(RuleStatus::Passed), {}, kEnglish);
    EXPECT_NE(
        passed.find("<p>The checker found no problems in this document.</p>\n<ul>\n"
                    "<li>Needs manual check: 0</li>\n<li>Skipped: 0</li>\n<li>Passed: 32</li>\n"
                    "<li>Failed: 0</li>\n</ul>"),
        std::string::npos);
    EXPECT_EQ(occurrences(passed, "<h3>"), 7u);
    EXPECT_EQ(occurrences(passed, "<tr><td>"), 32u);
    EXPECT_EQ(occurrences(passed, "<td class=\"Passed\">Passed</td>"), 32u);

    // Two manual checks and one skipped rule among passes: the summary must name the manual checks
    // and leave the skipped one to the list.
    CheckerReport mixed = all_with(RuleStatus::Passed);
    mixed.results[3].status = RuleStatus::NeedsManualCheck;
    mixed.results[13].status = RuleStatus::NeedsManualCheck;
    mixed.results[7].status = RuleStatus::Skipped;
    EXPECT_NE(write_accessibility_report(mixed, {}, kEnglish).find("<p>Needs manual check: 2</p>"),
              std::string::npos);
    // One failure now outranks both. Its finding must appear as a nested list in the same cell as
    // the rule name.
    mixed.results[9].status = RuleStatus::Failed;
    mixed.results[9].findings = single_finding("Link annotation on page 1 isn't tagged");
    const std::string failed = write_accessibility_report(mixed, {}, kEnglish);
    EXPECT_NE(failed.find("<p>The checker found problems which may prevent the document from being "
                          "fully accessible.</p>"),
              std::string::npos);
    EXPECT_NE(
        failed.find("<td class=\"Failed\">Failed</td><td>All annotations are tagged<ul><li>Link "
                    "annotation on page 1 isn't tagged</li></ul></td></tr>"),
        std::string::npos);
    EXPECT_NE(failed.find("<td class=\"Manual\">Needs manual check</td>"), std::string::npos);
    EXPECT_NE(failed.find("<td class=\"Skipped\">Skipped</td>"), std::string::npos);
    EXPECT_EQ(occurrences(failed, "<ul>"), 2u);  // the counts and the one rule with findings

    // A report without results still has all 7 categories, each with an empty table, and its
    // summary is the one for no problems, since all counts are 0.
    const std::string empty = write_accessibility_report({}, {}, kEnglish);
    EXPECT_EQ(occurrences(empty, "<h3>"), 7u);
    EXPECT_EQ(
        occurrences(
            empty,
            "<table><tr><th>Rule Name</th><th>Status</th><th>Description</th></tr>\n</table>"),
        7u);
    EXPECT_NE(empty.find("The checker found no problems in this document."), std::string::npos);
}

TEST(AccessibilityReport, OutsideTextIsEscaped) {
    // One input covers the four replaced characters and the apostrophe, which must come out as it
    // went in.
    EXPECT_EQ(escape_html("a&<b>\"c'"), "a&amp;&lt;b&gt;&quot;c'");
    CheckerReport report = all_with(RuleStatus::Passed);
    CheckerFinding finding;
    // Only the template and its arguments are set, not `text`, so the expected line shows that the
    // report fills the template itself.
    finding.template_ = "Field \"{}\" on page {p} has no description (tooltip)";
    finding.arguments = {{"{}", "<script>alert(1)</script>"}, {"{p}", "1"}};
    report.results[18] = {18, RuleStatus::Failed, {finding}};
    // Puts markup into one translated heading, to show that translations are escaped like any
    // other text.
    const Translate hostile = [](std::string_view text) -> std::string {
        return text == "Summary" ? "<i>Summary</i>" : std::string(text);
    };
    const std::string html =
        write_accessibility_report(report, {"a&<b>.pdf", "2024-03-07", "en\"><x"}, hostile);
    EXPECT_NE(html.find("<b>a&amp;&lt;b&gt;.pdf</b>"), std::string::npos);
    EXPECT_NE(html.find("<html lang=\"en&quot;&gt;&lt;x\">"), std::string::npos);
    EXPECT_NE(html.find("<h2>&lt;i&gt;Summary&lt;/i&gt;</h2>"), std::string::npos);
    EXPECT_NE(
        html.find("<li>Field &quot;&lt;script&gt;alert(1)&lt;/script&gt;&quot; on page 1 has no "
                  "description (tooltip)</li>"),
        std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    EXPECT_EQ(strict_html_parse(html), "ok\n");
}

TEST(AccessibilityReport, ACheckedDocumentGivesAValidPage) {
    // Each structure element is there for one finding: a Figure with no /Alt, an H3 as the first
    // heading, and an element with /Alt but no content. In a PDF name #3C and #3E stand for < and
    // >, so the third element's type is <script> and has to be escaped in the report.
    const cos::Document document = testing::open_file({
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4,
         "<< /Type /StructTreeRoot /K [<< /S /Figure /Pg 10 0 R >> << /S /H3 >> "
         "<< /S /#3Cscript#3E /Alt (x) >>] >>"},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R >>"},
        {11, "", "0 0 1 1 re f"},
    });
    const CheckerReport report = run_accessibility_checker(document, default_checker_rules());
    const std::string html =
        write_accessibility_report(report, {"report.pdf", "2024-03-07", "en"}, kEnglish);
    // The heading values, the title and the start of the style sheet must follow one another with
    // nothing in between.
    EXPECT_TRUE(
        html.starts_with("<!doctype html>\n<html lang=\"en\"><head><meta charset=\"utf-8\">"
                         "<title>Accessibility Report</title>\n<style>\nbody{"));
    EXPECT_TRUE(html.ends_with("</table>\n</body></html>\n"));
    EXPECT_NE(html.find("<li>Figure element on page 1: no alternate text</li>"), std::string::npos);
    EXPECT_NE(html.find("<li>H3 element: the first heading is an H3; headings should not skip "
                        "levels</li>"),
              std::string::npos);
    EXPECT_NE(html.find("<li>&lt;script&gt; element: alternate text on an element with no page "
                        "content</li>"),
              std::string::npos);
    EXPECT_EQ(html.find("<script>"), std::string::npos);
    // The default selection leaves rule 7 out, yet 32 rows are expected: a rule that was not
    // selected still has its row.
    EXPECT_EQ(occurrences(html, "<tr><td>"), 32u);
    EXPECT_EQ(strict_html_parse(html), "ok\n");
}

}  // namespace
}  // namespace ts::a11y
