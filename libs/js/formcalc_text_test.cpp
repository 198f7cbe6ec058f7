/*
 * Pins the edge cases of the text conversions: rounding and overflow in fixed-point texts, number
 * words, and encodings given malformed or nested input. The tests call the functions directly and
 * need no fixture.
 */
#include "js/formcalc_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::js {
namespace {

TEST(FormCalcText, FixedPointTexts) {
    struct Case {
        double x;
        int decimals;
        const char* text;
    };
    // 0.125 and -2.5 are exact in binary, so they are true ties and show halves moving away from
    // zero. A null text marks the row checked by shape instead of by digits.
    const Case cases[] = {
        {1234.5, 2, "1234.50"},
        {-2.5, 0, "-3"},
        {1e20, 0, "100000000000000000000"},
        {-0.2, 0, "0"},
        {0.125, 2, "0.13"},
        {1e300, 20, nullptr},
        {std::nan(""), 2, "NaN"},
        {std::numeric_limits<double>::infinity(), 0, "inf"},
        {-std::numeric_limits<double>::infinity(), 3, "-inf"},
    };
    for (const Case& c : cases) {
        const std::string text = format_fixed(c.x, c.decimals);
        if (c.text) {
            EXPECT_EQ(text, c.text) << c.x;
        } else {
            // Plain notation, never an exponent, even where scaling overflows.
            EXPECT_EQ(text.find('e'), std::string::npos);
            // 1e300 has 301 integer digits, followed by the point and 20 decimals.
            EXPECT_EQ(text.size(), 301u + 1 + 20);
        }
    }
}

TEST(FormCalcText, WordsOfNumbers) {
    EXPECT_EQ(word_num(21, false), "Twenty-One");
    EXPECT_EQ(word_num(90, false), "Ninety");
    EXPECT_EQ(word_num(1'000'001'000, false), "One Billion One Thousand");
    EXPECT_EQ(word_num(999'999'999'999, false),
              "Nine Hundred Ninety-Nine Billion Nine Hundred Ninety-Nine Million Nine Hundred "
              "Ninety-Nine Thousand Nine Hundred Ninety-Nine");
    // 0.4 cents rounds to 0, and zero takes the plural.
    EXPECT_EQ(word_num(0.004, true), "Zero Dollars And 00 Cents");
    EXPECT_EQ(word_num(std::nan(""), false), "");
}

TEST(FormCalcText, Encodings) {
    EXPECT_EQ(url_encode("a b/\xC3\xA9~"), "a%20b%2F%C3%A9~");
    // "%41" is "A" and "%+1" is byte 1; "%g1" has a bad digit and "%4" is too short, so both stay.
    EXPECT_EQ(url_decode("%41%+1%g1%4"), "A\x01%g1%4");
    // A lone lead byte becomes U+FFFD, which is EF BF BD in UTF-8.
    EXPECT_EQ(url_decode("%C3"), "\xEF\xBF\xBD");
    EXPECT_EQ(markup_encode("<\"&'>"), "&lt;&quot;&amp;'&gt;");
    EXPECT_EQ(markup_decode("&amp;amp;&lt;"), "&amp;<");
    EXPECT_EQ(replace_all("abab", "ab", "b"), "bb");
    // The match at 0 consumes two characters, so the overlapping one at 1 is not seen.
    EXPECT_EQ(replace_all("aaa", "aa", "x"), "xa");
}

}  // namespace
}  // namespace ts::js
