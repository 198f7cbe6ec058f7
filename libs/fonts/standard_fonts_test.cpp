/*
 * Pins the tables of the 14 standard fonts and the name matcher to literal values. The first two
 * tests compare names and chosen widths, the next two decide for each byte code whether a font may
 * have a width there, and the last maps font names to a face and its `named` flag. The loops turn
 * an index into a font, so they rest on the enumeration's order: text fonts at 0 to 11, four to a
 * family, then the two symbol fonts.
 */
#include "fonts/standard_fonts.hpp"

#include <gtest/gtest.h>

#include <set>

namespace ts::fonts {
namespace {

// The cast checks no range, so callers keep the index below kStandardFontCount.
StandardFont font_at(std::size_t i) { return static_cast<StandardFont>(i); }

TEST(StandardFonts, NamesFollowTheEnumerationOrder) {
    // Needs exactly kStandardFontCount entries in enumeration order, since the loop indexes both
    // by the same number.
    const std::string_view names[] = {
        "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
        "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
        "Symbol",      "ZapfDingbats"};
    for (std::size_t i = 0; i < kStandardFontCount; ++i) {
        EXPECT_EQ(standard_font_name(font_at(i)), names[i]);
    }
}

TEST(StandardFonts, WidthTablesHoldThePublishedMetrics) {
    struct Row {
        StandardFont font;
        // An int, so that rows can mix character literals with plain codes such as 149, which a
        // signed char could not hold.
        int code;
        std::uint16_t width;
    };
    const Row rows[] = {
        {StandardFont::Helvetica, ' ', 278},     {StandardFont::Helvetica, 39, 191},
        {StandardFont::Helvetica, 'A', 667},     {StandardFont::Helvetica, 'W', 944},
        {StandardFont::Helvetica, 'a', 556},     {StandardFont::Helvetica, 149, 350},
        {StandardFont::HelveticaBold, '!', 333}, {StandardFont::HelveticaBold, 39, 238},
        {StandardFont::HelveticaBold, 'A', 722}, {StandardFont::TimesRoman, ' ', 250},
        {StandardFont::TimesRoman, 39, 180},     {StandardFont::TimesRoman, 'A', 722},
        {StandardFont::TimesRoman, 'a', 444},    {StandardFont::TimesBold, '%', 1000},
        {StandardFont::Symbol, ' ', 250},        {StandardFont::Symbol, 34, 713},
        {StandardFont::ZapfDingbats, ' ', 278},  {StandardFont::ZapfDingbats, 33, 974},
        {StandardFont::ZapfDingbats, 128, 390},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(standard_font_name(r.font)) + " code " + std::to_string(r.code));
        EXPECT_EQ(standard_font_widths(r.font)[r.code], r.width);
    }
}

TEST(StandardFonts, TextFontsShareTheWinAnsiLayout) {
    // Codes from 32 up that WinAnsi leaves without a character here; their width must be 0.
    const std::set<int> empty = {127, 129, 141, 143, 144, 157};
    for (std::size_t i = 0; i < 12; ++i) {
        const auto widths = standard_font_widths(font_at(i));
        SCOPED_TRACE(standard_font_name(font_at(i)));
        // The index gives the family: 0 to 3 Helvetica, 4 to 7 Times, 8 to 11 Courier. For
        // example, i = 5 is TimesBold, so its euro at code 128 is 500 wide.
        const std::uint16_t euro = i < 4 ? 556 : i < 8 ? 500 : 600;
        EXPECT_EQ(widths[128], euro);
        // In WinAnsi 160 is the no-break space and 173 the soft hyphen, so each must be as wide as
        // its plain counterpart.
        EXPECT_EQ(widths[160], widths[' ']);
        EXPECT_EQ(widths[173], widths['-']);
        for (int code = 0; code < 256; ++code) {
            const bool none = code < 32 || empty.contains(code);
            // Checks both directions: a width at an empty code fails, and so does a zero at a code
            // that has a character.
            EXPECT_EQ(widths[code] == 0, none) << "code " << code;
            if (i >= 8 && !none) {
                EXPECT_EQ(widths[code], 600) << "code " << code;
            }
        }
    }
}

TEST(StandardFonts, SymbolFontsHaveTheirOwnGaps) {
    const auto symbol = standard_font_widths(StandardFont::Symbol);
    const auto dingbats = standard_font_widths(StandardFont::ZapfDingbats);
    for (int code = 0; code < 256; ++code) {
        const bool symbol_none =
            code < 32 || (code >= 127 && code <= 159) || code == 240 || code == 255;
        // The gaps differ from Symbol's: 128 to 141 have widths here but not in Symbol, while 160
        // is empty here but filled there.
        const bool dingbats_none =
            code < 32 || code == 127 || (code >= 142 && code <= 160) || code == 240 || code == 255;
        EXPECT_EQ(symbol[code] == 0, symbol_none) << "Symbol code " << code;
        EXPECT_EQ(dingbats[code] == 0, dingbats_none) << "ZapfDingbats code " << code;
    }
}

TEST(StandardFonts, FontForName) {
    struct Case {
        std::string_view name;
        std::optional<StandardFontMatch> match;
    };
    // A hint such as "Mono" or "Serif" gives `named` = false, and "DejaVuSansMono" goes to Courier
    // although it also holds "Sans". Symbol has no styled faces, so "Symbol-Bold" stays Symbol.
    // "Roman+Georgia" must match nothing: the text before the plus does not count.
    const Case cases[] = {
        {"ABCDEF+Arial-BoldItalicMT", StandardFontMatch{StandardFont::HelveticaBoldOblique, true}},
        {"TimesNewRomanPS-BoldMT", StandardFontMatch{StandardFont::TimesBold, true}},
        {"DejaVuSansMono", StandardFontMatch{StandardFont::Courier, false}},
        {"NotoSerif-Italic", StandardFontMatch{StandardFont::TimesItalic, false}},
        {"SymbolMT", StandardFontMatch{StandardFont::Symbol, true}},
        {"Symbol-Bold", StandardFontMatch{StandardFont::Symbol, true}},
        {"ZapfDingbatsITC", StandardFontMatch{StandardFont::ZapfDingbats, true}},
        {"Wingdings+Dingbats", StandardFontMatch{StandardFont::ZapfDingbats, true}},
        {"Courier New Bold Oblique", StandardFontMatch{StandardFont::CourierBoldOblique, true}},
        {"Helvetica", StandardFontMatch{StandardFont::Helvetica, true}},
        {"helvetica-oblique", StandardFontMatch{StandardFont::HelveticaOblique, true}},
        {"Roman+Georgia", std::nullopt},
        {"Georgia", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        // Compares optionals: two empty ones are equal, and two matches must agree in both the
        // font and the flag.
        EXPECT_EQ(standard_font_for_name(c.name), c.match);
    }
}

}  // namespace
}  // namespace ts::fonts
