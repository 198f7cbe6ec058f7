/*
 * Feeds page label trees to the reader and checks the resulting labels and warnings. PageLabelTest
 * builds a small PDF around a given /PageLabels value and runs read_page_labels on a summary
 * prefilled with physical page numbers, once per source kind. Two free tests call the inner steps
 * directly: one for the running time of apply_page_labels with many failing ranges, one to compare
 * the decoded ranges with what qpdf reports for the same file.
 */
#include "inspect/page_labels.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <nlohmann/json.hpp>

#include "cos/testing/qpdf_tool.hpp"
#include "inspect/object_readers.hpp"
#include "inspect/testing/sources.hpp"

namespace ts::inspect {
namespace {

using testing::SourceKind;
using Objects = std::map<std::uint32_t, std::string>;

// Prefilled with "1", "2" and so on, so a page the reader leaves alone shows its physical number
// in the expected lists.
StructureSummary summary_of(std::size_t pages) {
    StructureSummary summary;
    for (std::size_t i = 0; i < pages; ++i) summary.pages.push_back({fmt::format("{}", i + 1)});
    return summary;
}

std::vector<std::string> labels_of(const StructureSummary& summary) {
    std::vector<std::string> labels;
    for (const SummaryPage& page : summary.pages) labels.push_back(page.label);
    return labels;
}

// Has to match the warning text in read_page_labels word for word, with `why` as the error of the
// failing step.
std::string skipped(std::string_view why) {
    return fmt::format("Page labels were skipped: {}; using physical page numbers.", why);
}

class PageLabelTest : public ::testing::TestWithParam<SourceKind> {
  protected:
    // The catalog's /PageLabels is `labels`; `more` are further objects.
    StructureSummary read(std::string_view labels, std::size_t pages, Objects more = {}) {
        // Objects 1 and 2 are overwritten here, so the cases must number their own objects from 3
        // up. The page tree stays empty: the number of pages comes from the summary alone.
        more[1] = fmt::format("<< /Type /Catalog /Pages 2 0 R {} >>",
                              labels.empty() ? "" : fmt::format("/PageLabels {}", labels));
        more[2] = "<< /Type /Pages /Kids [] >>";
        file_ = testing::pdf_of(more);
        source_ = testing::open_source(GetParam(), file_);
        EXPECT_NE(source_, nullptr);
        InspectContext context = build_inspect_context(*source_);
        StructureSummary summary = summary_of(pages);
        read_page_labels(context, *source_->catalog(), summary);
        return summary;
    }

