/*
 * Checks the display form against fixed strings first and then against random ones. The fixed
 * cases build their text with cat, which joins UTF-8 pieces, and mostly read the result through
 * visual, which returns what bidi_visual appended to an empty string. The random case derives the
 * same display form a second way, from ICU's map of visual positions, and requires both to be
 * equal. Expected strings hold each right-to-left letter run in logical order, so reordering shows
 * as whole runs changing places and not as reversed letters.
 */
#include "ui/bidi/bidi.hpp"

#include <gtest/gtest.h>
#include <unicode/ubidi.h>

#include <random>

#include "base/utf16.hpp"
#include "base/utf8.hpp"

namespace ts::ui {
namespace {

// Hebrew letters stand for the capitals of the examples.
constexpr std::string_view D = "\u05D3";
constexpr std::string_view E = "\u05D4";
constexpr std::string_view F = "\u05D5";
constexpr std::string_view G = "\u05D6";
constexpr std::string_view H = "\u05D7";
constexpr std::string_view I = "\u05D8";

std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (const std::string_view p : parts) out += p;
    return out;
}

std::string visual(std::string_view text, std::uint8_t level) {
    std::string out;
    bidi_visual(out, text, level);
    return out;
}

TEST(Bidi, ExamplesOfMixedLines) {
    const std::string def = cat({D, E, F});
    const std::string line = cat({"abc ", def, " ghi"});
    // Level 0: the Hebrew run goes out in logical order in its place.
    EXPECT_EQ(visual(line, 0), line);
    // Level 1: the runs swap, each letter run keeps its logical order.
    EXPECT_EQ(visual(line, 1), cat({"ghi ", def, " abc"}));
    // Brackets go with their run and are swapped with their partners.
    EXPECT_EQ(visual(cat({def, " (", G, H, I, ")"}), 1), cat({"(", G, H, I, ") ", def}));
    // A left-to-right word first in a right-to-left paragraph ends at the right.
    EXPECT_EQ(visual(cat({"word ", def}), 1), cat({def, " word"}));
}

TEST(Bidi, CurlyQuotesAreNotMirrored) {
    // Unlike brackets, U+201C and U+201D have no mirrored partner in Unicode. At level 1 they
    // change places with the run between them but keep their own shapes.
    const std::string text = cat({"\u201C", D, E, "\u201D"});
    EXPECT_EQ(visual(text, 1), cat({"\u201D", D, E, "\u201C"}));
}

TEST(Bidi, FormattingCharactersDroppedJoinersKept) {
    for (const std::string_view control :
         {"\u200E", "\u200F", "\u061C", "\u202A", "\u202B", "\u202C", "\u202D", "\u202E", "\u2066",
          "\u2067", "\u2068", "\u2069"}) {
        // The control stands on both sides of the Hebrew letters, so the output must be shorter by
        // twice its UTF-8 length: 6 bytes for U+200E, 4 for U+061C.
        const std::string text = cat({"a", control, D, E, control, "b"});
        const std::string out = visual(text, 0);
        EXPECT_EQ(out.find(control), std::string::npos) << out;
        EXPECT_EQ(out.size(), text.size() - 2 * control.size()) << out;
    }
    // A joiner changes how its neighbours are shaped, so it has to reach the text layer. It must
    // not end the letter run either, or level 1 would put the alef before the lam.
    const std::string arabic = cat({"\u0644", "\u200D", "\u0627"});
    EXPECT_EQ(visual(arabic, 1), arabic);
    EXPECT_EQ(visual(cat({"x ", "\u0644\u200C\u0627"}), 0), cat({"x ", "\u0644\u200C\u0627"}));
}

TEST(Bidi, VisualOrderKeepsPlainTextUncopied) {
    const std::string text = "Report (final) [v2] <draft>.pdf";
    std::string storage;
    const std::string_view out = visual_order(text, storage);
    // Equal pointers show that the view is the argument itself; comparing contents would also pass
    // for a copy.
    EXPECT_EQ(out.data(), text.data());
    EXPECT_TRUE(storage.empty());
    const std::string hebrew = cat({D, E, ".pdf"});
    EXPECT_EQ(visual_order(hebrew, storage), cat({D, E, ".pdf"}));
}

TEST(Bidi, RtlRanges) {
    // The first and last code points of five ranges. The second loop takes neighbours just outside
    // them, such as U+058F and U+0900 around U+0590 to U+08FF.
    for (const char32_t c : {U'\u0590', U'\u08FF', U'\uFB1D', U'\uFDFF', U'\uFE70', U'\uFEFC',
                             U'\U00010800', U'\U00010FFF', U'\U0001E800', U'\U0001EFFF'}) {
        EXPECT_TRUE(is_rtl_char(c)) << std::hex << static_cast<std::uint32_t>(c);
    }
    for (const char32_t c : {U'\u058F', U'\u0900', U'\uFB1C', U'\uFE00', U'\uFEFD', U'\U000107FF',
                             U'\U00011000', U'\U0001E7FF', U'\U0001F000'}) {
        EXPECT_FALSE(is_rtl_char(c)) << std::hex << static_cast<std::uint32_t>(c);
    }
    EXPECT_FALSE(has_rtl_chars("plain \xFF text"));
    EXPECT_TRUE(has_rtl_chars(cat({"x", D})));
}

TEST(Bidi, ParagraphsEachReordered) {
    // Each paragraph is reordered on its own; its separator stays with it.
    const std::string text = cat({D, E, " ", F, G, "\nx ", H, " ", I});
    EXPECT_EQ(visual(text, 0), cat({F, G, " ", D, E, "\nx ", I, " ", H}));
}

TEST(Bidi, InvalidUtf8ReadsAsReplacement) {
    // The byte FF cannot occur in UTF-8. It comes out as the three bytes of U+FFFD, so the output
    // is valid UTF-8 even for this input.
    EXPECT_EQ(visual(cat({D, "\xFF"}), 0), cat({D, "\uFFFD"}));
}

TEST(SplitAtWhitespace, RangesAndCuts) {
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;
    const std::string text = "  a  bc ";
    EXPECT_EQ(split_at_whitespace(text, 0, text.size()), (Ranges{{2, 3}, {5, 7}}));
    // The range ends inside "bc", so the run is cut at byte 6 and not extended to the word's end
    // at 7.
    EXPECT_EQ(split_at_whitespace(text, 4, 6), (Ranges{{5, 6}}));
    EXPECT_TRUE(split_at_whitespace(text, 5, 3).empty());
    // An end beyond the text gives nothing; it is not pulled back to the text's length.
    EXPECT_TRUE(split_at_whitespace(text, 0, 99).empty());
    // By bytes: x is 0, the no-break space 1 and 2, the Hebrew letter 3 and 4, y is 5.
    const std::string multi = "x\u00A0\u05D3y";  // NBSP separates
    EXPECT_EQ(split_at_whitespace(multi, 0, multi.size()), (Ranges{{0, 1}, {3, 6}}));
    EXPECT_TRUE(split_at_whitespace(multi, 0, 2).empty());  // cuts the NBSP
    EXPECT_TRUE(split_at_whitespace(multi, 4, 6).empty());  // starts inside the letter
}

// The display form rebuilt independently from ICU's whole visual map.
std::string from_visual_map(std::string_view text, std::uint8_t level) {
    const base::Utf16Text utf16 = base::to_utf16_with_offsets(text);
    const auto length = static_cast<int32_t>(utf16.units.size());
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_open();
    ubidi_setPara(bidi, utf16.units.data(), length, level, nullptr, &status);
    std::vector<int32_t> map(utf16.units.size());
    ubidi_getVisualMap(bidi, map.data(), &status);
    std::u32string display;
    // The map is indexed by visual position and holds logical indices, so this loop meets the
    // characters from left to right.
    for (const int32_t logical : map) {
        // One unit is taken as one character, which holds only while the text has no surrogate
        // pairs.
        const char32_t c = utf16.units[logical];
        if ((c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
            c == 0x200F || c == 0x061C)
            continue;
        const bool odd = ubidi_getLevelAt(bidi, logical) & 1;
        // Partners sit at an even index and the odd one after it, so k ^ 1 swaps them: "(" at 0
        // becomes ")" at 1, and U+00BB at 9 becomes U+00AB at 8. This applies at odd levels, which
        // read right to left.
        const std::u32string_view pairs = U"()<>[]{}\u00AB\u00BB";
        const std::size_t k = pairs.find(c);
        display.push_back(odd && k != pairs.npos ? pairs[k ^ 1] : c);
    }
    ubidi_close(bidi);
    std::string out;
    for (std::size_t i = 0; i < display.size();) {
        const auto in_run = [&](char32_t c) {
            return is_rtl_char(c) || c == 0x200C || c == 0x200D;
        };
        std::size_t end = i;
        while (end < display.size() && in_run(display[end])) ++end;
        // No letter run starts here. One character is written and i moves on, without which the
        // loop would not advance.
        if (end == i) {
            base::append_utf8(out, display[i++]);
            continue;
        }
        // The visual map has the letters of a right-to-left run reversed. Writing the run from its
        // end restores logical order: F E D in the map goes out as D E F.
        for (std::size_t k = end; k > i; --k) base::append_utf8(out, display[k - 1]);
        i = end;
    }
    return out;
}

TEST(Bidi, AgreesWithIcuVisualMapOnRandomText) {
    // BMP only, one paragraph: the map then covers every unit once.
    const std::vector<char32_t> alphabet = {
        U'a',      U'b',      U'1',      U'2',      U' ',      U'(',      U')',      U'[',
        U'<',      U'{',      U'\u00AB', U'.',      U',',      U'-',      U'\u05D0', U'\u05D1',
        U'\u0627', U'\u0644', U'\u0661', U'\u06F1', U'\u200D', U'\u200C', U'\u200E', U'\u200F',
        U'\u202B', U'\u202C', U'\u2067', U'\u2069', U'\u061C'};
    // The fixed seed makes a failing text come up again on the next run with the same standard
    // library.
    std::mt19937 random(12345);
    std::uniform_int_distribution<std::size_t> pick(0, alphabet.size() - 1);
    std::uniform_int_distribution<int> length(0, 24);
    for (int i = 0; i < 2000; ++i) {
        std::string text;
        for (int n = length(random); n > 0; --n) base::append_utf8(text, alphabet[pick(random)]);
        for (const std::uint8_t level : {0, 1}) {
            ASSERT_EQ(visual(text, level), from_visual_map(text, level))
                << "text " << text << " level " << int(level);
        }
    }
}

}  // namespace
}  // namespace ts::ui
