/*
 * Runs the structure rules, 19 to 31, end to end: each test writes a tagged PDF as object text,
 * opens it, passes it to the checker and compares the report. structure_file supplies the fixed
 * catalog, pages and structure root around a test's own /K value, and check_rules runs just the
 * rules asked for. Tests that compare texts go through structure_findings, which flattens the
 * report to "rule: text" lines; the others index the report by rule number. plain_row_widths is a
 * slow, simple model of table widths that the checker must agree with on random tables. Two tests
 * also bound the CPU time of the check alone.
 */
#include "a11y/checker_structure.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>

#include "a11y/checker_run.hpp"
#include "a11y/testing/tagged_files.hpp"
#include "base/testing/cpu_time.hpp"

namespace ts::a11y {
namespace {

using testing::FileObject;

// One page (10); the structure root (4) has /K `kids` and `root_extra`.
std::vector<FileObject> structure_file(std::string kids, std::vector<FileObject> extra = {},
                                       std::string root_extra = "") {
    // `kids` and `root_extra` are pasted in as raw PDF syntax. `kids` must therefore be one
    // complete value, brackets included when it is an array, and may just as well be a reference,
    // a string or null.
    std::vector<FileObject> objects = {
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4, "<< /Type /StructTreeRoot /K " + kids + " " + root_extra + " >>"},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >>"},
    };
    // Objects 1, 2, 4 and 10 are taken above, so tests give their extra objects other numbers. A
    // child may still refer to 4 0 R to build a cycle through the root.
    objects.insert(objects.end(), extra.begin(), extra.end());
    return objects;
}

// The report has an entry for every rule number from 0 to 31, enabled or not, so callers can write
// results[19] for rule 19.
CheckerReport check_rules(const cos::Document& document, std::set<std::uint8_t> rules) {
    CheckerOptions options;
    options.rules = std::move(rules);
    return run_accessibility_checker(document, options);
}

// Every finding text of the enabled structure rules, as "rule: text".
std::vector<std::string> structure_findings(const std::string& kids,
                                            std::vector<FileObject> extra = {},
                                            std::string root_extra = "") {
    // All thirteen structure rules run even when a case is about one of them, so an expected list
    // also proves that the other rules stay silent.
    std::set<std::uint8_t> rules;
    for (std::uint8_t rule = 19; rule <= 31; ++rule) rules.insert(rule);
    const cos::Document document =
        testing::open_file(structure_file(kids, std::move(extra), std::move(root_extra)));
    std::vector<std::string> out;
    // Findings come out in the order of the report's results, so a case that breaks several rules
    // must list its texts by rising rule number, as the one with 26 and 28 does.
    for (const RuleResult& result : check_rules(document, rules).results) {
        for (const CheckerFinding& finding : result.findings) {
            out.push_back(fmt::format("{}: {}", result.rule, finding.text));
        }
    }
    return out;
}

using Texts = std::vector<std::string>;

TEST(CheckerStructureRules, AlternateTextRules) {
    struct Case {
        std::string kids;
        Texts expected;
    };
    // A page is named only where the element has /Pg. Blank text counts as no alternate text, and
    // /ActualText on an ancestor hides a nested /Alt just as /Alt would. The bare inner Figures
    // give no finding 19 because the outer text already speaks for them. Content anywhere below
    // satisfies rule 21: the nested MCR is enough, and so is the annotation under the Link, which
    // gives 22 alone.
    const std::vector<Case> cases = {
        {"[<< /S /Figure /Pg 10 0 R /K 0 >>]", {"19: Figure element on page 1: no alternate text"}},
        {"[<< /S /Figure /Alt (A chart) /K 0 >>]", {}},
        {"[<< /S /Figure /Alt ( \\n ) /K 0 >>]", {"19: Figure element: no alternate text"}},
        {"[<< /S /Span /ActualText (x) /K [<< /S /Figure /Alt (y) /K 0 >>] >>]",
         {"20: Figure element: its alternate text is inside another element's and will never be "
          "read"}},
        {"[<< /S /Figure /Alt (outer) /K [<< /S /Figure >>] >>]",
         {"21: Figure element: alternate text on an element with no page content"}},
        {"[<< /S /Figure /Alt (outer) /K [<< /S /Figure /K << /Type /MCR /MCID 0 >> >>] >>]", {}},
        {"[<< /S /Link /Alt (go) /K [<< /Type /OBJR /Obj 30 0 R >>] >>]",
         {"22: Link element: alternate text hides an annotation inside it"}},
        {"[<< /S /Formula /K 0 >>]", {"23: Formula element: no alternate text"}},
        {"[<< /S /MyPicture /K 0 >>]", {"19: Figure element: no alternate text"}},
    };
    for (const Case& c : cases) {
        // Every case gets the annotation and the role map, though one case uses each. Texts name
        // the mapped type, so MyPicture is reported as Figure.
        EXPECT_EQ(structure_findings(c.kids, {{30, "<< /Subtype /Link /Rect [0 0 1 1] >>"}},
                                     "/RoleMap << /MyPicture /Figure >>"),
                  c.expected)
            << c.kids;
    }
}

// `attributes` is the inside of the /A dictionary; when it is empty the cell has no /A at all,
// which leaves both spans at 1.
std::string cell(std::string_view type, std::string attributes = "") {
    return fmt::format("<< /S /{} {} >>", type,
                       attributes.empty() ? "" : "/A << " + attributes + " >>");
}

std::string row_of(const std::vector<std::string>& cells) {
    std::string out = "<< /S /TR /K [";
    for (const std::string& c : cells) out += c + " ";
    return out + "] >>";
}

// The default summary keeps rule 28 quiet in cases about other rules. The result is a whole /K
// array, while row_of gives a bare dictionary that still needs brackets when used without a table.
std::string table_of(const std::vector<std::string>& rows,
                     std::string attributes = "/Summary (s)") {
    std::string out = "[<< /S /Table /A << " + attributes + " >> /K [";
    for (const std::string& r : rows) out += r + " ";
    return out + "] >>]";
}

TEST(CheckerStructureRules, TableRules) {
    const std::string th = cell("TH");
    const std::string td = cell("TD");
    struct Case {
        std::string kids;
        Texts expected;
    };
    // Widths count columns covered from above: with /RowSpan 2 on the first of three headers, a
    // second row of two cells is still 3 wide. A span of 2.0 counts as 2, but 2.5, 0, -1 and a
    // string each count as 1. Spans are capped at kMaxTableSpan, so 99999 and 10000 give equal
    // widths. A table without rows has no widths to compare and fails only rule 26.
    const std::vector<Case> cases = {
        {table_of({row_of({th, th, th}), row_of({td, td, td})}), {}},
        {table_of({row_of({th, td, td}), row_of({td, td, td}), row_of({td, td})}),
         {"27: Table element: rows have between 2 and 3 columns"}},
        {table_of({row_of({cell("TH", "/RowSpan 2"), th, th}), row_of({td, td})}), {}},
        {table_of({row_of({cell("TH", "/ColSpan 2.0"), th}), row_of({td, td, td})}), {}},
        {table_of({row_of({cell("TH", "/ColSpan 2.5"), th}), row_of({td, td, td})}),
         {"27: Table element: rows have between 2 and 3 columns"}},
        {table_of({row_of({cell("TH", "/ColSpan 0"), cell("TD", "/ColSpan -1"),
                           cell("TD", "/ColSpan (2)")}),
                   row_of({td, td, td})}),
         {}},
        {table_of({row_of({cell("TH", "/ColSpan 99999")}), row_of({cell("TD", "/ColSpan 10000")})}),
         {}},
        {table_of({}), {"26: Table element: no header cells (TH)"}},
        {table_of({row_of({td})}, "/Other 1"),
         {"26: Table element: no header cells (TH)", "28: Table element: no summary"}},
        {"[<< /S /Table /A << /Summary (s) >> /K [<< /S /TBody /K [" + row_of({th}) + "] >>] >>]",
         {}},
        {"[" + row_of({th}) + "]", {"24: TR element: not in a Table, THead, TBody or TFoot"}},
        {table_of({th, row_of({th})}), {"25: TH element: not in a TR"}},
        {"[<< /S /MyTable /A [<< /Summary (s) >>] /K [" + row_of({th}) + "] >>]", {}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(structure_findings(c.kids, {}, "/RoleMap << /MyTable /Table >>"), c.expected)
            << c.kids;
    }
}

TEST(CheckerStructureRules, ListAndHeadingRules) {
    struct Case {
        std::string kids;
        Texts expected;
    };
    // Lbl is also accepted under TOCI and Note. Only a step down of more than one level fails rule
    // 31: H2 to H4 does, while H5 back to H3 is fine. H and H7 carry no level, so the H1 after
    // them still counts as the first heading.
    const std::vector<Case> cases = {
        {"[<< /S /L /K [<< /S /LI /K [<< /S /Lbl >> << /S /LBody >>] >>] >>]", {}},
        {"[<< /S /LI >>]", {"29: LI element: not in an L (list)"}},
        {"[<< /S /L /K [<< /S /LBody >>] >>]", {"30: LBody element: not in an LI (list item)"}},
        {"[<< /S /TOCI /K [<< /S /Lbl >>] >> << /S /Note /K [<< /S /Lbl >>] >>]", {}},
        {"[<< /S /H1 >> << /S /H2 >> << /S /H4 >>]",
         {"31: H4 element: H4 follows an H2; headings should not skip levels"}},
        {"[<< /S /H2 /Pg 10 0 R >>]",
         {"31: H2 element on page 1: the first heading is an H2; headings should not skip levels"}},
        {"[<< /S /H1 >> << /S /H2 >> << /S /H3 >> << /S /H4 >> << /S /H5 >> << /S /H3 >>]", {}},
        {"[<< /S /H7 >> << /S /H >> << /S /H1 >>]", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(structure_findings(c.kids), c.expected) << c.kids;
}

TEST(CheckerStructureWalk, ChainsStopBelowTheDepthLimit) {
    // Elements 100.. each with /K the next: 257 are entered, the 258th not.
    std::vector<FileObject> chain;
    // Objects 100 to 356 are entered, one level each. The last one, 399, points at 400, which does
    // not exist, but the walk stops long before it.
    for (std::uint32_t i = 0; i < 300; ++i) {
        chain.push_back({100 + i, fmt::format("<< /S /Figure /K {} 0 R >>", 101 + i)});
    }
    const cos::Document document = testing::open_file(structure_file("100 0 R", chain));
    const CheckerReport report = check_rules(document, {19});
    // 257 findings are 200 stored ones and a closing line for the other 57. The outermost element
    // must come first, since findings are kept in walk order.
    ASSERT_EQ(report.results[19].findings.size(), FINDING_LIMIT + 1);
    EXPECT_EQ(report.results[19].findings.back().text, "\u2026 and 57 more");
    EXPECT_EQ(report.results[19].findings[0].object, (cos::Reference{100, 0}));
}

TEST(CheckerStructureWalk, RepeatedReferencesAndCyclesAreVisitedOnce) {
    // Object 5 refers to itself and to 6, and 6 refers back to 5 and to the root. The bare 0 and 1
    // are marked-content numbers, not elements, and add nothing.
    const cos::Document document = testing::open_file(structure_file(
        "[5 0 R 5 0 R 6 0 R 0 1]",
        {{5, "<< /S /Figure /K [5 0 R 6 0 R] >>"}, {6, "<< /S /Formula /K [4 0 R 5 0 R] >>"}}));
    const CheckerReport report = check_rules(document, {19, 23});
    EXPECT_EQ(report.results[19].findings.size(), 1u);
    EXPECT_EQ(report.results[23].findings.size(), 1u);
}

TEST(CheckerStructureWalk, FindingsAreBoundedByWalkOrder) {
    // These counts sit on both sides of the limit: 200 findings fit without a closing line, while
    // 201 need one that says 1 more.
    for (std::size_t count : {200u, 201u, 250u}) {
        std::string kids = "[";
        for (std::size_t i = 0; i < count; ++i) kids += "<< /S /LI >> ";
        const cos::Document document = testing::open_file(structure_file(kids + "]"));
        const CheckerReport report = check_rules(document, {29});
        const RuleResult& result = report.results[29];
        EXPECT_EQ(result.status, RuleStatus::Failed);
        if (count <= FINDING_LIMIT) {
            EXPECT_EQ(result.findings.size(), count);
        } else {
            ASSERT_EQ(result.findings.size(), FINDING_LIMIT + 1);
            EXPECT_EQ(result.findings.back().template_, "\u2026 and {n} more");
            EXPECT_EQ(
                result.findings.back().arguments,
                (std::vector<FindingArgument>{{"{n}", std::to_string(count - FINDING_LIMIT)}}));
        }
    }
}

// Row widths the plain way: the runs from above rebuilt at every row end.
struct PlainSpanRun {
    // Columns from `first` up to but not including `end`, still covered in the next `rows` rows.
    // Runs in a list are disjoint and sorted by column.
    std::uint64_t first, end, rows;
};

// Takes each row's cells as pairs of column span and row span, and returns the fewest and most
// columns. `rows` must not be empty, or `fewest` keeps its starting value.
std::pair<std::uint64_t, std::uint64_t> plain_row_widths(
    const std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>>& rows) {
    std::vector<PlainSpanRun> above;
    std::uint64_t fewest = UINT64_MAX, most = 0;
    for (const auto& row : rows) {
        std::vector<PlainSpanRun> current;
        std::uint64_t cursor = 0;
        std::size_t passed = 0;
        // Moves the cursor over runs from above until it stands on a free column. `passed` never
        // goes back because the cursor only grows, so each run is passed at most once per row.
        const auto absorb = [&] {
            while (passed < above.size()) {
                if (above[passed].end <= cursor) {
                    ++passed;
                } else if (above[passed].first <= cursor) {
                    cursor = above[passed++].end;
                } else {
                    break;
                }
            }
        };
        for (const auto& [columns, row_span] : row) {
            absorb();
            // The cell's own row is already counted by the cursor, hence the minus one. A cell of
            // 2 columns and 3 rows at column 0 leaves {0, 2, 2}, so two empty rows below it are
            // each 2 wide and the next is 0.
            if (row_span > 1) current.push_back({cursor, cursor + columns, row_span - 1});
            cursor += columns;
        }
        // Runs right after the last cell widen the row too; without this step an empty row would
        // always have width 0.
        absorb();
        fewest = std::min(fewest, cursor);
        most = std::max(most, cursor);
        // A wide cell may lie over a run from above, so the runs are cut at every edge and each
        // piece is judged alone. With {1, 2, 1} above and a new {0, 3, 1}, the pieces 0-1, 1-2 and
        // 2-3 each have one row left and join again into {0, 3, 1}.
        std::vector<std::uint64_t> points;
        for (const auto* runs : {&above, &current}) {
            for (const PlainSpanRun& run : *runs) {
                points.push_back(run.first);
                points.push_back(run.end);
            }
        }
        std::ranges::sort(points);
        points.erase(std::unique(points.begin(), points.end()), points.end());
        std::vector<PlainSpanRun> next;
        for (std::size_t i = 0; i + 1 < points.size(); ++i) {
            std::uint64_t left = 0;
            for (const PlainSpanRun& run : above) {
                // Cannot wrap below zero: a run is kept only while it has at least one row left.
                if (run.first <= points[i] && points[i] < run.end) left = run.rows - 1;
            }
            for (const PlainSpanRun& run : current) {
                // Where old and new coverage overlap, the one that reaches further down wins.
                if (run.first <= points[i] && points[i] < run.end) left = std::max(left, run.rows);
            }
            if (left == 0) continue;
            if (!next.empty() && next.back().end == points[i] && next.back().rows == left) {
                next.back().end = points[i + 1];
            } else {
                next.push_back({points[i], points[i + 1], left});
            }
        }
        above = std::move(next);
    }
    return {fewest, most};
}

TEST(CheckerStructureWalk, RowWidthsMatchThePlainRebuild) {
    // The fixed seed gives the same tables on every run, so a failure can be repeated; the
    // assertion prints the table's /K.
    std::mt19937 random(7);
    for (int table = 0; table < 2000; ++table) {
        // At least one row, as plain_row_widths needs, but a row may have no cells. Row spans go
        // up to 5 and may reach past the end of the table.
        std::vector<std::vector<std::pair<std::uint64_t, std::uint64_t>>> rows(1 + random() % 8);
        std::string kids = "[<< /S /Table /A << /Summary (s) >> /K [";
        for (auto& row : rows) {
            kids += "<< /S /TR /K [";
            const int cells = static_cast<int>(random() % 6);
            for (int c = 0; c < cells; ++c) {
                const std::uint64_t columns = 1 + random() % 4, row_span = 1 + random() % 5;
                row.emplace_back(columns, row_span);
                kids += fmt::format("<< /S /TH /A << /ColSpan {} /RowSpan {} >> >> ", columns,
                                    row_span);
            }
            kids += "] >> ";
        }
        kids += "] >>]";
        const auto [fewest, most] = plain_row_widths(rows);
        const Texts expected =
            fewest == most
                ? Texts{}
                : Texts{fmt::format("27: Table element: rows have between {} and {} columns",
                                    fewest, most)};
        const Texts found = structure_findings(kids);
        // Random tables can break other rules as well, such as 26 when no row has a cell, so only
        // the texts of rule 27 are compared.
        Texts regularity;
        std::ranges::copy_if(found, std::back_inserter(regularity),
                             [](const std::string& text) { return text.starts_with("27:"); });
        ASSERT_EQ(regularity, expected) << kids;
    }
}

TEST(CheckerStructureWalk, WideRowSpansOverManyEmptyRowsStayCheap) {
    // A header row of 100,000 cells whose row spans alternate between 10,000
    // and 9,999, then 9,999 empty rows below it.
    std::string header = "<< /S /TR /K [";
    // Neighbouring cells end on different rows, so their runs cannot be merged into one. Visiting
    // each run at each empty row would take about a billion steps. The cells share two attribute
    // objects to keep the file text short.
    for (int i = 0; i < 100'000; ++i) {
        header += i % 2 == 0 ? "<< /S /TH /A 50 0 R >> " : "<< /S /TH /A 51 0 R >> ";
    }
    header += "] >>";
    std::string rows = "[" + header;
    for (int i = 0; i < 9'999; ++i) rows += " << /S /TR >>";
    rows += "]";
    const cos::Document document = testing::open_file(
        structure_file("[<< /S /Table /A << /Summary (s) >> /K " + rows + " >>]",
                       {{50, "<< /RowSpan 10000 >>"}, {51, "<< /RowSpan 9999 >>"}}));
    const double start = base::testing::process_cpu_seconds();
    const CheckerReport report = check_rules(document, {27});
    const double seconds = base::testing::process_cpu_seconds() - start;
    // Every empty row is covered by the spans above, the last one only by
    // every other cell's: its width stops at the first gap.
    ASSERT_EQ(report.results[27].findings.size(), 1u);
    // The header is row 0, so a span of 10,000 reaches row 9,999, the last, and one of 9,999 stops
    // a row earlier. In the last row column 0 is covered and column 1 is not, which gives width 1.
    EXPECT_EQ(report.results[27].findings[0].text,
              "Table element: rows have between 1 and 100000 columns");
    EXPECT_LT(seconds, 1.0);
}

TEST(CheckerStructureWalk, TheWalkSeesTheTreePdfinfoShows) {
    // Object 7 is listed twice under 5 to test repeated references against another reader. The
    // three marked-content numbers in the page stream match the /K values of the three Figures.
    // The test needs the pdfinfo command to be installed.
    const cos::Document document = testing::open_file({
        {1, "<< /Type /Catalog /Pages 2 0 R /StructTreeRoot 4 0 R /MarkInfo << /Marked true >> >>"},
        {2, "<< /Type /Pages /Kids [10 0 R] /Count 1 >>"},
        {4, "<< /Type /StructTreeRoot /K [5 0 R] >>"},
        {5, "<< /S /Document /P 4 0 R /K [6 0 R 7 0 R 8 0 R 7 0 R] >>"},
        {6, "<< /S /Figure /P 5 0 R /Pg 10 0 R /K 0 >>"},
        {7, "<< /S /LI /P 5 0 R >>"},
        {8, "<< /S /Sect /P 5 0 R /K [9 0 R 12 0 R] >>"},
        {9, "<< /S /Figure /P 8 0 R /Pg 10 0 R /K 1 >>"},
        {12, "<< /S /Figure /P 8 0 R /Pg 10 0 R /Alt (described) /K 2 >>"},
        {10, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 11 0 R >>"},
        {11, "",
         "/Figure <</MCID 0>> BDC 0 0 1 1 re f EMC /Figure <</MCID 1>> BDC 0 0 1 1 re f EMC "
         "/Figure <</MCID 2>> BDC 0 0 1 1 re f EMC"},
    });
    const auto result = testing::read_with("pdfinfo -struct", testing::saved(document));
    ASSERT_EQ(result.exit_code, 0) << result.output;
    std::size_t figures = 0;
    std::size_t items = 0;
    std::istringstream lines(result.output);
    for (std::string line; std::getline(lines, line);) {
        const std::string type = line.substr(line.find_first_not_of(' '));
        figures += type.starts_with("Figure") ? 1 : 0;
        items += type.starts_with("LI") ? 1 : 0;
    }
    const CheckerReport report = check_rules(document, {19, 29});
    // Every Figure is seen (one has alternate text); the LI met twice once.
    EXPECT_EQ(figures, 3u) << result.output;
    // Object 12 has alternate text, so two of the three Figures are reported.
    EXPECT_EQ(report.results[19].findings.size(), figures - 1);
    // Only a lower bound, because the test does not depend on whether pdfinfo prints the repeated
    // LI once or twice.
    EXPECT_GE(items, 1u) << result.output;
    EXPECT_EQ(report.results[29].findings.size(), 1u);
}

TEST(CheckerStructureWalk, LargeTreesKeepExactCountsAndFewFindings) {
    std::string kids = "[";
    for (int i = 0; i < 300'000; ++i) kids += "<< /S /LI >> ";
    const cos::Document document = testing::open_file(structure_file(kids + "]"));
    const double start = base::testing::process_cpu_seconds();
    const CheckerReport report = check_rules(document, {29});
    const double seconds = base::testing::process_cpu_seconds() - start;
    const RuleResult& result = report.results[29];
    ASSERT_EQ(result.findings.size(), FINDING_LIMIT + 1);
    // The total stays exact although only 200 findings are kept: 300,000 less 200.
    EXPECT_EQ(result.findings.back().text, "\u2026 and 299800 more");
    EXPECT_LT(seconds, 2.0);
}

TEST(CheckerStructureWalk, HostileTreesGiveAResult) {
    const std::vector<std::string> kids = {
        "(string)",
        "null",
        "[]",
        "[[[[[]]]]]",
        "<< /S (NotAName) /K 0 >>",
        "<< /K [<< /S /LI >>] >>",
        "<< /S /Table /A 7 0 R >>",
        "<< /S /TD /A [7 0 R 8 0 R (x)] >>",
        "99 0 R",
    };
    // Object 7 is an array that contains itself, the /ColSpan in 8 is too large for a double, and
    // 99 does not exist. The test asks only that the check ends with a full report, not which
    // findings it holds.
    for (const std::string& k : kids) {
        const cos::Document document =
            testing::open_file(structure_file(k, {{7, "[7 0 R]"}, {8, "<< /ColSpan 1e400 >>"}}));
        EXPECT_EQ(check_rules(document, {19, 24, 25, 26, 27, 28, 29}).results.size(), 32u) << k;
    }
}

}  // namespace
}  // namespace ts::a11y
