#include "edit/text_runs.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>

#include "content/content_parser.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// F1 standard Helvetica; F2 a simple font whose ToUnicode maps code 1 to
// Hebrew alef and leaves code 2 unmapped; F3 a Type3 font of our own
// Hebrew fallback family.
const cos::Document& fonts_document() {
    static const cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 5 0 R "
        "/F2 6 0 R /F3 8 0 R >> >> /Contents 4 0 R >>",
        stream_body("", "BT ET"),
        "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /Plain /FirstChar 1 /LastChar 2 "
        "/Widths [400 600] /ToUnicode 7 0 R >>",
        stream_body("",
                    "1 begincodespacerange <00> <FF> endcodespacerange\n"
                    "2 beginbfchar <01> <05D0> <03> <05D1> endbfchar"),
        "<< /Type /Font /Subtype /Type3 /Name /TSHebrew /BaseFont /TSHebrewFallback "
        "/FontMatrix [0.001 0 0 0.001 0 0] /FontBBox [0 0 1000 1000] /FirstChar 1 /LastChar 1 "
        "/Widths [500] /CharProcs << >> /Encoding << /Differences [1 /a] >> >>",
    }));
    return document;
}

cos::Dictionary page_fonts() {
    const cos::PageEntry page = cos::collect_pages(fonts_document()).at(0);
    const auto resources =
        cos::resolve_dict(fonts_document(), *cos::dict_get(page.dict, "Resources"));
    return *cos::resolve_dict(fonts_document(), *cos::dict_get(*resources, "Font"));
}

content::ParsedContent parsed(std::string_view text) {
    const std::vector<std::uint8_t> bytes(text.begin(), text.end());
    const std::size_t end = bytes.size();
    return content::parse_content(bytes, std::span<const std::size_t>(&end, 1));
}

struct Reading {
    std::vector<ContentTextRun> runs;
    TextInterpreterState state;
    std::vector<XObjectCall> calls;
};

Reading read_runs(std::string_view content, const cos::Dictionary* properties = nullptr) {
    Reading reading;
    FontCache cache;
    const cos::Dictionary fonts = page_fonts();
    const content::ParsedContent ops = parsed(content);
    reading.runs = interpret_text_runs(fonts_document(), ops.operations, fonts, cache,
                                       reading.state, &reading.calls, properties);
    return reading;
}

// Helvetica: A and B are 667 wide, the space 278.
TEST(InterpretTextRuns, TjGapsMakeSpacesAndWordsAsTheirSizeSays) {
    struct Case {
        const char* array;
        const char* text;
        std::size_t words;
    };
    const Case cases[] = {
        {"[(A) -600 (B)]", "A B", 2},       // 6 units: a space and a new word
        {"[(A) -150 (B)]", "AB", 1},        // 1.5 units is kerning
        {"[(A) 300 (B)]", "AB", 2},         // pulled back 3 units: a new word, no space
        {"[-2000 (A)]", " A", 1},           // a leading gap starts the text with a space
        {"[(A) -600 -600 (B)]", "A B", 2},  // one space for adjacent numbers
        {"[(A ) -600 (B)]", "A B", 2},      // no second space after a shown one
    };
    for (const Case& c : cases) {
        const Reading reading = read_runs(fmt::format("BT /F1 10 Tf {} TJ ET", c.array));
        ASSERT_EQ(reading.runs.size(), 1u) << c.array;
        EXPECT_EQ(reading.runs[0].text, c.text) << c.array;
        EXPECT_EQ(reading.runs[0].word_boxes.size(), c.words) << c.array;
    }
}

