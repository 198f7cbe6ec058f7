/*
 * Checks page-label reading, writing, numbering and formatting against small PDF documents built
 * in memory from numbered object strings. Failures are compared through their reason text, so the
 * wording of each limit is pinned along with the limit itself. Reading tests put a label tree into
 * the catalog and compare the parsed ranges. Writing tests change a document, read the ranges
 * back, then save it and compare with what qpdf reports, so a mistake shared by reader and writer
 * still shows. Most tests run a table of cases, with a trace naming the failing one.
 */
#include "organize/page_labels.hpp"

#include <gtest/gtest.h>

#include <string>

#include "organize/testing/fixture.hpp"

namespace ts::organize {
namespace {

using testing::Objects;
using testing::open_objects;
using Style = PageLabelStyle;

// Strips the lead that page-label errors share, leaving the specific reason. An error of another
// kind comes back marked "(other) ", so it cannot match an expected reason by accident.
std::string reason(const OrganizeError& error) {
    const std::string lead = "Page labels could not be processed: ";
    const std::string text = error.message();
    return text.starts_with(lead) ? text.substr(lead.size()) : "(other) " + text;
}

// Ten pages (3..12) and a catalog carrying `catalog_entries`; extra objects
// from 20 on.
cos::Document labelled(const std::string& catalog_entries, Objects extra = {},
                       std::size_t pages = 10) {
    // Object numbers are fixed: 1 is the catalog, 2 the page tree root and 3 onward the pages.
    // Tests look up object 1 directly and rely on 13 being the first free number in a ten-page
    // document without extras.
    Objects objects{{1, "<< /Type /Catalog /Pages 2 0 R " + catalog_entries + " >>"}};
    std::string kids;
    for (std::size_t i = 0; i < pages; ++i) {
        objects.emplace_back(3 + i, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 100 100] >>");
        kids += std::to_string(3 + i) + " 0 R ";
    }
    // Added after the loop because /Kids needs the complete list of page references; the objects
    // are therefore not in number order.
    objects.emplace_back(
        2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages) + " >>");
    for (auto& entry : extra) objects.push_back(std::move(entry));
    return open_objects(objects);
}

// Letter styles repeat one letter instead of counting in base 26: 27 gives "aa", 52 gives "zz" and
// 53 gives "aaa". Zero has no letter or roman form, so letters show "a" as for 1, while roman
// gives an empty string.
TEST(LabelNumbers, FormatsEachStyle) {
    struct Case {
        Style style;
        std::uint64_t number;
        std::string text;
    };
    const Case cases[] = {
        {Style::Decimal, 0, "0"},
        {Style::Decimal, 42, "42"},
        {Style::LowerLetters, 26, "z"},
        {Style::LowerLetters, 27, "aa"},
        {Style::UpperLetters, 27, "AA"},
        {Style::LowerLetters, 52, "zz"},
        {Style::LowerLetters, 53, "aaa"},
        {Style::LowerLetters, 0, "a"},
        {Style::LowerRoman, 1999, "mcmxcix"},
        {Style::UpperRoman, 1999, "MCMXCIX"},
        {Style::LowerRoman, 0, ""},
        {Style::Unnumbered, 7, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(label_for_page_number(c.style, c.number), c.text);
        EXPECT_EQ(format_label_number(c.style, c.number, 1024).value(), c.text);
    }
    // Too long for the limit: refused, and shown as digits.
    EXPECT_EQ(reason(format_label_number(Style::LowerLetters, 27, 1).error()),
              "a label exceeds 1024 UTF-8 bytes");
    // Five digits against a limit of four. The message names 1024 whatever limit the caller
    // passes.
    EXPECT_EQ(reason(format_label_number(Style::Decimal, 12345, 4).error()),
              "a label exceeds 1024 UTF-8 bytes");
    // Number 52000 would need 2000 copies of "z", more than a label may hold, so the display
    // function falls back to digits instead of failing.
    EXPECT_EQ(label_for_page_number(Style::LowerLetters, 26 * 2000), "52000");
}

TEST(LabelNumbers, NumberAtAPageAndCoveringRange) {
    // Starts at page 2 with number 5, so page 4 shows 5 + (4 - 2) = 7. Page 1 lies before the
    // start and is refused, since the subtraction would go below zero.
    const PageLabelRange roman{"", 2, 5, Style::LowerRoman};
    EXPECT_EQ(label_number_at(roman, 4).value(), 7u);
    EXPECT_EQ(reason(label_number_at(roman, 1).error()), "a page number is too large");
    // The first number is already the largest 32-bit value, so one page further on has no valid
    // number.
    EXPECT_EQ(reason(label_number_at({"", 0, 4294967295u, Style::Decimal}, 1).error()),
              "a page number overflows");
    // An unnumbered range returns its first number without looking at the page, so even page 1,
    // before the start at 9, succeeds.
    EXPECT_EQ(label_number_at({"x", 9, 3, Style::Unnumbered}, 1).value(), 3u);
    const std::vector<PageLabelRange> ranges{{"", 3, 1, Style::Decimal},
                                             {"A-", 6, 1, Style::Decimal}};
    // Page 0 comes before the first range and gets the default, decimal from 1. The last range has
    // no end, so page 60 still belongs to it.
    EXPECT_EQ(range_in_effect(ranges, 0), PageLabelRange{});
    EXPECT_EQ(range_in_effect(ranges, 5), ranges[0]);
    EXPECT_EQ(range_in_effect(ranges, 60), ranges[1]);
}

TEST(CheckLabelRanges, RefusesLabelsThatCannotBeShown) {
    struct Case {
        const char* name;
        std::vector<PageLabelRange> ranges;
        std::uint64_t pages;
        std::string reason;  // empty: accepted
    };
    const std::string k1020(1020, 'p');
    const std::string k1024(1024, 'p');
    // Limits apply to prefix plus number, at the longest label in the range. Three pages from 9997
    // end at 9999, so 1020 + 4 bytes fits exactly; from 9998 they reach 10000 and go one byte
    // over. Roman length does not grow with the number: 888 takes 12 letters, more than 1000 does,
    // so checking just the last page would miss it. A range is checked only over the pages it
    // covers, up to the next range or the end of the document.
    const Case cases[] = {
        {"1024-byte prefix, unnumbered", {{k1024, 0, 1, Style::Unnumbered}}, 3, ""},
        {"1024-byte prefix, decimal",
         {{k1024, 0, 1, Style::Decimal}},
         3,
         "a label exceeds 1024 UTF-8 bytes"},
        {"1020 + 4 digits fits", {{k1020, 0, 9997, Style::Decimal}}, 3, ""},
        {"1020 + 5 digits",
         {{k1020, 0, 9998, Style::Decimal}},
         3,
         "a label exceeds 1024 UTF-8 bytes"},
        {"roman 888 is the longest of 1..1000",
         {{k1020.substr(0, 1012), 0, 1, Style::LowerRoman}},
         1000,
         ""},
        {"roman 888 one byte over",
         {{k1020.substr(0, 1013), 0, 1, Style::LowerRoman}},
         1000,
         "a label exceeds 1024 UTF-8 bytes"},
        {"overflow", {{"", 0, 4294967295u, Style::Decimal}}, 2, "a page number overflows"},
        {"beyond the last page is not checked", {{"", 50, 4294967295u, Style::Decimal}}, 2, ""},
        {"next range ends this one",
         {{"", 0, 4294967295u, Style::Decimal}, {"", 1, 1, Style::Decimal}},
         5,
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto checked = check_label_ranges(c.ranges, c.pages);
        if (c.reason.empty()) {
            EXPECT_TRUE(checked) << checked.error().message();
        } else {
            // Must stop the test here on an unexpected success, because error() may not be read
            // from a result that holds a value.
            ASSERT_FALSE(checked);
            EXPECT_EQ(reason(checked.error()), c.reason);
        }
    }
}

TEST(ReadPageLabels, ReadsEveryTreeShape) {
    struct Case {
        const char* name;
        std::string catalog;
        Objects extra;
        std::vector<PageLabelRange> ranges;
    };
    // Ranges come back sorted whatever the tree order, and a trailing key without a value (the 7)
    // is dropped. Unusable entries are skipped: negative or non-numeric keys and values that are
    // not dictionaries. Inside a usable entry, a bad /St reads as 1 and an unknown /S as
    // unnumbered, while whole reals such as 3.0 count as integers. A prefix marked as UTF-16 is
    // returned as UTF-8. An oversized /St is clamped only when no number is shown.
    const Case cases[] = {
        {"none", "", {}, {}},
        {"flat with references",
         "/PageLabels 20 0 R",
         {{20, "<< /Nums [0 21 0 R 4 << /S /D /P (A-) /St 3 >>] >>"}, {21, "<< /S /r >>"}},
         {{"", 0, 1, Style::LowerRoman}, {"A-", 4, 3, Style::Decimal}}},
        {"kids and nums together, out of order",
         "/PageLabels << /Nums [5 << /S /a >>] /Kids [20 0 R] >>",
         {{20, "<< /Nums [1 << /S /A >> 7] >>"}},
         {{"", 1, 1, Style::UpperLetters}, {"", 5, 1, Style::LowerLetters}}},
        {"odd values read as defaults",
         "/PageLabels << /Nums [0 << /S /X /St 0 >> 1 << /St -5 >> 2 << /S /D /St 2.5 >> 3.0 << /S "
         "/R /St 4.0 >> -1 << >> (k) << >> 4 (notadict)] >>",
         {},
         {{"", 0, 1, Style::Unnumbered},
          {"", 1, 1, Style::Unnumbered},
          {"", 2, 1, Style::Decimal},
          {"", 3, 4, Style::UpperRoman}}},
        {"equal keys: the later wins",
         "/PageLabels << /Nums [2 << /S /D >> 2 << /S /r >>] >>",
         {},
         {{"", 2, 1, Style::LowerRoman}}},
        {"UTF-16 prefix",
         "/PageLabels << /Nums [0 << /P <FEFF00E9> >>] >>",
         {},
         {{"\xc3\xa9", 0, 1, Style::Unnumbered}}},
        {"huge unnumbered first number is clamped",
         "/PageLabels << /Nums [0 << /St 99999999999 >>] >>",
         {},
         {{"", 0, 4294967295u, Style::Unnumbered}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = labelled(c.catalog, c.extra);
        auto ranges = read_page_labels(document);
        ASSERT_TRUE(ranges) << ranges.error().message();
        EXPECT_EQ(*ranges, c.ranges);
    }
}

// Nodes 20.. nested `depth` levels below the /PageLabels value.
Objects nested(std::size_t depth) {
    // Builds a chain of single-kid nodes ending in one leaf: depth 2 gives 20 -> 21 -> 22, with
    // the labels in 22. It makes depth + 1 objects.
    Objects objects;
    for (std::size_t i = 0; i < depth; ++i) {
        objects.emplace_back(20 + i, "<< /Kids [" + std::to_string(21 + i) + " 0 R] >>");
    }
    objects.emplace_back(20 + depth, "<< /Nums [0 << /S /r >>] >>");
    return objects;
}

TEST(ReadPageLabels, RefusesDamagedTrees) {
    struct Case {
        const char* name;
        std::string catalog;
        Objects extra;
        std::string reason;
    };
    // Each string is one byte past its own limit. The 1025-byte one passes the raw check, so it
    // reaches the check on the decoded text.
    const std::string long_raw = "(" + std::string(2051, 'x') + ")";
    const std::string long_decoded = "(" + std::string(1025, 'x') + ")";
    // A node may be visited once only, so a leaf listed twice is refused even though it forms no
    // loop. The reference chain case loops before any node is reached and has its own reason. The
    // last case is one more than a 32-bit number holds; its /S makes that an error, where an
    // unnumbered range would be clamped.
    const Case cases[] = {
        {"depth 33", "/PageLabels 20 0 R", nested(33), "the number tree is too deep"},
        {"node listed twice",
         "/PageLabels << /Kids [20 0 R 20 0 R] >>",
         {{20, "<< /Nums [0 << >>] >>"}},
         "the number tree repeats a node or contains a cycle"},
        {"self cycle",
         "/PageLabels 20 0 R",
         {{20, "<< /Kids [20 0 R] >>"}},
         "the number tree repeats a node or contains a cycle"},
        {"reference chain loops",
         "/PageLabels << /Nums 20 0 R >>",
         {{20, "21 0 R"}, {21, "20 0 R"}},
         "a number tree reference is cyclic or too deeply nested"},
        {"raw prefix over 2050",
         "/PageLabels << /Nums [0 << /P " + long_raw + " >>] >>",
         {},
         "a raw prefix exceeds 2050 bytes"},
        {"decoded prefix over 1024",
         "/PageLabels << /Nums [0 << /P " + long_decoded + " >>] >>",
         {},
         "a decoded prefix exceeds 1024 UTF-8 bytes"},
        {"first number too large",
         "/PageLabels << /Nums [0 << /S /D /St 4294967296 >>] >>",
         {},
         "a first number exceeds the supported integer range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = labelled(c.catalog, c.extra);
        auto ranges = read_page_labels(document);
        ASSERT_FALSE(ranges);
        EXPECT_EQ(reason(ranges.error()), c.reason);
    }
    // Depth 32 is still read.
    cos::Document deepest = labelled("/PageLabels 20 0 R", nested(32));
    EXPECT_EQ(read_page_labels(deepest).value(),
              (std::vector<PageLabelRange>{{"", 0, 1, Style::LowerRoman}}));
}

TEST(ReadPageLabels, PrefixesShareOneBudget) {
    // 4097 prefixes of 1024 bytes pass 4 MiB by one prefix.
    std::string nums;
    const std::string prefix = "(" + std::string(1024, 'p') + ")";
    // 4096 prefixes of 1024 bytes make exactly 4 MiB, so the last one passes the total. Each is
    // within the limit for a single prefix, which leaves the shared budget as the only reason to
    // refuse.
    for (int i = 0; i < 4097; ++i) nums += std::to_string(i) + " << /P " + prefix + " >> ";
    cos::Document document = labelled("/PageLabels << /Nums [" + nums + "] >>");
    auto ranges = read_page_labels(document);
    ASSERT_FALSE(ranges);
    EXPECT_EQ(reason(ranges.error()), "decoded prefixes exceed 4 MiB in total");
}

// The ranges as qpdf's JSON report lists them, without white space.
std::string qpdf_style(const std::vector<PageLabelRange>& ranges) {
    // Indexed by the numeric value of PageLabelStyle, so the order must follow the enum. The empty
    // last entry is Unnumbered, which has no /S.
    static const char* kLetters[] = {"/D", "/R", "/r", "/A", "/a", ""};
    std::string out = "[";
    for (const PageLabelRange& range : ranges) {
        // The opening bracket is already in the string, so a size above 1 means a range was
        // written before this one.
        if (out.size() > 1) out += ",";
        out += "{\"index\":" + std::to_string(range.start) + ",\"label\":{";
        // The prefix is copied without JSON escaping, and qpdf_labels removes spaces from its
        // side, so case prefixes must hold no quotes, backslashes or spaces.
        if (!range.prefix.empty()) out += "\"/P\":\"u:" + range.prefix + "\",";
        const std::string letter = kLetters[static_cast<int>(range.style)];
        if (!letter.empty()) out += "\"/S\":\"" + letter + "\",";
        // The first number is listed even when it is 1. A range {"X", 7, 1, UpperLetters} becomes
        // {"index":7,"label":{"/P":"u:X","/S":"/A","/St":1}}.
        out += "\"/St\":" + std::to_string(range.first) + "}}";
    }
    return out + "]";
}

std::string qpdf_labels(const cos::Bytes& saved) {
    std::string json = testing::qpdf_json(saved, "pagelabels");
    std::erase_if(json, [](char c) { return c == ' ' || c == '\n'; });
    const std::size_t at = json.find("\"pagelabels\":");
    // Returning the whole report makes the failed comparison print what qpdf did say.
    if (at == std::string::npos) return json;
    // Skips the 13 characters of the key and its colon, then cuts after the last closing bracket
    // in the report. This holds only while no other array follows the labels.
    return json.substr(at + 13, json.rfind(']') + 1 - (at + 13));
}

TEST(WriteAndNumberPages, BuildsTheRangesOfANumberedRun) {
    struct Case {
        const char* name;
        std::string catalog;
        std::uint64_t first, last;
        Style style;
        std::string prefix;
        std::uint32_t number;
        std::vector<PageLabelRange> ranges;
    };
    // Pages after the run keep the labels they had, which takes a new range with a later first
    // number: after a run on pages 2 to 4, page 5 resumes at 6. No such range is needed when the
    // run reaches the last page or an existing range starts later, as at page 6 in the last case.
    // A range that just continues the one before it is merged, and a lone decimal range from 1
    // equals the default, so the list becomes empty.
    const Case cases[] = {
        {"roman run in the middle",
         "",
         2,
         4,
         Style::LowerRoman,
         "",
         1,
         {{"", 0, 1, Style::Decimal}, {"", 2, 1, Style::LowerRoman}, {"", 5, 6, Style::Decimal}}},
        {"every page decimal from 1 removes the labels",
         "/PageLabels << /Nums [0 << /S /r >>] >>",
         0,
         9,
         Style::Decimal,
         "",
         1,
         {}},
        {"last pages add nothing after them",
         "",
         7,
         9,
         Style::UpperLetters,
         "X",
         1,
         {{"", 0, 1, Style::Decimal}, {"X", 7, 1, Style::UpperLetters}}},
        {"continuing numbers merge back", "", 5, 9, Style::Decimal, "", 6, {}},
        {"first number 0 is 1",
         "",
         3,
         3,
         Style::LowerRoman,
         "",
         0,
         {{"", 0, 1, Style::Decimal}, {"", 3, 1, Style::LowerRoman}, {"", 4, 5, Style::Decimal}}},
        {"later ranges stay",
         "/PageLabels << /Nums [0 << /S /r >> 6 << /S /A >>] >>",
         1,
         2,
         Style::Decimal,
         "",
         1,
         {{"", 0, 1, Style::LowerRoman},
          {"", 1, 1, Style::Decimal},
          {"", 3, 4, Style::LowerRoman},
          {"", 6, 1, Style::UpperLetters}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cos::Document document = labelled(c.catalog);
        auto set = set_page_labels(document, c.first, c.last, c.style, c.prefix, c.number);
        ASSERT_TRUE(set) << set.error().message();
        EXPECT_EQ(read_page_labels(document).value(), c.ranges);
        // Fetched after the edit so that it shows the current catalog. An empty list must remove
        // the key, not leave an empty tree behind.
        const cos::Dictionary* catalog = cos::get_object(document, 1)->as_dict();
        EXPECT_EQ(cos::dict_contains(*catalog, "PageLabels"), !c.ranges.empty());
        EXPECT_EQ(qpdf_labels(testing::save_and_compare(document)), qpdf_style(c.ranges));
    }
}

TEST(WriteAndNumberPages, RefusesBadRuns) {
    cos::Document document = labelled("");
    // Pages are zero-based, so 10 is the first index past the end. A reversed run reports its
    // first page, a run that is too long its last.
    EXPECT_EQ(set_page_labels(document, 4, 2, Style::Decimal, "", 1).error(),
              OrganizeError::page_not_found(4));
    EXPECT_EQ(set_page_labels(document, 0, 10, Style::Decimal, "", 1).error(),
              OrganizeError::page_not_found(10));
    EXPECT_EQ(
        reason(set_page_labels(document, 0, 1, Style::Decimal, std::string(1025, 'p'), 1).error()),
        "a prefix exceeds 1024 UTF-8 bytes");
    const std::vector<PageLabelRange> twice{{"", 1, 1, Style::Decimal},
                                            {"a", 1, 1, Style::Decimal}};
    EXPECT_EQ(reason(write_page_labels(document, twice).error()),
              "range start pages must be unique");
    // Writing refuses a first number of 0, whereas set_page_labels takes 0 as 1.
    const std::vector<PageLabelRange> zero{{"", 1, 0, Style::Decimal}};
    EXPECT_EQ(reason(write_page_labels(document, zero).error()),
              "range starts and first numbers must be valid positive PDF integers");
    // None of the refused calls above may have left labels behind.
    EXPECT_FALSE(cos::dict_contains(*cos::get_object(document, 1)->as_dict(), "PageLabels"));
}

TEST(WriteAndNumberPages, WritesOneFlatTreeThatQpdfReads) {
    cos::Document document = labelled("");
    // Given out of order on purpose: the writer must sort by start, since number tree keys have to
    // ascend.
    const std::vector<PageLabelRange> ranges{{"A-", 4, 27, Style::LowerLetters},
                                             {"", 0, 1999, Style::UpperRoman},
                                             {std::string(1000, 'p'), 8, 1, Style::Unnumbered}};
    ASSERT_TRUE(write_page_labels(document, ranges));
    const cos::Dictionary* catalog = cos::get_object(document, 1)->as_dict();
    const cos::Reference tree = *cos::dict_get_ref(*catalog, "PageLabels");
    // Label dictionaries take the next free numbers in sorted order, so 13 belongs to page 0
    // although that range was passed second.
    EXPECT_EQ(cos::testing::written(*cos::get_object(document, tree.number)),
              "<</Nums [0 13 0 R 4 14 0 R 8 15 0 R]>>");
    EXPECT_EQ(cos::testing::written(*cos::get_object(document, 13)), "<</S /R/St 1999>>");
    EXPECT_EQ(cos::testing::written(*cos::get_object(document, 14)), "<</S /a/P (A-)/St 27>>");
    const cos::Bytes saved = testing::save_and_compare(document);
    // qpdf's own reading of the labels, page by page.
    const std::string json = testing::qpdf_json(saved, "pagelabels");
    // Searched in the raw report, so the patterns include the space after each colon that
    // qpdf_labels would strip.
    EXPECT_NE(json.find("\"index\": 0"), std::string::npos) << json;
    EXPECT_NE(json.find("\"/St\": 27"), std::string::npos) << json;
    EXPECT_NE(json.find("\"/S\": \"/R\""), std::string::npos) << json;
}

}  // namespace
}  // namespace ts::organize
