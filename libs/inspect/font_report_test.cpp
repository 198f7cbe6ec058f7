/*
 * Checks the font report on generated documents: which entries appear, in what order, with which
 * substitute and reason, and what the list cap and repeated fonts do. `pages` writes one page per
 * /Font value around the objects a test supplies, and the fixture's `report` opens the result,
 * builds a context and collects. Those tests run for both source kinds. A separate test builds one
 * very large file and bounds the time the report takes on it.
 */
#include "inspect/font_report.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "inspect/testing/sources.hpp"

namespace ts::inspect {

// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// `FontReportEntry` and not in the unnamed one below. It keeps failure output short by showing the
// first 20 characters of the explanation.
void PrintTo(const FontReportEntry& e, std::ostream* out) {
    *out << "{" << e.name << " | " << e.subtype << " | " << e.encoding.value_or("-") << " | "
         << e.substitute.value_or("-") << " | " << e.explanation.value_or("-").substr(0, 20)
         << " | " << e.embedded << e.subset << "}";
}

namespace {

using testing::SourceKind;
using Objects = std::map<std::uint32_t, std::string>;

// The number is the text's place in the report's explanation table. The wording is repeated here
// in full, so a changed sentence in the table fails the tests until it is changed here as well.
const std::string kReason1 =
    "names one of the standard 14 fonts, or a well-known alias of one, whose metrics are exact";
const std::string kReason2 =
    "not embedded and not a known family, but its name hints at one (Serif, Roman or Mono), "
    "so the nearest standard-14 face was chosen from that hint";
const std::string kReason5 =
    "no licensed face is available for the script this font declares, so nothing is drawn for "
    "it rather than the wrong glyphs";
const std::string kReason6 =
    "not embedded and not a known family, so the nearest standard-14 face was chosen by its "
    "descriptor flags";

class FontReportTest : public ::testing::TestWithParam<SourceKind> {
  protected:
    // `fonts` plays the part of entries the caller already holds: the report appends to it and the
    // whole list comes back. With the default it starts empty.
    std::vector<FontReportEntry> report(const Objects& objects,
                                        std::vector<FontReportEntry> fonts = {},
                                        InspectLimits limits = {}) {
        file_ = testing::pdf_of(objects);
        source_ = testing::open_source(GetParam(), file_);
        EXPECT_NE(source_, nullptr);
        InspectContext context = build_inspect_context(*source_, limits);
        collect_font_report(context, fonts);
        return fonts;
    }
    // Declared before the source opened from it, so at teardown the source is destroyed first.
    std::string file_;
    std::unique_ptr<InspectSource> source_;
};

// Pages 10.. with the given /Font dictionaries (inline, or a reference).
Objects pages(const std::vector<std::string>& fonts, Objects more) {
    std::string kids;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const auto n = static_cast<std::uint32_t>(10 + i);
        kids += fmt::format("{} 0 R ", n);
        more[n] =
            fmt::format("<< /Type /Page /Parent 2 0 R /Resources << /Font {} >> >>", fonts[i]);
    }
    more[1] = "<< /Type /Catalog /Pages 2 0 R >>";
    more[2] = fmt::format("<< /Type /Pages /Kids [{}] >>", kids);
    return more;
}

// The second file has two pages, one with an empty /Font dictionary and one whose /Font is the
// number 7. Neither may produce an entry or stop the report.
TEST_P(FontReportTest, NoPagesOrNoFonts) {
    EXPECT_TRUE(report(pages({}, {})).empty());
    EXPECT_TRUE(report(pages({"<< >>", "7"}, {})).empty());
}

TEST_P(FontReportTest, Table) {
    // Each font covers one path through the reading. Font 100 is on both pages and must appear
    // once. The /Flags of 106 are 262144 + 64 + 2 + 1, in PDF terms bold, italic, serif and fixed
    // pitch, hence Courier-BoldOblique below. The -1 of 107 and the real number 2.0 of 108 give
    // the same face as 109, which has no descriptor at all.
    const Objects objects = pages(
        {"<< /F1 100 0 R /F2 101 0 R /F3 102 0 R /F4 103 0 R /F5 104 0 R >>",
         "<< /F1 105 0 R /F2 106 0 R /F3 107 0 R /F4 108 0 R /F5 109 0 R /F6 110 0 R "
         "/F7 111 0 R /F8 100 0 R >>"},
        {
            {100, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+Arial /Encoding 200 0 R >>"},
            {101,
             "<< /Type /Font /Subtype /TrueType /BaseFont /Arial /Encoding /WinAnsiEncoding "
             "/FontDescriptor << /Flags 32 /FontFile2 201 0 R >> >>"},
            {102,
             "<< /Type /Font /Subtype /Type0 /BaseFont /MSGothic /Encoding 202 0 R "
             "/DescendantFonts [<< /Subtype /CIDFontType2 /CIDSystemInfo "
             "<< /Registry (Adobe) /Ordering (Japan1) /Supplement 4 >> >>] >>"},
            {103,
             "<< /Type /Font /Subtype /Type0 /BaseFont /GHIJKL+Meiryo /DescendantFonts 203 0 R >>"},
            {104, "<< /Type /Font /Subtype /Type3 >>"},
            {105, "<< /Type /Font /Subtype /Type1 /BaseFont /MyMonoFace >>"},
            {106,
             "<< /Type /Font /Subtype /Type1 /BaseFont /Unknown1 "
             "/FontDescriptor << /Flags 262211 >> >>"},
            {107,
             "<< /Type /Font /Subtype /Type1 /BaseFont /Unknown2 /FontDescriptor << /Flags -1 >> "
             ">>"},
            {108,
             "<< /Type /Font /Subtype /Type1 /BaseFont /Unknown3 /FontDescriptor << /Flags 2.0 >> "
             ">>"},
            {109, "<< /Type /Font /Subtype /Type1 /BaseFont /ABCDEF+ >>"},
            {110, "<< /Type /Font /Subtype /Type1 /BaseFont /abcdef+Arial >>"},
            {111, "<< /Type /Font /Subtype /Type1 /BaseFont (Helvetica) >>"},
            {200, "<< /Differences [1 /a] >>"},
            {201, "<< /Length 0 >>\nstream\n\nendstream"},
            {202, "<< /Type /CMap /Length 0 >>\nstream\n\nendstream"},
            {203, "[<< /Subtype /CIDFontType2 /FontDescriptor << /FontFile2 201 0 R >> >>]"},
        });
    const auto entry = [](std::string name, std::string subtype,
                          std::optional<std::string> encoding,
                          std::optional<std::string> substitute,
                          std::optional<std::string> explanation, bool embedded, bool subset) {
        return FontReportEntry{std::move(name),
                               std::move(subtype),
                               std::move(encoding),
                               std::move(substitute),
                               std::move(explanation),
                               embedded,
                               subset};
    };
    // Sorted by the bytes of the name, so `(` comes before capitals, `MSGothic` before `Meiryo`,
    // and lower case last. Equal names keep reading order: the Type3 font from page one precedes
    // the unnamed Type1 from page two, and the two Arials follow objects 100 and 101. They stay
    // separate because subtype and embedding differ.
    const std::vector<FontReportEntry> expected = {
        entry("(unnamed)", "Type3", {}, {}, {}, true, false),
        entry("(unnamed)", "Type1", {}, "Helvetica", kReason6, false, false),
        entry("ABCDEF+", "Type1", {}, "Helvetica", kReason6, false, false),
        entry("Arial", "Type1", "Custom", "Helvetica", kReason1, false, true),
        entry("Arial", "TrueType", "WinAnsiEncoding", {}, {}, true, false),
        entry("MSGothic", "Type0", "Embedded CMap", {}, kReason5, false, false),
        entry("Meiryo", "Type0", {}, {}, {}, true, true),
        entry("MyMonoFace", "Type1", {}, "Courier", kReason2, false, false),
        entry("Unknown1", "Type1", {}, "Courier-BoldOblique", kReason6, false, false),
        entry("Unknown2", "Type1", {}, "Helvetica", kReason6, false, false),
        entry("Unknown3", "Type1", {}, "Helvetica", kReason6, false, false),
        entry("abcdef+Arial", "Type1", {}, "Helvetica", kReason1, false, false),
    };
    EXPECT_EQ(report(objects), expected);
}

TEST_P(FontReportTest, OneEntryForAFontOnManyPages) {
    // Font objects 100 and 101 are distinct but read the same, so two steps are needed to reach
    // one entry: repeats of an object across the 40 pages are dropped by identity, and the second
    // object by its equal name, subtype and embedding.
    std::vector<std::string> fonts(40, "<< /F1 100 0 R /F2 101 0 R >>");
    const std::vector<FontReportEntry> listed =
        report(pages(fonts, {{100, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
                             {101, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"}}));
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0].substitute, "Helvetica");
    EXPECT_EQ(listed[0].explanation, kReason1);
}

TEST_P(FontReportTest, EntriesAlreadyListedCountTowardsTheCapButAreNotMatched) {
    // Read in the order C, A, B; an entry the summary already holds is
    // neither a duplicate of a new one nor moved behind it by the sort.
    const Objects objects =
        pages({"<< /F1 100 0 R /F2 101 0 R /F3 102 0 R >>"},
              {{100, "<< /Type /Font /Subtype /Type1 /BaseFont /C >>"},
               {101, "<< /Type /Font /Subtype /Type1 /BaseFont /A >>"},
               {102, "<< /Type /Font /Subtype /Type1 /BaseFont /B >>"}});
    using Listed = std::vector<std::pair<std::string, std::string>>;
    // With cap 2 and an empty list, C and A fill it before B is reached, so the result is A, C and
    // not the first two names of the alphabet. With Z already there, one place is left and C takes
    // it. With cap 1 the list is full from the start. With cap 9 the earlier B stays ahead of the
    // new one.
    const struct {
        std::size_t cap;
        Listed already;
        Listed expected;
    } cases[] = {
        {2, {}, {{"A", "Type1"}, {"C", "Type1"}}},
        {2, {{"Z", "Earlier"}}, {{"C", "Type1"}, {"Z", "Earlier"}}},
        {1, {{"Z", "Earlier"}}, {{"Z", "Earlier"}}},
        {9,
         {{"B", "Earlier"}},
         {{"A", "Type1"}, {"B", "Earlier"}, {"B", "Type1"}, {"C", "Type1"}}},
    };
    for (const auto& c : cases) {
        std::vector<FontReportEntry> already;
        for (const auto& [name, subtype] : c.already) {
            FontReportEntry entry;
            entry.name = name;
            entry.subtype = subtype;
            already.push_back(std::move(entry));
        }
        InspectLimits limits;
        limits.list_cap = c.cap;
        Listed listed;
        // The report comes back by value and lives until the loop ends, so the references into it
        // stay valid.
        for (const FontReportEntry& font : report(objects, std::move(already), limits))
            listed.emplace_back(font.name, font.subtype);
        EXPECT_EQ(listed, c.expected) << "cap " << c.cap;
    }
}

// Runs each TEST_P above once per source kind; the plain TEST below loops over the kinds itself.
INSTANTIATE_TEST_SUITE_P(BothSources, FontReportTest,
                         ::testing::Values(SourceKind::Layer, SourceKind::Reader),
                         testing::source_name);

TEST(FontReportHostile, AHugeFontDictionarySharedByEveryPage) {
    // 100,000 entries shared by 100,000 pages: the walk budget ends the report.
    constexpr std::uint32_t kCount = 100'000;
    std::string font_dict = "<< ";
    for (std::uint32_t i = 0; i < kCount; ++i) font_dict += fmt::format("/F{} 5 0 R ", i);
    font_dict += ">>";
    std::string kids;
    cos::testing::PdfBuilder pdf;
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    pdf.object(3, "<< /Font 4 0 R >>");
    pdf.object(4, font_dict);
    pdf.object(5, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    // The pages take numbers 10 to 100,009, which is why /Size is 10 + kCount, one more than the
    // highest. The page tree, object 2, is written after this loop because its /Kids list is
    // complete only then.
    for (std::uint32_t i = 0; i < kCount; ++i) {
        kids += fmt::format("{} 0 R ", 10 + i);
        pdf.object(10 + i, "<< /Type /Page /Parent 2 0 R /Resources 3 0 R >>");
    }
    pdf.object(2, fmt::format("<< /Type /Pages /Kids [{}] >>", kids));
    // Comes last, once the builder holds every object the table has to list.
    pdf.startxref(pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", 10 + kCount)));

    for (SourceKind kind : {SourceKind::Layer, SourceKind::Reader}) {
        auto source = testing::open_source(kind, pdf.str());
        ASSERT_NE(source, nullptr);
        InspectContext context = build_inspect_context(*source);
        // Makes sure that both sources see the whole page list; with fewer pages the time limit
        // below would prove little.
        ASSERT_EQ(context.page_ids.size(), kCount);
        std::vector<FontReportEntry> fonts;
        // The clock starts after the context is built, so opening the file and finding its pages
        // are not counted.
        const auto start = std::chrono::steady_clock::now();
        collect_font_report(context, fonts);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(20));
        // Every name in the dictionary leads to object 5, so one entry is right however many of
        // them were examined.
        ASSERT_EQ(fonts.size(), 1u);
        EXPECT_EQ(fonts[0].name, "Helvetica");
    }
}

}  // namespace
}  // namespace ts::inspect