TEST(InterpretTextRuns, TypicalTjGapIsTakenAsLetterSpacing) {
    // Every letter is pushed 3 units apart; only the wider 9-unit gap is a space.
    const Reading reading =
        read_runs("BT /F1 10 Tf [(A) -300 (B) -300 (A) -300 (B) -900 (A) -300 (B)] TJ ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].text, "ABAB AB");
}

TEST(InterpretTextRuns, ShowsBeforeAFontAndNumberOnlyArraysMakeNoRun) {
    Reading reading = read_runs("BT (A) Tj /F1 10 Tf (B) Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].text, "B");
    EXPECT_DOUBLE_EQ(reading.runs[0].start.x, 0);  // the first Tj did not move

    reading = read_runs("BT /F1 10 Tf [-1000] TJ () Tj (A) Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_DOUBLE_EQ(reading.runs[0].start.x, 10);
    EXPECT_EQ(reading.runs[0].op_index, 4u);
}

TEST(InterpretTextRuns, PlacesRunsThroughTheCtmTextMatrixAndRise) {
    const Reading reading =
        read_runs("2 0 0 2 100 200 cm BT /F1 10 Tf 1 0 0 1 5 7 Tm 5 Ts (AB) Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    const ContentTextRun& run = reading.runs[0];
    EXPECT_DOUBLE_EQ(run.start.x, 110);
    EXPECT_DOUBLE_EQ(run.start.y, 224);
    EXPECT_NEAR(run.end.x, 110 + 2 * 13.34, 1e-9);
    EXPECT_NEAR(run.advance, 13.34, 1e-9);
    EXPECT_DOUBLE_EQ(run.font_size, 20);
    // Ascent 0.718 and descent -0.207 of Helvetica, or the defaults.
    EXPECT_LT(run.bbox_min.y, 224);
    EXPECT_GT(run.bbox_max.y, 224);
    EXPECT_NEAR(run.bbox_max.x, 110 + 2 * 13.34, 1e-9);
    EXPECT_EQ(*run.base_font, "Helvetica");
    EXPECT_EQ(*run.font_name, "F1");
    EXPECT_EQ(run.text_object, 1u);
    EXPECT_EQ(run.text_object_ordinal, 1u);
}

TEST(InterpretTextRuns, RotatedTextHasLineCoordinatesAlongItsBaseline) {
    const Reading reading = read_runs("BT /F1 10 Tf 0 1 -1 0 300 100 Tm (AB) Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    const ContentTextRun& run = reading.runs[0];
    EXPECT_NEAR(run.end.x, 300, 1e-9);
    EXPECT_NEAR(run.end.y, 113.34, 1e-9);
    EXPECT_NEAR(run.line_min.x, 100, 1e-9);  // along = y
    EXPECT_NEAR(run.line_max.x, 113.34, 1e-9);
}

TEST(InterpretTextRuns, SpacingScalingAndLineOperatorsFollowTheirOperands) {
    // (A B) at 10 with Tc 1, Tw 2, Tz 50: (6.67+1 + 2.78+1+2 + 6.67+1) * 0.5.
    Reading reading = read_runs("BT /F1 10 Tf 1 Tc 2 Tw 50 Tz (A B) Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_NEAR(reading.runs[0].advance, 21.12 * 0.5, 1e-9);

    reading =
        read_runs("BT /F1 10 Tf 50 Tz Tz 1.5 Tr /F1 Tf 12 TL T* (A) Tj 3 Tr 0 -5 TD (B) ' ET");
    ASSERT_EQ(reading.runs.size(), 2u);
    EXPECT_EQ(reading.runs[0].state.horizontal_scale, 1);
    EXPECT_EQ(reading.runs[0].state.render_mode, -1);
    EXPECT_EQ(reading.runs[0].state.font_size, 10);
    EXPECT_DOUBLE_EQ(reading.runs[0].start.y, -12);
    EXPECT_EQ(reading.runs[1].state.render_mode, 3);
    EXPECT_EQ(reading.runs[1].state.leading, 5);
    EXPECT_DOUBLE_EQ(reading.runs[1].start.y, -12 - 5 - 5);

    reading = read_runs("BT /F1 10 Tf 4 1 (A B) \" ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].state.word_spacing, 4);
    EXPECT_EQ(reading.runs[0].state.char_spacing, 1);
}

TEST(InterpretTextRuns, ReadsTextThroughToUnicodeAndMissingFontsAsHelvetica) {
    Reading reading = read_runs("BT /F2 10 Tf <0102> Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].text, "\xD7\x90");
    EXPECT_FALSE(reading.runs[0].fully_mapped);
    EXPECT_EQ(reading.runs[0].glyph_count, 2u);
    EXPECT_NEAR(reading.runs[0].advance, 10, 1e-9);

    reading = read_runs("BT /Missing 10 Tf (AB) Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].text, "AB");
    EXPECT_EQ(*reading.runs[0].base_font, "Helvetica");
    EXPECT_GT(reading.runs[0].advance, 0);
    EXPECT_EQ(reading.runs[0].fallback_marker, nullptr);

    reading = read_runs("BT /F3 10 Tf <01> Tj ET");
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_NE(reading.runs[0].fallback_marker, nullptr);
}

TEST(InterpretTextRuns, SaveAndRestoreKeepColourFontAndMatrix) {
    const Reading reading = read_runs(
        "1 0 0 rg q 0 0 1 rg 2 0 0 2 0 0 cm BT /F1 10 Tf (A) Tj ET Q BT /F1 10 Tf (B) Tj ET "
        "/P1 cs 0.5 scn 0.25 sc BT (C) Tj ET Q Q");
    ASSERT_EQ(reading.runs.size(), 3u);
    ASSERT_TRUE(reading.runs[0].state.fill_colour_ops);
    EXPECT_EQ(reading.runs[0].state.fill_colour_ops->at(0).op, "rg");
    EXPECT_EQ(reading.runs[0].state.ctm.a, 2);
    EXPECT_EQ(reading.runs[1].state.ctm.a, 1);
    EXPECT_EQ(*reading.runs[1].state.fill_colour_ops->at(0).operands[0].as_number(), 1);
    // sc and scn keep the colour space and replace the earlier components.
    const auto& ops = *reading.runs[2].state.fill_colour_ops;
    ASSERT_EQ(ops.size(), 2u);
    EXPECT_EQ(ops[0].op, "cs");
    EXPECT_EQ(ops[1].op, "sc");
    EXPECT_TRUE(reading.state.saved.empty());
}

TEST(InterpretTextRuns, DeepSavesPastTheLimitAreIgnoredWithTheirRestores) {
    std::string content = "1 0 0 rg ";
    for (int i = 0; i < 5000; ++i) content += "q ";
    content += "0 0 1 rg ";
    for (int i = 0; i < 904; ++i) content += "Q ";
    content += "BT /F1 10 Tf (A) Tj ET ";  // still inside the 4,096 kept levels
    for (int i = 0; i < 4096; ++i) content += "Q ";
    content += "BT /F1 10 Tf (B) Tj ET";
    const Reading reading = read_runs(content);
    ASSERT_EQ(reading.runs.size(), 2u);
    EXPECT_EQ(*reading.runs[0].state.fill_colour_ops->at(0).operands[2].as_number(), 1);
    EXPECT_EQ(*reading.runs[1].state.fill_colour_ops->at(0).operands[0].as_number(), 1);
    EXPECT_TRUE(reading.state.saved.empty());
    EXPECT_EQ(reading.state.ignored_saves, 0u);
}

TEST(InterpretTextRuns, ALongColourUnderManySavesIsShared) {
    // Copying the colour into every saved level would need tens of gigabytes.
    std::string content = "/P cs ";
    for (int i = 0; i < 100'000; ++i) content += "1 ";
    content += "scn ";
    for (int i = 0; i < 100'000; ++i) content += "q BT /F1 1 Tf (A) Tj ET ";
    const auto started = std::chrono::steady_clock::now();
    const Reading reading = read_runs(content);
    EXPECT_EQ(reading.runs.size(), 100'000u);
    EXPECT_EQ(reading.state.saved.size(), kMaxSavedStates);
    EXPECT_EQ(reading.runs.front().state.fill_colour_ops,
              reading.runs.back().state.fill_colour_ops);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(60));
}

TEST(InterpretTextRuns, ActualTextSpansMergeTheirRuns) {
    const cos::Dictionary properties;
    const std::string_view content =
        "BT /F1 10 Tf /Span << /ActualText (fi) >> BDC (f) Tj (i) Tj EMC ET";
    Reading reading = read_runs(content, &properties);
    ASSERT_EQ(reading.runs.size(), 1u);
    const ContentTextRun& run = reading.runs[0];
    EXPECT_EQ(run.text, "fi");
    EXPECT_EQ(run.op_index, 3u);
    EXPECT_EQ(run.merged_ops, (std::vector<std::size_t>{4, 2, 5}));
    EXPECT_EQ(run.word_boxes.size(), 2u);
    EXPECT_EQ(run.glyph_count, 2u);
    EXPECT_TRUE(run.has_actual_text);
    EXPECT_FALSE(run.rtl_actual_text);
    EXPECT_NEAR(run.bbox_max.x, 2.78 + 2.22, 1e-9);  // f 278, i 222

    reading = read_runs(content);  // no Properties: ordinary runs
    ASSERT_EQ(reading.runs.size(), 2u);
    EXPECT_EQ(reading.runs[0].text, "f");

    reading = read_runs("BT /F1 10 Tf /Span << /ActualText (x) >> BDC EMC (a) Tj ET", &properties);
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].text, "a");
    EXPECT_FALSE(reading.runs[0].has_actual_text);

    // UTF-16 Hebrew text marks the run right-to-left.
    reading = read_runs("BT /F1 10 Tf /Span << /ActualText <FEFF05D005D1> >> BDC (ab) Tj EMC ET",
                        &properties);
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].text, "\xD7\x90\xD7\x91");
    EXPECT_TRUE(reading.runs[0].rtl_actual_text);
}

// The runs as shown, handed out beside the merged ones, are exactly the
// runs of the same reading without property lists: nested, named and
// inline spans, single-glyph sequences (their gaps), text before and after.
TEST(InterpretTextRuns, ShownRunsAreTheRunsOfAReadingWithoutProperties) {
    cos::Dictionary named;
    cos::dict_set(named, "ActualText", cos::Object::string("named"));
    cos::Dictionary properties;
    cos::dict_set(properties, "MC0", cos::Object(named));
    const std::string_view contents[] = {
        "BT /F1 10 Tf /Span << /ActualText (fi) >> BDC (f) Tj (i) Tj EMC (after) Tj ET",
        "BT /F1 10 Tf /Span /MC0 BDC (a) Tj /Span << /ActualText (in) >> BDC (b) Tj (c) Tj EMC "
        "3 Tr (d) Tj EMC ET",
        "BT /F1 10 Tf /P BDC (A) Tj 20 0 Td (B) Tj 20 0 Td (C) Tj EMC /Span /MC0 BDC (D) Tj EMC "
        "ET",
        "BT /F1 10 Tf /Span /Missing BDC (x) Tj EMC /Span << /ActualText (y) >> BDC EMC ET",
    };
    for (const std::string_view content : contents) {
        Reading merged;
        FontCache cache;
        const cos::Dictionary fonts = page_fonts();
        const content::ParsedContent ops = parsed(content);
        std::vector<ContentTextRun> shown;
        merged.runs = interpret_text_runs(fonts_document(), ops.operations, fonts, cache,
                                          merged.state, nullptr, &properties, &shown);
        const Reading plain = read_runs(content);
        ASSERT_EQ(shown.size(), plain.runs.size()) << content;
        // Every content but the last has a span that takes its text.
        const bool takes_text = std::ranges::any_of(
            merged.runs, [](const ContentTextRun& run) { return run.has_actual_text; });
        EXPECT_EQ(takes_text, content != contents[3]) << content;
        for (std::size_t i = 0; i < shown.size(); ++i) {
            const ContentTextRun& a = shown[i];
            const ContentTextRun& b = plain.runs[i];
            EXPECT_EQ(a.op_index, b.op_index) << content;
            EXPECT_EQ(a.text, b.text) << content;
            EXPECT_EQ(a.merged_ops, b.merged_ops) << content;
            EXPECT_EQ(a.glyph_count, b.glyph_count) << content;
            EXPECT_EQ(a.advance, b.advance) << content;
            EXPECT_EQ(a.preceding_gap, b.preceding_gap) << content;
            EXPECT_EQ(a.block, b.block) << content;
            EXPECT_EQ(a.bbox_min, b.bbox_min) << content;
            EXPECT_EQ(a.bbox_max, b.bbox_max) << content;
            EXPECT_EQ(a.start, b.start) << content;
            EXPECT_EQ(a.end, b.end) << content;
            EXPECT_EQ(a.state.render_mode, b.state.render_mode) << content;
            EXPECT_EQ(a.state.font_size, b.state.font_size) << content;
            EXPECT_EQ(a.state.horizontal_scale, b.state.horizontal_scale) << content;
            EXPECT_EQ(a.has_actual_text, b.has_actual_text) << content;
            EXPECT_FALSE(a.has_actual_text) << content;
        }
    }
}

TEST(InterpretTextRuns, ActualTextOfManySpansStaysWithinItsBudget) {
    const std::string text(100 * 1024, 'x');
    cos::Dictionary shared;
    cos::dict_set(shared, "ActualText", cos::Object::string(text));
    cos::Dictionary properties;
    cos::dict_set(properties, "MC0", cos::Object(shared));
    std::string content = "BT /F1 10 Tf ";
    for (int i = 0; i < 1000; ++i) content += "/Span /MC0 BDC (a) Tj EMC ";
    content += "ET";
    const Reading reading = read_runs(content, &properties);
    ASSERT_EQ(reading.runs.size(), 1000u);
    std::size_t merged = 0;
    for (const ContentTextRun& run : reading.runs) merged += run.has_actual_text ? 1 : 0;
    EXPECT_EQ(merged, kActualTextBudget / text.size());
    EXPECT_EQ(reading.runs.back().text, "a");
}

TEST(InterpretTextRuns, StructureBlocksAndTheirNestingLimit) {
    Reading reading = read_runs(
        "/P BMC /Span BMC BT /F1 10 Tf (a) Tj ET EMC EMC /Figure BMC BT /F1 10 Tf (b) Tj ET EMC");
    ASSERT_EQ(reading.runs.size(), 2u);
    EXPECT_EQ(reading.runs[0].block, std::optional<std::size_t>(0));
    EXPECT_EQ(reading.runs[1].block, std::nullopt);

    std::string content;
    for (int i = 0; i < 256; ++i) content += "/Span BMC ";
    content += "/P BMC BT /F1 10 Tf (a) Tj ET";
    reading = read_runs(content);
    ASSERT_EQ(reading.runs.size(), 1u);
    EXPECT_EQ(reading.runs[0].block, std::nullopt);
    EXPECT_EQ(reading.state.blocks.size(), kMaxOpenBlocks);
}

TEST(InterpretTextRuns, RecordsXObjectCallsWithTheirState) {
    const Reading reading = read_runs("q 2 0 0 2 0 0 cm /Fm1 Do Q 1 Do /Fm2 Do");
    ASSERT_EQ(reading.calls.size(), 2u);
    EXPECT_EQ(reading.calls[0].name, "Fm1");
    EXPECT_EQ(reading.calls[0].op_index, 2u);
    EXPECT_EQ(reading.calls[0].state.ctm.a, 2);
    EXPECT_EQ(reading.calls[1].name, "Fm2");
}

TEST(InterpretTextRuns, SingleGlyphSequencesCarryTheirTypicalGap) {
    const auto gaps_of = [](int glyphs) {
        std::string content = "BT /F1 10 Tf ";
        // A is 6.67 wide; starts 7.67 apart give a 1-unit gap, the third pair 2.
        const double starts[] = {0, 7.67, 15.34, 24.01};
        for (int i = 0; i < glyphs; ++i)
            content += fmt::format("1 0 0 1 {} 0 Tm (A) Tj ", starts[i]);
        std::vector<double> gaps;
        for (const ContentTextRun& run : read_runs(content + "ET").runs)
            gaps.push_back(run.preceding_gap);
        return gaps;
    };
    const std::vector<double> four = gaps_of(4);
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0], 0);
    for (int i = 1; i < 4; ++i) EXPECT_NEAR(four[i], 1, 1e-9);
    EXPECT_EQ(gaps_of(3), (std::vector<double>{0, 0, 0}));
}

TEST(TypicalGap, TakesTheLowerThirdWithinTheLimit) {
    struct Case {
        std::vector<double> values;
        double limit, expected;
    };
    const Case cases[] = {
        {{5, 1, 3}, 10, 3},          {{5, 1, 3}, 2, 0},
        {{-1, -2, -3}, 10, 0},       {{1, 2}, 10, 0},
        {{NAN, 1, 2}, 10, 2},        {{INFINITY, INFINITY, INFINITY}, 10, 0},
        {{4, 4, 4, 4, 4, 1}, 10, 4},
    };
    for (Case c : cases) EXPECT_EQ(typical_gap(c.values, c.limit), c.expected);
}

TEST(FormatNumber4, WritesFourDecimalsAtMost) {
    const std::pair<double, const char*> cases[] = {
        {12, "12"},           {12.5, "12.5"},
        {0.333333, "0.3333"}, {-0.00001, "-0"},
        {0.00001, "0"},       {1.23456, "1.2346"},
        {-0.0, "-0"},         {1e20, "100000000000000000000"},
        {-7.25, "-7.25"},     {NAN, "0"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_number4(value), text) << value;
}

TEST(PageEntryAt, NamesTheMissingPageOneBased) {
    ASSERT_TRUE(page_entry_at(fonts_document(), 0).has_value());
    const auto missing = page_entry_at(fonts_document(), 1);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "page 2 does not exist");
}

TEST(TextStyleOf, TakesTheFontOnlyWhenOneIsSet) {
    TextGraphicsState state;
    state.font_size = 9;
    state.rise = 2;
    EXPECT_EQ(text_style_of(state).font_name, std::nullopt);
    EXPECT_EQ(text_style_of(state).font_size, 0);
    state.font_name = std::make_shared<const std::string>("F\xFF");
    const TextStyle style = text_style_of(state);
    EXPECT_EQ(style.font_name, "F\xEF\xBF\xBD");
    EXPECT_EQ(style.font_size, 9);
    EXPECT_EQ(style.rise, 2);
}

}  // namespace
}  // namespace ts::edit
