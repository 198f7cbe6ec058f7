#include "text/line_order.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>
#include <vector>

namespace ts::text {
namespace {

struct Line {
    std::vector<std::string> texts;  // owns the glyph texts
    std::vector<LineGlyph> glyphs;
    // Shared by every line read, as line assembly shares them.
    LineOrderBuffers buffers;

    // A glyph 10 units tall from x0 to x1.
    void add(std::string text, float x0, float x1) {
        texts.push_back(std::move(text));
        glyphs.push_back({{}, {x0, 0, x1, 10}});
    }
    std::string read(const std::vector<GlyphRange>& ranges, float height = 10) {
        for (std::size_t i = 0; i < glyphs.size(); ++i) glyphs[i].text = texts[i];
        std::string out;
        for (const OrderedGlyph& g : order_line_glyphs(glyphs, ranges, height, buffers)) {
            if (g.space_before) out += ' ';
            out += texts[g.index];
        }
        return out;
    }
};

TEST(LineOrder, OneRangeIsSortedByPosition) {
    Line line;
    line.add("c", 20, 28);
    line.add("a", 0, 8);
    line.add("b", 10, 18);
    EXPECT_EQ(line.read({{0, 3}}), "abc");
}

TEST(LineOrder, ALineOfOneGlyphIsThatGlyphWithoutASpace) {
    struct Case {
        const char* text;
        float x0, x1;
    };
    for (const Case& c :
         {Case{"a", 0, 8}, Case{"\u05D0", 0, 8}, Case{"\u0301", 4, 4}, Case{" ", 0, 8}}) {
        Line line;
        line.add("x", 0, 8);
        line.add(c.text, c.x0, c.x1);
        line.add("y", 20, 28);
        for (std::size_t i = 0; i < 3; ++i) line.glyphs[i].text = line.texts[i];
        const auto ordered =
            order_line_glyphs(line.glyphs, std::vector<GlyphRange>{{1, 2}}, 10, line.buffers);
        EXPECT_EQ(std::vector<OrderedGlyph>(ordered.begin(), ordered.end()),
                  (std::vector<OrderedGlyph>{{1, false}}))
            << c.text;
    }
}

TEST(LineOrder, InterleavedPassesThatBarelyOverlapComeOutByPosition) {
    Line line;
    line.add("a", 0, 10);
    line.add("c", 20, 30);
    line.add("b", 8, 20);  // overlaps a by 2, less than a quarter height
    line.add("d", 30, 40);
    EXPECT_EQ(line.read({{0, 2}, {2, 4}}), "abcd");
}

TEST(LineOrder, OverlappingPassesStayTogetherWithAForcedSpace) {
    Line line;
    line.add("a", 0, 10);
    line.add("b", 10, 20);
    line.add("c", 20, 30);
    line.add("x", 12, 22);  // starts well inside the first pass
    line.add("y", 22, 32);
    line.add("z", 32, 42);
    EXPECT_EQ(line.read({{3, 6}, {0, 3}}), "abc xyz");
}

// Glyphs that tie on their left edge come by index, whichever of the line's
// pieces holds them and in whichever order the pieces come: the pieces of a
// scrambled line arrive in the order they were merged. Left-to-right and
// right-to-left lines alike, long enough to take the radix sort.
TEST(LineOrder, TiesComeByIndexWhateverThePieceOrder) {
    for (const bool rtl : {false, true}) {
        const char* letter = rtl ? "\u05D0" : "a";
        Line line;
        for (int i = 0; i < 300; ++i) {
            // Pairs of narrow glyphs at one place (too narrow to count as
            // overlapping), then a gap wider than a space.
            const float x = 20.0f * static_cast<float>(i / 2);
            line.add(letter, x, x + 1);
        }
        std::vector<GlyphRange> pieces;
        for (std::size_t first = 0; first < 300; first += 3) pieces.push_back({first, first + 3});
        const std::string expected = line.read(pieces);
        std::reverse(pieces.begin(), pieces.end());
        EXPECT_EQ(line.read(pieces), expected) << letter;
        std::rotate(pieces.begin(), pieces.begin() + 37, pieces.end());
        EXPECT_EQ(line.read(pieces), expected) << letter;
        // Each pair by index, the line by position, both turned round when
        // read from the right.
        std::vector<std::size_t> indices;
        for (const OrderedGlyph& g : order_line_glyphs(line.glyphs, pieces, 10, line.buffers))
            indices.push_back(g.index);
        if (rtl) std::reverse(indices.begin(), indices.end());
        std::vector<std::size_t> by_index(300);
        std::iota(by_index.begin(), by_index.end(), std::size_t{0});
        EXPECT_EQ(indices, by_index) << letter;
    }
}

// A tangle is placed as a whole at its leftmost edge, before a glyph that
// starts inside it without overlapping it enough to join.
TEST(LineOrder, ATangleGoesBeforeAGlyphInsideItsSpan) {
    Line line;
    line.add("a", 0, 10);
    line.add("b", 2, 3);   // overlaps a by less than a quarter height
    line.add("c", 4, 14);  // overlaps a by more: a and c are one tangle
    EXPECT_EQ(line.read({{0, 1}, {1, 2}, {2, 3}}), "a cb");
    EXPECT_EQ(line.read({{2, 3}, {1, 2}, {0, 1}}), "a cb");
}

// Lines ordered one after another share their lists: a line reads the same
// after others of every shape as it does first, ties and edges that are not
// finite included.
TEST(LineOrder, ALineReadsTheSameAfterOthers) {
    constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
    constexpr float kInf = std::numeric_limits<float>::infinity();
    struct Glyph {
        const char* text;
        float x0, x1;
    };
    struct Case {
        std::vector<Glyph> glyphs;
        std::vector<GlyphRange> ranges;
    };
    std::vector<Case> cases = {
        // Two tangles and lone glyphs between them.
        {{{"a", 0, 10}, {"b", 4, 14}, {"c", 20, 30}, {"d", 24, 34}, {"e", 16, 17}, {"f", 40, 50}},
         {{5, 6}, {3, 4}, {2, 3}, {1, 2}, {4, 5}, {0, 1}}},
        // A tangle of pieces of several glyphs, drawn out of order.
        {{{"a", 10, 20}, {"b", 0, 10}, {"c", 5, 15}, {"d", 15, 25}, {"e", 30, 40}},
         {{2, 4}, {0, 2}, {4, 5}}},
        // Equal left edges and both zeros.
        {{{"a", 0, 8}, {"b", -0.0f, 8}, {"c", 0, 8}, {"d", 10, 18}}, {{2, 3}, {0, 2}, {3, 4}}},
        // Edges that are undefined or infinite.
        {{{"a", kNan, 8}, {"b", 0, kNan}, {"c", -kInf, 5}, {"d", 3, kInf}, {"e", 9, 18}},
         {{4, 5}, {0, 1}, {3, 4}, {1, 3}}},
        // One piece out of order, and one glyph.
        {{{"c", 20, 28}, {"a", 0, 8}, {"b", 10, 18}}, {{0, 3}}},
        {{{"a", 0, 8}}, {{0, 1}}},
        // So many overlaps that the budget runs out: one tangle.
        {{}, {}},
    };
    for (int i = 0; i < 40; ++i) {
        const float x = static_cast<float>(i % 5);
        cases.back().glyphs.push_back({i % 2 ? "x" : "y", x, x + 30});
        cases.back().ranges.push_back(
            {static_cast<std::size_t>(i), static_cast<std::size_t>(i) + 1});
    }
    const auto fill = [](Line& line, const Case& c) {
        for (const Glyph& g : c.glyphs) line.add(g.text, g.x0, g.x1);
    };
    std::vector<std::string> alone;
    for (const Case& c : cases) {
        Line line;
        fill(line, c);
        alone.push_back(line.read(c.ranges));
    }
    Line shared;
    for (std::size_t round = 0; round < 2; ++round) {
        for (std::size_t k = 0; k < cases.size(); ++k) {
            const std::size_t i = round == 0 ? k : cases.size() - 1 - k;
            Line line;
            fill(line, cases[i]);
            line.buffers = std::move(shared.buffers);
            EXPECT_EQ(line.read(cases[i].ranges), alone[i]) << "case " << i;
            shared.buffers = std::move(line.buffers);
        }
    }
}

TEST(LineOrder, ZeroWidthGlyphsFollowTheGlyphsStartingBeforeThem) {
    Line line;
    line.add("a", 0, 10);
    line.add("b", 10, 20);
    line.add("c", 20, 30);
    line.add("^", 12, 12);
    line.add("'", 3, 3);
    std::string order = line.read({{0, 3}, {3, 5}});
    std::erase(order, ' ');
    EXPECT_EQ(order, "a'b^c");
}

TEST(LineOrder, SpacesGoWhereGapsExceedTheLowerThirdPlusAThreshold) {
    Line line;
    const char* letters[] = {"H", "e", "l", "l", "o", "w", "o", "r", "l", "d"};
    float x = 0;
    for (int i = 0; i < 10; ++i) {
        if (i == 5) x += 3;  // wider than 0.15 heights
        line.add(letters[i], x, x + 5);
        x += 5;
    }
    EXPECT_EQ(line.read({{0, 10}}), "Hello world");
}

// The gap a third of the way up raises the threshold only when above zero:
// glyphs 10 tall (a threshold of 1.5 plus that gap), with these gaps.
TEST(LineOrder, TheLowerThirdGapRaisesTheThresholdOnlyAboveZero) {
    struct Case {
        std::vector<float> gaps;
        const char* expected;
    };
    const Case cases[] = {
        {{-0.5f, -0.5f, 4}, "abc d"},         // overlapping glyphs: threshold 1.5
        {{0, 0, 2, 2}, "abc d e"},            // the third gap is 0: threshold 1.5
        {{2, 2, 2, 4}, "abcd e"},             // the third gap is 2: threshold 3.5
        {{-1, 2, 2, 4}, "abcd e"},            // one gap below zero, the third still 2
        {{-1, -1, 2, 2, 4, 4}, "abcde f g"},  // two below zero, the third 2
    };
    for (const Case& c : cases) {
        Line line;
        float x = 0;
        for (std::size_t i = 0; i <= c.gaps.size(); ++i) {
            if (i > 0) x += c.gaps[i - 1];
            line.add(std::string(1, static_cast<char>('a' + i)), x, x + 5);
            x += 5;
        }
        EXPECT_EQ(line.read({{0, c.gaps.size() + 1}}), c.expected);
    }
}

TEST(LineOrder, CjkAndComplexScriptsNeedWiderGaps) {
    struct Case {
        const char* glyph;
        float gap;
        bool space;
    };
    const Case cases[] = {
        {"\u4e2d", 7, true},  {"\u4e2d", 4, false},  // CJK: half a height
        {"\u0e01", 5, false}, {"\u0e01", 7, true},   // Thai: 0.6 heights
        {"a", 4, true},
    };
    for (const Case& c : cases) {
        Line line;
        float x = 0;
        for (int i = 0; i < 6; ++i) {
            if (i == 3) x += c.gap;
            line.add(c.glyph, x, x + 10);
            x += 10;
        }
        const std::string g = c.glyph;
        EXPECT_EQ(line.read({{0, 6}}),
                  c.space ? g + g + g + " " + g + g + g : g + g + g + g + g + g)
            << c.glyph << " " << c.gap;
    }
}

TEST(LineOrder, BlankGlyphsNeverTakeSpaces) {
    Line line;
    line.add(" ", 0, 5);
    line.add("a", 20, 25);
    line.add("\u00a0", 40, 45);
    line.add("b", 60, 65);
    EXPECT_EQ(line.read({{0, 4}}), " a\u00a0b");
}

TEST(LineOrder, RightToLeftLineReadsFromTheRightWithNumbersLeftToRight) {
    Line line;
    line.add("\u0628", 0, 8);  // the left word, read last
    line.add("\u0627", 8, 16);
    line.add("1", 30, 36);
    line.add("2", 36, 42);
    line.add("3", 42, 48);
    line.add("\u062a", 62, 70);  // the right word, read first
    line.add("\u062b", 70, 78);
    EXPECT_EQ(line.read({{0, 7}}), "\u062b\u062a 123 \u0627\u0628");
}

TEST(LineOrder, LeftToRightTextInsideARightToLeftLineKeepsItsOrder) {
    Line line;
    line.add("P", 0, 6);
    line.add("D", 6, 12);
    line.add("F", 12, 18);
    line.add("\u0627", 30, 38);
    line.add("\u0628", 38, 46);
    line.add("\u062a", 46, 54);
    line.add("\u062b", 54, 62);  // more right-to-left letters than Latin ones
    EXPECT_EQ(line.read({{0, 7}}), "\u062b\u062a\u0628\u0627 PDF");
}

TEST(LineOrder, NumberWithSeparatorAndPercentStaysOneNumber) {
    Line line;
    line.add("\u0627", 40, 48);
    line.add("\u0628", 48, 56);
    line.add("1", 0, 6);
    line.add(".", 6, 8);
    line.add("5", 8, 14);
    line.add("%", 14, 20);
    EXPECT_EQ(line.read({{0, 6}}), "\u0628\u0627 1.5%");
}

}  // namespace
}  // namespace ts::text
