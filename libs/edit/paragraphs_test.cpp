/*
 * Builds small PDFs in memory, reads page 0 back as paragraphs and checks how drawn runs are
 * grouped, which state each paragraph records and in what order its text returns. Content streams
 * become a one-page document through paragraph_page_with, and texts_of reduces the result to plain
 * strings for the table cases. Bodies are numbered from 1 in list order, so references such as 5 0
 * R hold only while that order is kept. The final test skips documents and hands parsed operations
 * straight to fill_rgb.
 */
#include "edit/paragraphs.hpp"

#include <gtest/gtest.h>

#include "content/content_parser.hpp"
#include "edit/testing/edit_fixtures.hpp"

namespace ts::edit {
namespace {

using testing::open_pdf;
using testing::pdf_of;
using testing::stream_body;

// F1 has no /Widths, so the gaps in the cases below rest on the standard Helvetica metrics. F2
// takes its ToUnicode map from object 4, which must stay the fourth body in paragraph_page_with;
// that map turns code 1 into alef and code 2 into bet.
constexpr std::string_view kFonts =
    "/Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> "
    "/F4 << /Type /Font /Subtype /Type1 /BaseFont /Times-Bold >> "
    "/F2 << /Type /Font /Subtype /Type1 /BaseFont /Plain /FirstChar 1 /LastChar 2 "
    "/Widths [500 500] /ToUnicode 4 0 R >> >>";

// A one-page document drawing the given content streams (objects 5, 6, ...).
cos::Document paragraph_page_with(const std::vector<std::string>& streams) {
    // Four bodies come before the streams, so stream i is object 5 + i: two streams give "5 0 R 6
    // 0 R ".
    std::string refs;
    for (std::size_t i = 0; i < streams.size(); ++i) refs += fmt::format("{} 0 R ", 5 + i);
    std::vector<std::string> bodies{
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Resources << {} >> "
                    "/Contents [{}] >>",
                    kFonts, refs),
        stream_body("",
                    "1 begincodespacerange <00> <FF> endcodespacerange\n"
                    "2 beginbfchar <01> <05D0> <02> <05D1> endbfchar"),
    };
    // Appending in the order of the input keeps the object numbers equal to those already written
    // into refs.
    for (const std::string& s : streams) bodies.push_back(stream_body("", s));
    return open_pdf(pdf_of(bodies));
}

// A failed read is reported through EXPECT, since ASSERT cannot be used in a function that returns
// a value. The list is then empty, and a case that expects no text still fails.
std::vector<std::string> texts_of(const std::vector<std::string>& streams) {
    const cos::Document document = paragraph_page_with(streams);
    EditResult<std::vector<Paragraph>> paragraphs = read_paragraphs(document, 0);
    EXPECT_TRUE(paragraphs.has_value());
    std::vector<std::string> texts;
    if (paragraphs) {
        for (const Paragraph& p : *paragraphs) texts.push_back(p.text);
    }
    return texts;
}

using Texts = std::vector<std::string>;

// Helvetica at size 10: "AB" is 13.34 wide.
TEST(ReadParagraphs, GroupsRunsOnOneLineByGapAndTextObject) {
    struct Case {
        const char* content;
        Texts expected;
    };
    // Td counts from the start of the previous line, not from the end of the shown text, so the
    // gap is the offset less 13.34. An offset of 15.84 leaves 2.5 units, a quarter of size 10, and
    // yields a space; 14.84 leaves 1.5 and yields none. Across two text objects 133.34 starts 20
    // units after the end at 113.34 and splits, while 118.34 starts 5 after it and joins. The /P
    // and /LI pair has the joining gap of the first row, yet its marked content keeps it apart.
    const Case cases[] = {
        {"BT /F1 10 Tf 100 100 Td (AB) Tj 15.84 0 Td (AB) Tj ET", {"AB AB"}},   // 0.25 em apart
        {"BT /F1 10 Tf 100 100 Td (AB) Tj 14.84 0 Td (AB) Tj ET", {"ABAB"}},    // 0.15 em
        {"BT /F1 10 Tf 100 100 Td (AB) Tj 0 -12 Td (AB) Tj ET", {"AB", "AB"}},  // next line
        {"BT /F1 10 Tf 100 100 Td (AB) Tj 33.34 0 Td (AB) Tj ET", {"AB AB"}},   // 2 em, one object
        {"BT /F1 10 Tf 100 100 Td (AB) Tj ET BT /F1 10 Tf 133.34 100 Td (AB) Tj ET", {"AB", "AB"}},
        {"BT /F1 10 Tf 100 100 Td (AB) Tj ET BT /F1 10 Tf 118.34 100 Td (AB) Tj ET", {"AB AB"}},
        {"/P BMC BT /F1 10 Tf 100 100 Td (AB) Tj ET EMC /LI BMC BT /F1 10 Tf 115.84 100 Td (AB) Tj "
         "ET "
         "EMC",
         {"AB", "AB"}},
        // Invisible text continues only within 0.6 em.
        {"BT 3 Tr /F1 10 Tf 100 100 Td (AB) Tj 18.34 0 Td (AB) Tj ET", {"AB AB"}},
        {"BT 3 Tr /F1 10 Tf 100 100 Td (AB) Tj 20.34 0 Td (AB) Tj ET", {"AB", "AB"}},
        // A different font or colour breaks the line; a blank run in another
        // font does not, and a blank paragraph is dropped.
        {"BT /F1 10 Tf 100 100 Td (AB) Tj /F4 10 Tf 13.34 0 Td (AB) Tj ET", {"AB", "AB"}},
        {"BT /F1 10 Tf 100 100 Td (AB) Tj 1 0 0 rg 13.34 0 Td (AB) Tj ET", {"AB", "AB"}},
        {"BT /F1 10 Tf 100 100 Td (AB) Tj /F4 10 Tf 13.34 0 Td ( ) Tj /F1 10 Tf 5 0 Td (C) Tj ET",
         {"AB C"}},
        {"BT /F1 10 Tf 100 100 Td (   ) Tj ET", {}},
    };
    // The content is streamed into the message so that a failure names its row.
    for (const Case& c : cases) EXPECT_EQ(texts_of({c.content}), c.expected) << c.content;
}

// The text object stays open across the stream boundary and the second AB starts exactly where the
// first ends, so nothing but the boundary can separate them.
TEST(ReadParagraphs, KeepsContentStreamsApart) {
    EXPECT_EQ(texts_of({"BT /F1 10 Tf 100 100 Td (AB) Tj", "(AB) Tj ET"}), (Texts{"AB", "AB"}));
    // The first stream holds just q, so the single paragraph must report index 1, counted from
    // zero over the streams.
    const cos::Document document = paragraph_page_with({"q", "BT /F1 10 Tf 1 0 0 1 100 100 Tm (AB) Tj ET Q"});
    auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs.has_value());
    ASSERT_EQ(paragraphs->size(), 1u);
    EXPECT_EQ(paragraphs->at(0).part, 1u);
}

