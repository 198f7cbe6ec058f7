/*
 * Pins the exact text of the OCR layer, so a change in operator order, spacing or rounding shows
 * up as a failed string comparison. layer_of turns the stream into a string, and one_line strips
 * the fixed opening and closing operators, which leaves the Tm and Tj line of a single word.
 * Expected scales are the box size divided by the word's size in font units.
 */
#include "ocr/text_layer.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace ts::ocr {
namespace {

std::string layer_of(const std::vector<PlacedWord>& words) {
    const cos::Bytes bytes = ocr_text_layer(words);
    return {bytes.begin(), bytes.end()};
}

std::string one_line(const PlacedWord& word) {
    const std::string layer = layer_of({word});
    const std::string head = "/OCR BMC\nq\nBT\n3 Tr\n/TSHelv 1 Tf\n";
    const std::string tail = "ET\nQ\nEMC\n";
    EXPECT_TRUE(layer.starts_with(head) && layer.ends_with(tail)) << layer;
    return layer.substr(head.size(), layer.size() - head.size() - tail.size());
}

TEST(TextLayer, NoWordsIsHeadAndTail) {
    EXPECT_EQ(layer_of({}), "/OCR BMC\nq\nBT\n3 Tr\n/TSHelv 1 Tf\nET\nQ\nEMC\n");
}

TEST(TextLayer, WordsAreStretchedOverTheirBoxes) {
    struct Case {
        PlacedWord word;
        std::string line;
    };
    // The full height of a word with both an ascender and a descender, 0.928. For the box 9.28
    // high it gives a scale of 10 and a baseline at 20 + 10 * 0.21 = 22.1.
    const double s = 0.718 + 0.21;
    const std::vector<Case> cases{
        // 500 units wide, no ascender or descender: ascent 0.523, descent 0.
        {{"x", 100, 200, 10, 0, 0, 8},
         "20 0 0 " + layer_number(8 / 0.523) + " 100 200 Tm (x) Tj\n"},
        // Capital and descenders: the baseline sits 0.21 / 0.928 of the box up.
        {{"Typography", 10, 20, 50, 0, 0, 9.28},
         layer_number(50 / 5.28) + " 0 0 " + layer_number(9.28 / s) + " 10 " +
             layer_number(20 + 9.28 / s * 0.21) + " Tm (Typography) Tj\n"},
        // Punctuation only: ascent 0.72, descent -0.21.
        {{"--", 0, 0, 6.66, 0, 0, 9.3}, "10 0 0 10 0 " + layer_number(10 * 0.21) + " Tm (--) Tj\n"},
        // A character without a WinAnsi code is measured and written as "?".
        {{"\xE6\x97\xA5", 0, 0, 5.56, 0, 0, 7.18}, "10 0 0 10 0 0 Tm (?) Tj\n"},
        // Escapes of the literal string.
        {{"(a)", 0, 0, 1.222, 0, 0, 0.928}, "1 0 0 1 0 0.21 Tm (\\(a\\)) Tj\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(one_line(c.word), c.line) << c.word.text;
}

TEST(TextLayer, SidewaysWordTurnsTheMatrix) {
    // The baseline vector (0, 10) over the width 0.5 gives the first matrix pair, 0 20. The up
    // vector (-8, 0) over the height 0.523 gives the second.
    const std::string line = one_line({"x", 300, 100, 0, 10, -8, 0});
    EXPECT_EQ(line, "0 20 " + layer_number(-8 / 0.523) + " 0 300 100 Tm (x) Tj\n");
}

TEST(TextLayer, UnplaceableWordsAreLeftOut) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The last word is finite, so the test covers coordinates that are too large as well as those
    // that are not numbers.
    for (const PlacedWord& word : std::vector<PlacedWord>{
             {"", 0, 0, 10, 0, 0, 10},  // no width at size 1
             {"x", 0, 0, 10, 0, 0, 0},  // no height
             {"x", nan, 0, 10, 0, 0, 10},
             {"x", 0, 0, inf, 0, 0, 10},
             {"x", 0, 0, 10, 0, nan, nan},
             {"x", 1e300, 0, 10, 0, 0, 10},
         }) {
        EXPECT_EQ(layer_of({word}), layer_of({})) << word.text << " " << word.origin_x;
    }
}

TEST(TextLayer, NumbersAreShortAndNeverNegativeZero) {
    // The fourth decimal is rounded, not cut: 0.12345 becomes 0.1235.
    const std::vector<std::pair<double, std::string>> cases{
        {1.5, "1.5"}, {2.00004, "2"},     {-0.00001, "0"}, {3.0000000001, "3"}, {-0.00004, "0"},
        {1e-10, "0"}, {-12.25, "-12.25"}, {100, "100"},    {0.12345, "0.1235"}, {-7.00001, "-7"},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(layer_number(value), text) << value;
}

}  // namespace
}  // namespace ts::ocr