    std::string file_;
    std::unique_ptr<InspectSource> source_;
};

TEST_P(PageLabelTest, WorkedExample) {
    // Three ranges: indexes 0 to 3 in roman, 4 to 9 counting from 1, and from 10 on the prefix
    // with 8 + (index - 10), hence A-8 and A-9.
    const StructureSummary summary =
        read("<< /Nums [0 << /S /r >> 4 << /S /D /St 1 >> 10 << /P (A-) /S /D /St 8 >>] >>", 12);
    EXPECT_EQ(labels_of(summary), (std::vector<std::string>{"i", "ii", "iii", "iv", "1", "2", "3",
                                                            "4", "5", "6", "A-8", "A-9"}));
    EXPECT_TRUE(summary.warnings.empty());
}

TEST_P(PageLabelTest, NothingOrEverything) {
    // An empty argument leaves /PageLabels out of the catalog, which must be silent and change
    // nothing.
    EXPECT_EQ(read("", 2).warnings, std::vector<std::string>{});
    EXPECT_EQ(labels_of(read("", 2)), (std::vector<std::string>{"1", "2"}));

    struct Case {
        const char* what;
        std::string labels;
        Objects more;
        const char* error;
    };
    // Visiting the root costs 1 of the 200,000, so 199,999 remain for 200,001 pairs and the array
    // is refused before any pair is read. All pairs share object 5, which is no repeat, since only
    // nodes are tracked as visited.
    std::string big_nums = "<< /Nums [";
    for (int i = 0; i < 200'001; ++i) big_nums += fmt::format("{} 5 0 R ", i);
    big_nums += "] >>";
    // A chain of single kids from object 10 at depth 0. Object 42 is at depth 32 and still has a
    // /Kids, which is where the walk gives up; the valid range in object 44 is never reached.
    std::string deep;
    Objects deep_objects;
    for (std::uint32_t d = 0; d <= 33; ++d)
        deep_objects[10 + d] = fmt::format("<< /Kids [{} 0 R] >>", 11 + d);
    deep_objects[10 + 34] = "<< /Nums [0 << /S /D >>] >>";
    // The last case passes the raw limit exactly: a 2-byte mark plus 2048 bytes make 2050. Those
    // are 1024 UTF-16 units of FFFF, and at three UTF-8 bytes each they come to 3072, over the
    // limit of 1024.
    const Case cases[] = {
        {"a missing root", "9 0 R", {}, "a number tree reference is missing or cyclic"},
        {"a kid back to the root",
         "10 0 R",
         {{10, "<< /Kids [11 0 R] >>"}, {11, "<< /Kids [10 0 R] >>"}},
         "the number tree repeats a node or contains a cycle"},
        {"200,001 pairs",
         "10 0 R",
         {{10, big_nums}, {5, "<< /S /D >>"}},
         "the number tree has too many entries"},
        {"33 nested levels", "10 0 R", deep_objects, "the number tree is too deep"},
        {"a missing kid",
         "<< /Kids [9 0 R] >>",
         {},
         "a number tree reference is missing or cyclic"},
        {"a raw prefix of 2051 bytes",
         fmt::format("<< /Nums [0 << /P ({}) >>] >>", std::string(2051, 'p')),
         {},
         "a raw prefix exceeds 2050 bytes"},
        {"2050 raw bytes decoding to more than 1024",
         fmt::format("<< /Nums [0 << /P <FEFF{}> >>] >>", std::string(2048 * 2, 'F')),
         {},
         "a decoded prefix exceeds 1024 UTF-8 bytes"},
    };
    for (const Case& c : cases) {
        const StructureSummary summary = read(c.labels, 3, c.more);
        // Exactly one warning is expected, and each page keeps its physical number, since one
        // violation drops all labels.
        EXPECT_EQ(summary.warnings, std::vector<std::string>{skipped(c.error)}) << c.what;
        EXPECT_EQ(labels_of(summary), (std::vector<std::string>{"1", "2", "3"})) << c.what;
    }
}

TEST_P(PageLabelTest, RangesAndStyles) {
    struct Case {
        const char* what;
        std::string labels;
        std::size_t pages;
        std::vector<std::string> expected;
    };
    // In the second case the range from index 1 has the style "Roman", which is no single letter,
    // and no prefix; its pages get no label and keep "2" and "3". In the kids case the ranges come
    // in descending order, and the map sorts them. The key -1 and the last key without a value are
    // ignored without a note.
    const Case cases[] = {
        {"/St below 1 or not an integer counts as 1",
         "<< /Nums [0 << /S /D /St 0 >> 1 << /S /D /St -5 >> 2 << /S /D /St 2.5 >>] >>",
         3,
         {"1", "1", "1"}},
        {"an unknown style shows only the prefix",
         "<< /Nums [0 << /S /d /P (x) >> 1 << /S /Roman >>] >>",
         3,
         {"x", "2", "3"}},
        {"letters", "<< /Nums [0 << /S /a >>] >>", 28, {}},
        {"upper-case roman", "<< /Nums [0 << /S /R /St 14 >>] >>", 1, {"XIV"}},
        {"upper-case letters keep the prefix",
         "<< /Nums [0 << /S /A /P (p-) /St 27 >>] >>",
         1,
         {"p-AA"}},
        {"a range past the last page labels nothing",
         "<< /Nums [0 << /S /D /St 5 >> 50 << /P (never) >>] >>",
         2,
         {"5", "6"}},
        {"a name prefix, a lone last key and a negative key",
         "<< /Nums [-1 << /P (neg) >> 0 << /P /N#c3#a9 >> 1] >>",
         2,
         {"N\xC3\xA9", "N\xC3\xA9"}},
        {"ranges in kids",
         "<< /Kids [<< /Nums [1 << /S /D /St 10 >>] >> << /Nums [0 << /S /r >>] >>] >>",
         3,
         {"i", "10", "11"}},
    };
    for (const Case& c : cases) {
        const StructureSummary summary = read(c.labels, c.pages);
        EXPECT_TRUE(summary.warnings.empty()) << c.what;
        // Only the letters case leaves `expected` empty. Its 28th page has number 28: 26 is "z",
        // 27 "aa", 28 "bb".
        if (c.expected.empty()) {
            EXPECT_EQ(summary.pages[27].label, "bb") << c.what;
            continue;
        }
        EXPECT_EQ(labels_of(summary), c.expected) << c.what;
    }
}

TEST_P(PageLabelTest, RangeNotes) {
    // Two ranges under key 3: the earlier kid is visited later and wins.
    const StructureSummary twice =
        read("<< /Kids [<< /Nums [3 << /P (first) >>] >> << /Nums [3 << /P (second) >>] >>] >>", 4);
    // The stack takes the second kid first, so the first kid's range is the one that replaces the
    // other.
    EXPECT_EQ(twice.pages[3].label, "first");
    EXPECT_EQ(twice.warnings,
              std::vector<std::string>{
                  "Page labels: a range starts on page 4 twice; the later one is used."});

    // A prefix of 1024 bytes leaves no room for numbers: one note per range.
    const std::string prefix(1024, 'p');
    // Index 1 and 2 belong to one failing range and give one note between them; index 4 and 5
    // likewise. The range at index 3 has no prefix, so its number fits and shows "1", which proves
    // that a failing range does not affect its neighbours.
    const StructureSummary full = read(
        fmt::format("<< /Nums [1 << /P ({0}) /S /D >> 3 << /S /D >> 4 << /P ({0}) /S /r >>] >>",
                    prefix),
        6);
    EXPECT_EQ(labels_of(full), (std::vector<std::string>{"1", "2", "3", "1", "5", "6"}));
    EXPECT_EQ(full.warnings,
              (std::vector<std::string>{
                  "Page labels: labels from page 2 exceed 1024 UTF-8 bytes; those pages show "
                  "their physical page numbers.",
                  "Page labels: labels from page 5 exceed 1024 UTF-8 bytes; those pages show "
                  "their physical page numbers."}));
}

INSTANTIATE_TEST_SUITE_P(BothSources, PageLabelTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

TEST(PageLabels, ManyFailingRangesStayLinear) {
    // 199,999 ranges on 200,000 pages, each numbering its pages with
    // letters far longer than a label may be.
    PageLabelRanges ranges;
    // Number 1,000,000,000 would take 38,461,539 letters. Page 0 comes before the first key, and
    // each later page is the only page of its range, so each range fails once and leaves one note.
    for (std::uint64_t key = 1; key < 200'000; ++key) ranges[key] = {"", 1'000'000'000, "a"};
    std::vector<std::string> notes;
    const auto start = std::chrono::steady_clock::now();
    const auto labels = apply_page_labels(ranges, 200'000, notes);
    // A generous bound: it is there to catch work that grows with pages times ranges, or labels
    // built in full before being rejected, not small slowdowns.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
    ASSERT_TRUE(labels);
    EXPECT_TRUE(labels->empty());
    EXPECT_EQ(notes.size(), 199'999u);
}

TEST(PageLabels, RangesMatchQpdfsReading) {
    // The worked example on 12 pages.
    std::string kids;
    Objects objects{{1,
                     "<< /Type /Catalog /Pages 2 0 R /PageLabels << /Nums [0 << /S /r >> "
                     "4 << /S /D /St 1 >> 10 << /P (A-) /S /D /St 8 >>] >> >>"}};
    // Objects 3 to 14 are twelve real pages, since qpdf reads the page tree itself, unlike the
    // fixture above with its empty /Kids.
    for (std::uint32_t n = 3; n < 15; ++n) {
        kids += fmt::format("{} 0 R ", n);
        objects[n] = "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 10 10] >>";
    }
    objects[2] = fmt::format("<< /Type /Pages /Kids [{}] /Count 12 >>", kids);
    const std::string file = testing::pdf_of(objects);

    cos::testing::QpdfTool qpdf;
    const std::optional<std::string> json = qpdf.transform(file, "--json --json-key=pagelabels");
    ASSERT_TRUE(json);
    PageLabelRanges expected;
    const nlohmann::json parsed = nlohmann::json::parse(*json);
    for (const auto& entry : parsed.at("pagelabels")) {
        const auto& label = entry.at("label");
        PageLabelRange range;
        // The same default as in PageLabelRange when /St is absent, as in the first range.
        range.start = label.value("/St", 1);
        // qpdf writes names with their slash, while the style is stored without it.
        if (label.contains("/S")) range.style = label.at("/S").get<std::string>().substr(1);
        // qpdf writes text strings as "u:<text>".
        if (label.contains("/P")) range.prefix = label.at("/P").get<std::string>().substr(2);
        expected[entry.at("index").get<std::uint64_t>()] = range;
    }
    // Makes sure qpdf reported all three ranges before its answer is used as the reference.
    ASSERT_EQ(expected.size(), 3u);

    auto source = testing::open_reader(file);
    InspectContext context = build_inspect_context(*source);
    std::vector<std::string> notes;
    // The steps are called one by one because read_page_labels yields finished labels, not the
    // ranges compared here.
    const ObjectView root =
        *object_dictionary(context, *dict_entry(context, *source->catalog(), "PageLabels"));
    const auto tree = walk_number_tree(context, root, notes);
    ASSERT_TRUE(tree);
    // The left side is a std::expected, so this fails also when the step returns an error.
    EXPECT_EQ(read_page_label_ranges(context, *tree), expected);
}

}  // namespace
}  // namespace ts::inspect