TEST(ReadParagraphs, RecordsTheFirstRunsStateAndGeometry) {
    // The text origin passes through both matrices: x is 2 * 50 + 10 = 110 and y is 2 * 60 + 20 =
    // 140. The same scale turns font size 10 into 20.
    const cos::Document document =
        paragraph_page_with({"0.5 g 2 0 0 2 10 20 cm BT /F1 10 Tf 1 Tc 1 0 0 1 50 60 Tm (AB) Tj (C) Tj ET"});
    auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs.has_value());
    ASSERT_EQ(paragraphs->size(), 1u);
    const Paragraph& p = paragraphs->at(0);
    EXPECT_EQ(p.text, "ABC");
    // Counting from zero, g, cm, BT, Tf, Tc and Tm take 0 to 5, which leaves 6 and 7 for the two
    // Tj and 2 for BT.
    EXPECT_EQ(p.ops, (std::vector<std::size_t>{6, 7}));
    EXPECT_EQ(p.bt_index, 2u);
    EXPECT_EQ(p.font_resource, "F1");
    EXPECT_EQ(p.font_name, "Helvetica");
    EXPECT_EQ(p.fill, (Rgb{0.5, 0.5, 0.5}));
    EXPECT_DOUBLE_EQ(p.vertical_scale, 2);
    EXPECT_DOUBLE_EQ(p.font_size, 20);
    EXPECT_DOUBLE_EQ(p.start.x, 110);
    EXPECT_DOUBLE_EQ(p.start.y, 140);
    // Tc comes after BT, so the state at the first run has spacing 1 while the state saved at BT
    // still has 0.
    EXPECT_EQ(p.style.char_spacing, 1);
    EXPECT_EQ(p.bt_style.char_spacing, 0);
    EXPECT_EQ(p.glyph_boxes.size(), 2u);  // one word box per run
    EXPECT_DOUBLE_EQ(p.along_start, 110);
    // The text runs horizontally, so its end along the baseline coincides with the right edge of
    // the bounds.
    EXPECT_NEAR(p.along_end, p.bounds.x1, 1e-9);
}

// The string <0201> draws bet on the left and alef on its right, and the expected bytes D7 90 D7
// 91 are alef then bet. The ActualText case holds the same two letters after the FEFF byte order
// mark; a second reversal there would swap them and fail.
TEST(ReadParagraphs, PutsRightToLeftTextIntoTypedOrder) {
    // Drawn left to right: bet then alef; typed: alef then bet.
    EXPECT_EQ(texts_of({"BT /F2 10 Tf 100 100 Td <0201> Tj ET"}), (Texts{"\xD7\x90\xD7\x91"}));
    // ActualText already in typed order stays as it is.
    EXPECT_EQ(
        texts_of({"BT /F2 10 Tf 100 100 Td /Span << /ActualText <FEFF05D005D1> >> BDC <0201> Tj "
                  "EMC ET"}),
        (Texts{"\xD7\x90\xD7\x91"}));
}

