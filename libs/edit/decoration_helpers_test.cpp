/*
 * Checks the small text builders and checkers behind watermarks, headers and footers: number text,
 * wrapper stream closers, layer content, Bates start numbers, placeholders and undrawable
 * characters. The functions are called directly with literal input and the exact output is
 * compared, so a changed space or digit in generated content shows up here. Several tests run a
 * table of cases and stream the input into the failure message, which tells which row broke. The
 * tests share only constants and a byte helper, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <limits>

#include "edit/decoration_content.hpp"
#include "edit/header_footer.hpp"
#include "edit/header_placeholders.hpp"
#include "edit/number_text.hpp"
#include "edit/watermarks.hpp"
#include "edit/wrapper_streams.hpp"

namespace ts::edit {
namespace {

// NaN compares unequal to itself and fails every ordering test, so code that only clamps or
// compares lets it through. Several tests below feed it in together with infinity for that reason.
const double kNan = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

cos::Bytes decoration_bytes(std::string_view text) { return cos::Bytes(text.begin(), text.end()); }

// Three decimals at most, with trailing zeros dropped: 1.23456 gives 1.235 and 612.0004 gives 612.
// A small negative such as -0.0004 must become 0 and not -0, while -0.0005001 is just past the
// half and rounds to -0.001. Large values are written out without an exponent, and non-finite ones
// become 0.
TEST(NumberText, FormatNumberKeepsThreeDecimals) {
    const std::pair<double, std::string_view> cases[] = {
        {0.00049, "0"},
        {-0.0004, "0"},
        {2.0, "2"},
        {1.23456, "1.235"},
        {12.5, "12.5"},
        {0.12345, "0.123"},
        {100, "100"},
        {-250.226, "-250.226"},
        {612.0004, "612"},
        {-0.0005001, "-0.001"},
        {1e20, "100000000000000000000"},
        {kNan, "0"},
        {kInf, "0"},
        {-kInf, "0"},
    };
    for (const auto& [value, expected] : cases) EXPECT_EQ(format_number(value), expected) << value;
}

// Here no decimals are cut: one third needs sixteen digits to read back as the same double, while
// 0.1 needs one. PDF numbers have no exponent form, so 1e15 is written out in full, and minus zero
// loses its sign.
TEST(NumberText, PdfNumberTextWritesTheShortestExactForm) {
    const std::pair<double, std::string_view> cases[] = {
        {0, "0"},
        {-0.0, "0"},
        {1, "1"},
        {-90, "-90"},
        {0.5, "0.5"},
        {0.1, "0.1"},
        {1e15, "1000000000000000"},
        {1.0 / 3, "0.3333333333333333"},
        {kNan, "0"},
        {kInf, "0"},
    };
    for (const auto& [value, expected] : cases) {
        EXPECT_EQ(pdf_number_text(value), expected) << value;
    }
}

// Components are limited to 0 through 1, so 1.2 becomes 1 and -0.5 becomes 0. NaN counts as 0.
TEST(NumberText, FillColourClampsEachComponent) {
    EXPECT_EQ(fill_color_operator(1.2, -0.5, 0.25), "1 0 0.25 rg");
    EXPECT_EQ(fill_color_operator(kNan, 0.5, 1), "0 0.5 1 rg");
}

// The text for infinity is a plain 0, so the output alone cannot reveal the bad value; all_finite
// does. Once false it stays false, even after the finite 2, which lets a caller ask once after
// writing a whole block.
TEST(NumberText, CheckedNumbersNoticeNonFiniteValues) {
    CheckedNumbers numbers;
    EXPECT_EQ(numbers(1.5), "1.5");
    EXPECT_TRUE(numbers.all_finite());
    EXPECT_EQ(numbers(kInf), "0");
    EXPECT_FALSE(numbers.all_finite());
    EXPECT_EQ(numbers(2), "2");
    EXPECT_FALSE(numbers.all_finite());
}

TEST(WrapperStreams, CloserBytesAndRecognition) {
    // The first count is for EMC and the second for Q. With 2 and 1 the result holds two EMC
    // lines, one Q line and then the marked tail, whose own Q comes on top of the counted ones.
    EXPECT_EQ(wrap_closer_bytes(0, 0), decoration_bytes("\nQ %Tessolan\n"));
    EXPECT_EQ(wrap_closer_bytes(2, 1), decoration_bytes("\nEMC\nEMC\nQ\nQ %Tessolan\n"));
    // Recognition is strict about order and ending: EMC lines come before Q lines, and the stream
    // must end with the marked line and its line feed.
    const std::pair<std::string_view, bool> cases[] = {
        {"\nQ %Tessolan\n", true},
        {"\nEMC\nQ\nQ\nQ %Tessolan\n", true},
        {"\nEMC\nEMC\nQ %Tessolan\n", true},
        {"Q %Tessolan\n", true},        // the older form
        {"\nQ\nQQ %Tessolan\n", true},  // older form after closing saves
        {"\nEMCQ %Tessolan\n", false},  // older tail after an EMC
        {"\nQ %Tessolan\nq", false},    // trailing bytes
        {"\nQ %Tessolan", false},
        {"\nQ\nEMC\nQ %Tessolan\n", false},  // EMC after Q
        {"", false},
        {"q %Tessolan\n", false},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(is_wrap_closer(decoration_bytes(text)), expected) << text;
    }
}

// The subtype and the mark are separate inputs: a header carries the subtype Header but the mark
// HeaderFooter, which comes from the kind.
TEST(DecorationContent, BlockPrefixCarriesKindAndMatrix) {
    EXPECT_EQ(
        decoration_block_prefix(DecorationKind::Watermark, "Watermark", {0, 1, -1, 0, 792, 0}),
        "q\n/Artifact <</Type /Pagination /Subtype /Watermark /TSMark /Watermark>> BDC\n"
        "0 1 -1 0 792 0 cm\n");
    EXPECT_EQ(
        decoration_block_prefix(DecorationKind::HeaderFooter, "Header", {0.5, 0, 0, 0.5, 0.25, 0}),
        "q\n/Artifact <</Type /Pagination /Subtype /Header /TSMark /HeaderFooter>> BDC\n"
        "0.5 0 0 0.5 0.25 0 cm\n");
}

TEST(DecorationContent, ImagePlacementFitsAndCentres) {
    const PlacedGraphic image{{9, 0}, 200, 100, true};
    // The 200 by 100 picture fits a 100 by 100 box at factor 0.5, the smaller of 100/200 and
    // 100/100, so it is drawn 100 by 50. The first matrix moves the origin to the box centre at 50
    // 50, and the second steps back by half the drawn size, -50 and -25.
    EXPECT_EQ(image_placement_content(image, 100, 100, 1, 0, 0, 0),
              "1 0 0 1 50 50 cm\n100 0 0 50 -50 -25 cm\n/TSPic9 Do\n");
    // A scale that is not a positive finite number counts as 1.
    for (double scale : {0.0, -2.0, kNan, kInf}) {
        EXPECT_EQ(image_placement_content(image, 100, 100, scale, 0, 0, 0),
                  "1 0 0 1 50 50 cm\n100 0 0 50 -50 -25 cm\n/TSPic9 Do\n")
            << scale;
    }
    const PlacedGraphic form{{4, 0}, 50, 0, false};  // height counts as 0.01
    // The fit factor is 100/50 = 2, and the scale 0.5 brings it to 1. A form is drawn in its own
    // box, so its matrix holds the factor 1 where an image's holds the drawn size. The centre is
    // 10 + 50 and 20 + 50, and the quarter turn gives 0 1 -1 0.
    EXPECT_EQ(image_placement_content(form, 100, 100, 0.5, 90, 10, 20),
              "0 1 -1 0 60 70 cm\n1 0 0 1 -25 -0.005 cm\n/TSPic4 Do\n");
    CheckedNumbers numbers;
    // The scale 1e308 is finite and therefore used as given, but the drawn width 200 * 0.5 * 1e308
    // overflows to infinity. The overflow is visible only through the caller's CheckedNumbers.
    image_placement_content(image, 100, 100, 1e308, 0, 0, 0, numbers);
    EXPECT_FALSE(numbers.all_finite());
}

// Parentheses and backslashes would end or alter a PDF literal string, so each gets a backslash.
// The three UTF-8 bytes of the euro sign become the single WinAnsi byte 0x80.
TEST(DecorationContent, TextShowEscapesAndEncodes) {
    EXPECT_EQ(text_show_content(-250.226, 12.5, "(a)\\ \xE2\x82\xAC"),
              "1 0 0 1 -250.226 12.5 Tm (\\(a\\)\\\\ \x80) Tj\n");
}

TEST(BatesStartNumber, ReadsTheFirstPlaceholdersStartField) {
    using Texts = std::vector<std::string>;
    // An empty result means that no text has a Bates placeholder at all; a placeholder with a
    // missing, negative or unreadable start field still yields 1. The largest 64-bit value is
    // accepted and the next one falls back to 1. With several texts the earliest placeholder
    // decides, so 7 wins over 9.
    const std::pair<Texts, std::optional<std::uint64_t>> cases[] = {
        {{"<<Bates Number#6#1##>>"}, 1},
        {{"<<Bates Number#6#42##>>"}, 42},
        {{"<<Bates Number#6#+42>>"}, 42},
        {{"<<Bates Number#6#>>"}, 1},
        {{"<<Bates Number#6#-3##>>"}, 1},
        {{"<<Bates Number#6#+>>"}, 1},
        {{"<<Bates Number#6#123456789012345678901##>>"}, 1},
        {{"<<Bates Number#6#18446744073709551615>>"}, 18446744073709551615u},
        {{"<<Bates Number#6#18446744073709551616>>"}, 1},
        {{"<<Bates Number#6#7"}, 1},  // no ">>"
        {{"<<Bates Number>>"}, 1},
        {{"head", "", "", "", "<<Bates Number#6#7>>", "<<Bates Number#6#9>>"}, 7},
        {{"no placeholder", "<<1>>"}, std::nullopt},
    };
    for (const auto& [texts, expected] : cases) {
        EXPECT_EQ(bates_start_number(texts), expected) << texts.front();
    }
}

TEST(ExpandPlaceholders, ReplacesEveryKnownToken) {
    const DecorationDate date{2026, 3, 7};
    // The second field of a Bates token is the digit count: 20 is cut to 15, 0 means no padding,
    // and an unreadable x counts as 6. The start field is not used here, since the number 5 comes
    // from the caller. Unknown or unclosed tokens stay as they are, and the match is
    // case-sensitive.
    const std::pair<std::string_view, std::string_view> cases[] = {
        {"<<1>>", "3"},
        {"<<n>>", "10"},
        {"<<1/n>>", "3/10"},
        {"<<1 of n>>", "3 of 10"},
        {"<<Page 1>>", "Page 3"},
        {"<<Page 1 of n>>", "Page 3 of 10"},
        {"<<m/d>>", "3/7"},
        {"<<m/d/yy>>", "3/7/26"},
        {"<<d/m/yy>>", "7/3/26"},
        {"<<m/d/yyyy>>", "3/7/2026"},
        {"<<d/m/yyyy>>", "7/3/2026"},
        {"<<mm/dd/yy>>", "03/07/26"},
        {"<<mm/dd/yyyy>>", "03/07/2026"},
        {"<<dd/mm/yyyy>>", "07/03/2026"},
        {"<<yyyy-mm-dd>>", "2026-03-07"},
        {"<<mmmm d, yyyy>>", "March 7, 2026"},
        {"<<Bates Number#6#1##>>", "000005"},
        {"<<Bates Number#20#1##>>", "000000000000005"},
        {"<<Bates Number#0#1##>>", "5"},
        {"<<Bates Number#x#1##>>", "000005"},
        {"<<Bates Number#6#1#ABC-#-Z>>", "ABC-000005-Z"},
        {"<<Bates Number>>", "000005"},
        {"<<Bates Numbe>>", "<<Bates Numbe>>"},
        {"<<page 1>>", "<<page 1>>"},
        {"<<unknown>> and <<1>>", "<<unknown>> and 3"},
        {"a >> b <<1>> c << d", "a >> b 3 c << d"},
        {"<<1", "<<1"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(expand_placeholders(text, 3, 10, 5, date), expected) << text;
    }
    // Out-of-range dates must not index past the month names: month 0 reads January and 13 reads
    // December, while the numeric form prints the raw 0. Year -1 shortens to 99, the non-negative
    // remainder of 100.
    EXPECT_EQ(expand_placeholders("<<m/d/yy>> <<mmmm d, yyyy>>", 1, 1, 1, {-1, 0, 31}),
              "0/31/99 January 31, -1");
    EXPECT_EQ(expand_placeholders("<<mmmm d, yyyy>>", 1, 1, 1, {2026, 13, 1}), "December 1, 2026");
}

TEST(UndrawableChars, WatermarkTextIsCheckedLineByLine) {
    WatermarkSettings settings;
    // Tabs and line ends are not reported as undrawable, even though no font has a glyph for them.
    settings.text = "  \xE2\x82\xAC\tok\r\nline two ";
    EXPECT_EQ(first_undrawable_stamp_char(settings), std::nullopt);
    settings.text = "A\n\xC4\x80";  // U+0100
    EXPECT_EQ(first_undrawable_stamp_char(settings), U'\u0100');
    // With a graphic set the text is not drawn, so the same text that failed above is no longer
    // checked.
    settings.graphic = PlacedGraphic{{3, 0}, 1, 1, true};
    EXPECT_EQ(first_undrawable_stamp_char(settings), std::nullopt);
}

TEST(UndrawableChars, HeaderTextsAllowWinAnsiOnly) {
    HeaderFooterSettings settings;
    settings.texts[2] = "\xE2\x80\x9Cquoted\xE2\x80\x9D\t\xC3\xBF <<1>>\r\n";
    EXPECT_EQ(first_undrawable_header_char(settings), std::nullopt);
    // Both texts hold an undrawable character; the one with the lower index is reported.
    settings.texts[4] = "x\xCE\xB1";
    settings.texts[5] = "\xC4\x80";
    EXPECT_EQ(first_undrawable_header_char(settings), U'α');
    settings.texts[4] = "a\rb";  // a carriage return not before a line feed
    EXPECT_EQ(first_undrawable_header_char(settings), U'\r');
}

}  // namespace
}  // namespace ts::edit
