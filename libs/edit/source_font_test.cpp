/*
 * Checks measuring and writing with a hand-built font that has seven letters and no space, so the
 * paths for missing characters can be reached without a font file. Small generated documents
 * supply the page fonts where a lookup needs them. Expected numbers follow from letters of 0.5 em
 * and the spacing each case passes in as size, space advance, character spacing and word spacing.
 */
#include "edit/source_font.hpp"

#include <gtest/gtest.h>

#include "edit/testing/edit_fixtures.hpp"
#include "fonts/pdf_font_test_support.hpp"

namespace ts::edit {
namespace {

using fonts::testing::pdf_dict;
using testing::open_pdf;
using testing::pdf_of;

// One-byte codes for the letters of "Hello world", 500 units each, and no
// space: a subset as documents carry them.
fonts::PdfFont subset_without_space(std::string base = "ABCDEF+Helvetica") {
    fonts::PdfFont font;
    font.base_font = std::move(base);
    font.subset = true;
    font.standard_font.reset();
    // With the first code at 0 and 256 entries, a width's index is its character code, which lets
    // a test add a space by setting entry 32.
    font.first_char = 0;
    font.widths.assign(256, 0);
    for (char c : std::string_view("Helowrd")) {
        font.widths[static_cast<unsigned char>(c)] = 500;
        font.char_codes[static_cast<char32_t>(c)] = static_cast<unsigned char>(c);
    }
    return font;
}

struct Page {
    cos::Document document;
    cos::Dictionary fonts;
};

// A document whose page fonts F1, F2, ... are the given font dictionaries.
Page page_with_fonts(const std::vector<std::string>& fonts) {
    std::vector<std::string> bodies{"<< /Type /Catalog >>"};
    std::string entries;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        bodies.push_back(fonts[i]);
        // The catalog takes object 1, so the font at index 0 is object 2 and is named F1.
        entries += fmt::format("/F{} {} 0 R ", i + 1, i + 2);
    }
    return {open_pdf(pdf_of(bodies)), pdf_dict("<< " + entries + " >>")};
}

std::vector<std::string> operators_of(const std::vector<content::Operation>& ops) {
    std::vector<std::string> names;
    for (const content::Operation& op : ops) names.push_back(op.op);
    return names;
}

// Reads the first array element with no checks, so the operation must be a TJ that starts with a
// number; the tests compare the operators first.
double tj_number(const content::Operation& op) {
    return *op.operands.at(0).as_array()->at(0).as_number();
}

TEST(SourceFont, WordsWithoutSpaceCode) {
    const fonts::PdfFont font = subset_without_space();
    EXPECT_TRUE(font_can_show_words(font, "Hello world"));
    // Text of spaces alone splits into empty pieces, which need no codes.
    EXPECT_TRUE(font_can_show_words(font, "   "));
    // "there" fails on "t" and "h", which are not among the font's letters.
    EXPECT_FALSE(font_can_show_words(font, "Hello there"));
    EXPECT_DOUBLE_EQ(encoded_width(font, "Hello"), 2.5);
}

// The space advance comes from the font, else a page font of the same base
// name after its tag, else 0.33; it sets the TJ that stands for a space.
TEST(SourceFont, SpaceAdjustmentTable) {
    struct Case {
        const char* name;
        std::vector<std::string> page_fonts;
        double expected_tj;
    };
    // Character and word spacing are 0 in these cases, so the size cancels out and the adjustment
    // is the space advance times -1000. The first case gives no widths, so its 278 comes from the
    // metrics of standard Helvetica; the last takes 250 from its own Widths array.
    const std::vector<Case> cases = {
        {"complete font of the same family",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>"},
         -278},
        {"no other font", {}, -330},
        {"other family only", {"<< /Type /Font /Subtype /Type1 /BaseFont /Courier >>"}, -330},
        {"same name under another tag",
         {"<< /Type /Font /Subtype /Type1 /BaseFont /XYZABC+Helvetica /FirstChar 32 /LastChar 32 "
          "/Widths [250] /Encoding /WinAnsiEncoding >>"},
         -250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Page page = page_with_fonts(c.page_fonts);
        const fonts::PdfFont font = subset_without_space();
        const double advance = space_advance(page.document, page.fonts, font);
        auto ops = source_font_text_ops(font, "Hello world", {10, advance, 0, 0});
        ASSERT_TRUE(ops.has_value());
        ASSERT_EQ(operators_of(*ops), (std::vector<std::string>{"Tj", "TJ", "Tj"}));
        EXPECT_DOUBLE_EQ(tj_number((*ops)[1]), c.expected_tj);
        EXPECT_EQ(ops->at(0).operands.at(0).as_string()->bytes, "Hello");
        EXPECT_EQ(ops->at(2).operands.at(0).as_string()->bytes, "world");
    }
}

TEST(SourceFont, SpacesAndFailures) {
    const fonts::PdfFont font = subset_without_space();
    // The empty piece between the two spaces writes no Tj but still gets its own adjustment.
    auto two = source_font_text_ops(font, "He  lo", {10, 0.25, 0, 0});
    ASSERT_TRUE(two.has_value());
    EXPECT_EQ(operators_of(*two), (std::vector<std::string>{"Tj", "TJ", "TJ", "Tj"}));
    EXPECT_DOUBLE_EQ(tj_number((*two)[1]), -250);

    // Here 0 divided by 0 gives NaN, which is refused. "Hello" below passes at the same size
    // because it encodes whole and needs no adjustment.
    auto zero = source_font_text_ops(font, "Hello world", {0, 0.25, 0, 0});
    ASSERT_FALSE(zero.has_value());
    EXPECT_EQ(zero.error().message(), "the source font's space advance is invalid");
    auto whole = source_font_text_ops(font, "Hello", {0, 0.25, 0, 0});
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(operators_of(*whole), (std::vector<std::string>{"Tj"}));

    auto missing = source_font_text_ops(font, "Hello there", {10, 0.25, 0, 0});
    ASSERT_FALSE(missing.has_value());
    EXPECT_EQ(missing.error().message(), "the source font cannot show the replacement text");
}

TEST(SourceFont, AdvanceCountsSpacingPerCodeAndSpace) {
    const fonts::PdfFont font = subset_without_space();
    // Two words of 5 letters: 10 × (0.5 × 10 + 1), the space 10 × 0.3 + 1 + 2.
    EXPECT_DOUBLE_EQ(text_advance(font, "Hello world", {10, 0.3, 1, 2}), 60 + 6);
    // A piece the font cannot encode adds nothing but its space.
    EXPECT_DOUBLE_EQ(text_advance(font, "Hello xyz", {10, 0.3, 0, 0}), 25 + 3);

    fonts::PdfFont with_space = font;
    // A space needs both a code and a width above 0 to count as visible; either one alone would
    // leave the font on the gap path.
    with_space.widths[32] = 250;
    with_space.char_codes[U' '] = 32;
    // Whole text encodes: the space is a code of its own and takes Tw.
    EXPECT_DOUBLE_EQ(text_advance(with_space, "He lo", {10, 0.3, 1, 2}), 4 * 6 + 2.5 + 1 + 2);
}

TEST(SourceFont, NoEmbeddedProgramForSubsetOrMissingEntries) {
    const Page page = page_with_fonts({
        "<< /Type /Font /Subtype /TrueType /BaseFont /ABCDEF+Calibri >>",
        "<< /Type /Font /Subtype /TrueType /BaseFont /Calibri >>",
    });
    // Each name ends at a different check: F1 has a subset tag, F2 has no tag but its dictionary
    // embeds no program, and F9 is not among the page fonts.
    EXPECT_FALSE(embedded_font_program_for_editing(page.document, page.fonts, "F1"));
    EXPECT_FALSE(embedded_font_program_for_editing(page.document, page.fonts, "F2"));
    EXPECT_FALSE(embedded_font_program_for_editing(page.document, page.fonts, "F9"));
}

}  // namespace
}  // namespace ts::edit