// Codes 1 and 2 map to the sign 093F and the consonant 0915, so <0102> draws the sign first. The
// two text objects lie 40 units apart vertically and come back as two paragraphs in drawing order,
// the one at y 10 first.
TEST(ReadParagraphs, LegacyDevanagariComesBackInTypedOrder) {
    // A Kruti Dev font stores the vowel sign I before its consonant cluster.
    const cos::Document document = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Resources << /Font << /K 4 0 R >> "
        ">> "
        "/Contents 6 0 R >>",
        "<< /Type /Font /Subtype /Type1 /BaseFont /KrutiDev010 /FirstChar 1 /LastChar 3 "
        "/Widths [500 500 500] /ToUnicode 5 0 R >>",
        stream_body("",
                    "1 begincodespacerange <00> <FF> endcodespacerange\n"
                    "3 beginbfchar <01> <093F> <02> <0915> <03> <0937> endbfchar"),
        stream_body(
            "",
            "BT /K 10 Tf 10 10 Td <0102> Tj ET "
            "BT /K 10 Tf 10 50 Td /Span << /ActualText <FEFF093F0915> >> BDC <0102> Tj EMC ET"),
    }));
    auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs.has_value());
    ASSERT_EQ(paragraphs->size(), 2u);
    EXPECT_TRUE(paragraphs->at(0).legacy_indic);
    EXPECT_EQ(paragraphs->at(0).text, "\xE0\xA4\x95\xE0\xA4\xBF");  // KA, I
    // Text from /ActualText is taken as it stands, whatever its order.
    EXPECT_EQ(paragraphs->at(1).text, "\xE0\xA4\xBF\xE0\xA4\x95");
}

TEST(ReadParagraphs, EmptyAndMissingPages) {
    const cos::Document document = testing::pages_document(1, "");
    auto paragraphs = read_paragraphs(document, 0);
    ASSERT_TRUE(paragraphs.has_value());
    EXPECT_TRUE(paragraphs->empty());
    // The page index counts from zero but the message counts from one, so index 3 is reported as
    // page 4. An existing page without text is a success with an empty list, not an error.
    const auto missing = read_paragraphs(document, 3);
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "page 4 does not exist");
    // Undecodable content reads as empty.
    const cos::Document broken = open_pdf(pdf_of({
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
        "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents 4 0 R >>",
        stream_body("/Filter /FlateDecode", "not deflate data"),
    }));
    paragraphs = read_paragraphs(broken, 0);
    ASSERT_TRUE(paragraphs.has_value());
    EXPECT_TRUE(paragraphs->empty());
}

TEST(FillRgb, ReadsTheLastColourOperation) {
    // Parses the content as a single stream: the one end offset given equals the byte count. The
    // operations are moved into a shared constant vector, the form fill_rgb takes.
    const auto ops = [](std::string_view content) {
        const std::vector<std::uint8_t> bytes(content.begin(), content.end());
        const std::size_t end = bytes.size();
        auto parsed = content::parse_content(bytes, std::span<const std::size_t>(&end, 1));
        return std::make_shared<const std::vector<content::Operation>>(
            std::move(parsed.operations));
    };
    // Components above 1 are clamped, as 1.5 becomes 1. After cs the colour is black until sc or
    // scn sets it, and the number of operands picks the reading: one is grey, three are RGB, four
    // are CMYK, where half black gives 0.5 in each channel. Two operands, or one that is not a
    // number, give black.
    const std::pair<const char*, Rgb> cases[] = {
        {"0 0 0 1 k", {0, 0, 0}},      {"0.5 g", {0.5, 0.5, 0.5}},
        {"1.5 0 0 rg", {1, 0, 0}},     {"/P cs", {0, 0, 0}},
        {"/P cs 1 1 sc", {0, 0, 0}},   {"/P cs 0.25 scn", {0.25, 0.25, 0.25}},
        {"/P cs 0 1 0 sc", {0, 1, 0}}, {"/P cs 0 0 0 0.5 scn", {0.5, 0.5, 0.5}},
        {"(x) g", {0, 0, 0}},
    };
    for (const auto& [content, rgb] : cases) EXPECT_EQ(fill_rgb(ops(content)), rgb) << content;
    // A null list means that no colour was set, which reads as black.
    EXPECT_EQ(fill_rgb(nullptr), (Rgb{0, 0, 0}));
}

}  // namespace
}  // namespace ts::edit
