#include "text/text_lines.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <limits>
#include <numeric>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "text/float_order.hpp"
#include "text/fragment_merge.hpp"
#include "text/text_blocks.hpp"

namespace ts::text {
namespace {

struct Page {
    std::vector<std::string> texts;
    std::vector<FrameBox> boxes;

    void add(std::string text, float x0, float y0, float w = 6, float h = 10) {
        texts.push_back(std::move(text));
        boxes.push_back({x0, y0, x0 + w, y0 + h});
    }
    // Each character of `word` one glyph, 6 wide, from x on the line at y.
    void word(const std::string& word, float x, float y, float h = 10) {
        for (char c : word) {
            add(std::string(1, c), x, y, 0.6f * h, h);
            x += 0.6f * h;
        }
    }
    std::vector<AssemblyItem> items() const {
        std::vector<AssemblyItem> out;
        for (std::size_t i = 0; i < texts.size(); ++i) out.push_back({texts[i], boxes[i]});
        return out;
    }
    // The assembled text: a line feed between lines, a space where flagged.
    std::string read() const {
        const auto items_ = items();
        const LineAssembly a = assemble_text_lines(items_);
        EXPECT_EQ(a.order.size(), a.line_ids.size());
        EXPECT_EQ(a.order.size(), a.space_before.size());
        std::string out;
        for (std::size_t k = 0; k < a.order.size(); ++k) {
            if (k > 0 && a.line_ids[k] != a.line_ids[k - 1]) {
                EXPECT_EQ(a.line_ids[k], a.line_ids[k - 1] + 1);
                out += '\n';
            } else if (a.space_before[k]) {
                out += ' ';
            }
            out += texts[a.order[k]];
        }
        return out;
    }
};

TEST(TextLines, EmptyInputGivesEmptySequences) {
    const LineAssembly a = assemble_text_lines({});
    EXPECT_TRUE(a.order.empty() && a.line_ids.empty() && a.space_before.empty());
}

TEST(TextLines, GlyphDrawnTwiceInPlaceIsReadOnce) {
    Page page;
    page.add("a", 0, 0);
    page.add("a", 0.5f, 0.5f);  // the stroke pass of the same glyph
    page.add("b", 6, 0);
    page.add("c", 12, 0);
    EXPECT_EQ(page.read(), "abc");
}

TEST(TextLines, HeadingDrawnTwiceInFullIsReadOnce) {
    Page page;
    page.word("Heading", 0, 0, 20);
    page.word("Heading", 1, 1, 20);  // a shadow less than 0.2 heights off
    page.word("Body", 0, 40);
    EXPECT_EQ(page.read(), "Heading\nBody");
}

// Copies of lines drawn again close to where they stand (shadows, fake
// bold), after other lines, next to other fragments or across the edge of
// the grid the search keys places by: the page reads as it does without them.
TEST(TextLines, LinesDrawnAgainNearTheirPlaceAreReadOnce) {
    struct Line {
        const char* text;
        float x, y;
    };
    struct Case {
        const char* name;
        std::vector<Line> lines;
        std::vector<Line> copies;
    };
    const Case cases[] = {
        {"after other lines",
         {{"Title", 0, 100}, {"Body", 0, 40}, {"More", 0, 0}},
         {{"Title", 0.5f, 100.5f}}},
        {"after lone glyphs",
         {{"x", 200, 300}, {"y", 300, 400}, {"Title", 0, 100}, {"z", 300, 200}, {"Body", 0, 40}},
         {{"Body", 0.5f, 40.5f}, {"Title", 0.5f, 100.5f}}},
        {"beside another fragment",
         {{"Alpha", 0, 100}, {"Omega", 4.5f, 100}},
         {{"Omega", 5, 100.5f}, {"Alpha", 0.5f, 100.5f}}},
        {"across a cell edge", {{"Title", 3.9f, 100}}, {{"Title", 4.3f, 100.2f}}},
        {"three times", {{"Title", 0, 100}}, {{"Title", 0.5f, 0.5f + 100}, {"Title", 1, 101}}},
        {"each line twice, in turn",
         {{"One", 0, 100}, {"Two", 0, 60}},
         {{"One", 0.5f, 100}, {"Two", 0.5f, 60}, {"One", 1, 100.5f}}},
    };
    for (const Case& c : cases) {
        Page page;
        for (const Line& line : c.lines) page.word(line.text, line.x, line.y, 20);
        const std::string without = page.read();
        for (const Line& line : c.copies) page.word(line.text, line.x, line.y, 20);
        EXPECT_EQ(page.read(), without) << c.name;
    }
}

// Boxes with an infinite or undefined edge go the slow way through fragment
// finding; their lines read as pinned here.
TEST(TextLines, GlyphsWithoutFiniteEdgesAreReadAsPinned) {
    const float inf = std::numeric_limits<float>::infinity();
    const std::pair<float, const char*> cases[] = {
        {inf, "a\ng\nbc def\nhi\nx"},
        {-inf, "a\nbc de f\nghi\nx"},
        {std::nanf(""), "a\nbc def\nhig\nx"},
    };
    for (const auto& [bad, expected] : cases) {
        Page page;
        page.word("abc", 10, 10);
        page.word("def", 40, 10);
        page.word("ghi", 10, 30);
        page.add("x", 60, 30);
        page.boxes[0].y1 = bad;   // the "a", which starts its line
        page.boxes[4].x1 = bad;   // the "e"
        page.boxes[6].x0 = bad;   // the "g"
        page.boxes[10].y1 = bad;  // the "x"
        EXPECT_EQ(page.read(), expected) << bad;
    }
}

TEST(TextLines, WideGapSplitsALine) {
    Page page;
    page.word("left", 0, 0);
    page.word("right", 24 + 31, 0);  // more than 3 heights after "left"
    EXPECT_EQ(page.read(), "left\nright");
}

TEST(TextLines, SuperscriptJoinsOnlyWhenItTouches) {
    for (float gap : {0.0f, 7.0f}) {
        Page page;
        page.add("x", 0, 0, 6, 10);
        page.add("2", 6 + gap, -2, 3.6f, 6);  // middle 0.4 body heights higher
        EXPECT_EQ(page.read(), gap == 0 ? "x2" : "x\n2") << gap;
    }
}

TEST(TextLines, LeftColumnComesBeforeARightColumnThatStartsHigher) {
    Page page;
    for (int i = 0; i < 3; ++i) page.word("left" + std::to_string(i), 0, 100 + 12.0f * i);
    for (int i = 0; i < 4; ++i) page.word("right" + std::to_string(i), 120, 90 + 12.0f * i);
    EXPECT_EQ(page.read(), "left0\nleft1\nleft2\nright0\nright1\nright2\nright3");
}

TEST(TextLines, SmallPrintBelowAParagraphIsABlockOfItsOwn) {
    Page page;
    for (int i = 0; i < 3; ++i) page.word("line" + std::to_string(i), 0, 12.0f * i);
    page.word("small", 0, 36, 5);
    page.word("print", 0, 42, 5);
    const auto items = page.items();
    const LineAssembly a = assemble_text_lines(items);
    EXPECT_EQ(page.read(), "line0\nline1\nline2\nsmall\nprint");
}

TEST(TextLines, LineDrawnInShuffledPiecesIsReassembled) {
    Page page;
    std::vector<int> order(20);
    std::iota(order.begin(), order.end(), 0);
    std::shuffle(order.begin(), order.end(), std::mt19937(7));
    const std::string letters = "abcdefghijklmnopqrst";
    for (int i : order) page.add(std::string(1, letters[i]), 6.0f * i, 0);
    EXPECT_EQ(page.read(), letters);
}

// Lines of glyphs drawn left to right and the same glyphs drawn in a
// scrambled order. Glyphs close enough to join read exactly alike; lone
// glyphs on one row, which join only when drawn one after the other, keep
// their order, but each scrambled one is a line of its own.
TEST(TextLines, ScrambledAndInOrderRowsReadAlike) {
    struct Case {
        const char* name;
        float pitch;  // from one glyph's left edge to the next; glyphs are 6 wide
        int lines;
        bool same_lines;  // whether the line breaks and spaces agree too
    };
    for (const Case& c : {Case{"touching", 6, 3, true}, Case{"letter-spaced", 7.5f, 3, true},
                          Case{"lone", 30, 1, false}}) {
        const std::string text = "the quick brown fox jumps over the lazy dog";
        struct Glyph {
            std::string text;
            float x, y;
        };
        std::vector<Glyph> glyphs;
        std::string expected;
        for (int line = 0; line < c.lines; ++line) {
            expected += (line > 0 ? "\n" : "") + text;
            for (std::size_t i = 0; i < text.size(); ++i)
                if (text[i] != ' ')
                    glyphs.push_back({std::string(1, text[i]), c.pitch * static_cast<float>(i),
                                      14.0f * static_cast<float>(line)});
        }
        Page in_order, scrambled;
        for (const Glyph& g : glyphs) in_order.add(g.text, g.x, g.y);
        std::shuffle(glyphs.begin(), glyphs.end(), std::mt19937(11));
        for (const Glyph& g : glyphs) scrambled.add(g.text, g.x, g.y);

        if (c.same_lines) {
            EXPECT_EQ(in_order.read(), expected) << c.name;
            EXPECT_EQ(scrambled.read(), expected) << c.name;
        } else {
            const auto letters = [](std::string s) {
                std::erase_if(s, [](char ch) { return ch == ' ' || ch == '\n'; });
                return s;
            };
            EXPECT_EQ(letters(in_order.read()), letters(expected)) << c.name;
            EXPECT_EQ(letters(scrambled.read()), letters(expected)) << c.name;
        }
    }
}

// A fragment with the ranges merged into it, as the restart merge keeps them.
struct RestartFragment {
    Fragment fragment;
    std::vector<GlyphRange> extra;
};

// The fragment merge as first stated: the whole pair search starts again
// from the front after every merge.
std::vector<RestartFragment> merge_fragments_by_restart(const std::vector<Fragment>& start) {
    std::vector<RestartFragment> fragments;
    for (const Fragment& f : start) fragments.push_back({f, {}});
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t a = 0; a < fragments.size() && !merged; ++a) {
            for (std::size_t b = 0; b < fragments.size() && !merged; ++b) {
                if (a == b || !fragments_mergeable(fragments[a].fragment, fragments[b].fragment))
                    continue;
                RestartFragment& into = fragments[a];
                const RestartFragment& from = fragments[b];
                absorb_fragment(into.fragment, from.fragment);
                into.extra.push_back(from.fragment.own);
                into.extra.insert(into.extra.end(), from.extra.begin(), from.extra.end());
                fragments.erase(fragments.begin() + static_cast<std::ptrdiff_t>(b));
                merged = true;
            }
        }
    }
    return fragments;
}

std::vector<Fragment> random_fragments(std::mt19937& rng, std::size_t n, bool hostile) {
    std::uniform_real_distribution<float> x(0, 400), width(1, 40), jitter(-1.5f, 1.5f),
        height(6, 16);
    std::uniform_int_distribution<int> baseline(0, 12);
    std::vector<Fragment> out;
    for (std::size_t i = 0; i < n; ++i) {
        const float h = height(rng);
        const float y = 14.0f * static_cast<float>(baseline(rng)) + jitter(rng);
        const float x0 = x(rng);
        Fragment f{{i, i + 1}, {x0, y, x0 + width(rng), y + h}, h};
        if (hostile && i % 17 == 0) f.box.y1 = std::nanf("");
        if (hostile && i % 23 == 0) f.box.x1 = std::numeric_limits<float>::infinity();
        if (hostile && i % 29 == 0) f.height = 0.1f;
        out.push_back(f);
    }
    return out;
}

// Glyph-sized fragments on one row, `pitch` apart, in a scrambled order:
// they join (pitch 6) or stay apart (pitch 30).
std::vector<Fragment> scrambled_row(std::mt19937& rng, std::size_t n, float pitch) {
    std::vector<std::size_t> slots(n);
    std::iota(slots.begin(), slots.end(), 0);
    std::shuffle(slots.begin(), slots.end(), rng);
    std::vector<Fragment> out;
    for (std::size_t i = 0; i < n; ++i) {
        const float x0 = pitch * static_cast<float>(slots[i]);
        out.push_back({{i, i + 1}, {x0, 40, x0 + 6, 50}, 10});
    }
    return out;
}

bool same_fragments(const std::vector<RestartFragment>& expected, const std::vector<Fragment>& a,
                    const MergedRanges& merged) {
    if (a.size() != expected.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const Fragment& e = expected[i].fragment;
        const auto extra = merged.of(i);
        if (!(a[i].own == e.own) ||
            !std::equal(extra.begin(), extra.end(), expected[i].extra.begin(),
                        expected[i].extra.end()) ||
            std::memcmp(&a[i].box, &e.box, sizeof(FrameBox)) != 0 ||
            std::memcmp(&a[i].height, &e.height, sizeof(float)) != 0)
            return false;
    }
    return true;
}

// Groups merged through the index alone, as the merge chooses, and by
// looking at every fragment alone.
constexpr std::size_t kMergeWays[] = {0, kListedMergeAtMost,
                                      std::numeric_limits<std::size_t>::max()};

// Whether every merge way gives what the restart merge gives from `start`.
::testing::AssertionResult merges_as_by_restart(const std::vector<Fragment>& start) {
    const auto expected = merge_fragments_by_restart(start);
    for (std::size_t listed_at_most : kMergeWays) {
        auto fragments = start;
        const MergedRanges merged = merge_fragments(fragments, listed_at_most).value();
        if (!same_fragments(expected, fragments, merged))
            return ::testing::AssertionFailure() << "listed at most " << listed_at_most;
    }
    return ::testing::AssertionSuccess();
}

TEST(FragmentMerge, IndexedMergeGivesTheRestartResult) {
    std::mt19937 rng(11);
    for (int round = 0; round < 200; ++round) {
        ASSERT_TRUE(merges_as_by_restart(random_fragments(rng, 5 + round % 60, round % 3 == 0)))
            << "round " << round;
    }
    for (float pitch : {6.0f, 30.0f}) {
        ASSERT_TRUE(merges_as_by_restart(scrambled_row(rng, 300, pitch))) << "pitch " << pitch;
    }
}

// Fragments from boxes {x0, y0, x1, y1} and heights, numbered in order.
std::vector<Fragment> fragments_of(const std::vector<std::pair<FrameBox, float>>& boxes) {
    std::vector<Fragment> out;
    for (std::size_t i = 0; i < boxes.size(); ++i)
        out.push_back({{i, i + 1}, boxes[i].first, boxes[i].second});
    return out;
}

// Sets where the index must be exact: groups along a row with lone
// fragments between them (which never reach the index), a tall fragment
// that widens every group's reach, a row that holds only a wide fragment,
// boxes turned inside out (whose span moves as they grow), a fragment that
// only a line merged from pieces reaches, also where the grouping's first
// pass leaves it alone, and fragments that tie in place; each in several
// scrambled orders.
TEST(FragmentMerge, CraftedRowsGiveTheRestartResult) {
    using Boxes = std::vector<std::pair<FrameBox, float>>;
    const auto row = [](int count, float pitch, float width, bool inside_out) {
        Boxes out;
        for (int i = 0; i < count; ++i) {
            const float x = pitch * static_cast<float>(i);
            const bool flip = inside_out && i % 2 == 0;
            out.push_back({{flip ? x + width : x, 0, flip ? x : x + width, 10}, 10});
        }
        return out;
    };
    Boxes groups = {{{0, 0, 6, 10}, 10},     {{6, 0, 12, 10}, 10},    {{50, 0, 56, 10}, 10},
                    {{100, 0, 106, 10}, 10}, {{112, 0, 118, 10}, 10}, {{200, 0, 206, 10}, 10},
                    {{124, 0, 130, 10}, 10}, {{300, 0, 306, 10}, 10}};
    Boxes tall = groups;
    tall.push_back({{1000, 0, 1010, 60}, 60});
    // A line of pieces at midline `line_mid` whose right end has a piece
    // set `climb` up or down, so that the merged line's midline moves that
    // way, and a fragment at midline `lone_mid` left of the line, from
    // `lone_left` to 10 short of it: two rows of the grouping from the line
    // and far from the end piece, it stays alone in the grouping's first
    // pass, yet the merged line reaches it. A fragment far off sets the
    // lowest midline at 0, so that the rows fall as the cases need. With
    // `second_mid`, a second fragment there, 10 left of the first, that
    // only the line with the first fragment taken in reaches. With
    // `crowd_left` and `crowd_right`, fragments far apart in the first one's
    // row, left of it and right of the line, among which it is looked up.
    const auto lone_beyond = [](float line_mid, float climb, float lone_mid, float lone_left,
                                float second_mid = 0, int crowd_left = 0, int crowd_right = 0) {
        Boxes out = {{{1000, -5, 1006, 5}, 10}};
        for (int i = 0; i <= 16; ++i) {
            const float x = 6.0f * static_cast<float>(i), mid = line_mid + (i == 16 ? climb : 0);
            out.push_back({{x, mid - 5, x + 6, mid + 5}, 10});
        }
        out.push_back({{lone_left, lone_mid - 5, -10, lone_mid + 5}, 10});
        if (second_mid != 0)
            out.push_back({{lone_left - 20, second_mid - 5, lone_left - 10, second_mid + 5}, 10});
        for (int i = 0; i < crowd_left + crowd_right; ++i) {
            const float x = i < crowd_left ? lone_left - 40.0f * static_cast<float>(i + 1)
                                           : 200 + 40.0f * static_cast<float>(i - crowd_left);
            out.push_back({{x, lone_mid - 5, x + 6, lone_mid + 5}, 10});
        }
        return out;
    };
    struct Case {
        std::string name;
        Boxes boxes;
    };
    std::vector<Case> cases = {
        {"groups and lone fragments", groups},
        {"a tall fragment far off", tall},
        {"a row holding only a wide fragment",
         {{{0, 0, 0.1f, 0.1f}, 0.1f},
          {{0.1f, 0.02f, 40, 0.12f}, 0.1f},
          {{41, 0, 41.1f, 0.1f}, 0.1f}}},
        {"boxes turned inside out", row(40, 6, 6, true)},
        // The three pieces on the left merge into one line, whose midline
        // then lies close enough to the last fragment's to take it in,
        // though no piece alone lies that close.
        {"a fragment only a merged line reaches",
         {{{0, 0, 6, 10}, 10},
          {{6, 2.5f, 12, 12.5f}, 10},
          {{12, 2.5f, 18, 12.5f}, 10},
          {{29, -1, 35, 9}, 10}}},
        // Four pieces climbing step by step merge into one line, whose
        // midline then lies close enough to the last fragment's to take it
        // in, though that fragment lies beside the lowest piece alone and
        // its midline is far from that piece's and close only to pieces far
        // along the line.
        {"a fragment only a merged line's midline reaches",
         {{{0, -5, 6, 5}, 10},
          {{6, -2.1f, 12, 7.9f}, 10},
          {{12, 0.8f, 18, 10.8f}, 10},
          {{18, 3.7f, 24, 13.7f}, 10},
          {{-8, 2, -2, 12}, 10}}},
        // Fragments at the far ends of the float range widen the steps in
        // which the grouping counts left edges, and the topmost one pushes
        // the rows to their limit.
        {"a line among fragments far off in every direction",
         {{{0, 0, 6, 10}, 10},
          {{-1e30f, 0, -1e30f, 10}, 10},
          {{12, 0, 18, 10}, 10},
          {{0, 1e30f, 6, 1e30f}, 10},
          {{6, 0, 12, 10}, 10},
          {{1e30f, 0, 1e30f, 10}, 10},
          {{24, 2, 30, 12}, 10}}},
        // All on one row, so that the left edges take every bit of the
        // grouping's keys.
        {"a line with fragments far off along it",
         {{{0, 0, 6, 10}, 10},
          {{-1e30f, 0, -1e30f, 10}, 10},
          {{6, 0, 12, 10}, 10},
          {{1e30f, 0, 1e30f, 10}, 10},
          {{12, 0, 18, 10}, 10}}},
        // The grouping counts left edges in steps; within one step the
        // first two come out of order, the first of them beyond reach of
        // the leftmost fragment, which the second still joins.
        {"left edges out of order within one step",
         {{{14.2f, 0, 20.2f, 10}, 10},
          {{11.8f, 0, 17.8f, 10}, 10},
          {{0, 0, 1, 10}, 10},
          {{-1.5f, 100, -1.4f, 110}, 10}}},
        {"a lone fragment above that only a merged line reaches",
         lone_beyond(3.05f, 2.9f, 6.3f, -16)},
        {"a lone fragment below that only a merged line reaches",
         lone_beyond(9.35f, -2.9f, 6.15f, -16)},
        {"a wide lone fragment that only a merged line reaches",
         lone_beyond(3.05f, 2.9f, 6.3f, -300)},
        {"a lone fragment that only a merged line with another reaches",
         lone_beyond(3.05f, 2.9f, 6.3f, -300, 2.0f)},
        {"ties in place",
         {{{0, 0, 6, 10}, 10},
          {{0, 0, 6, 10}, 10},
          {{6, 0, 12, 10}, 10},
          {{6, 0, 12, 10}, 10},
          {{40, 0, 46, 10}, 10},
          {{40, 0, 46, 10}, 10}}},
    };
    // Many groups right of a row of many lone fragments, which they reach
    // along as the widest lone fragment far off may, use up the looks at lone fragments before the
    // merged line's group is looked up: the walk must then find the lone
    // fragment that the line reaches. The fragment lowest of all keeps the
    // line's rows as above.
    {
        Boxes boxes = lone_beyond(3.05f, 2.9f, 6.3f, -16);
        boxes.push_back({{-5000, -36, -4994, -26}, 10});
        boxes.push_back({{0, 995, 40000, 1005}, 10});
        for (int k = 0; k < 150; ++k) {
            const float x = 100.0f * static_cast<float>(k);
            boxes.push_back({{x, -35, x + 6, -25}, 10});
            boxes.push_back({{x + 15000, -32, x + 15006, -22}, 10});
            boxes.push_back({{x + 15000, -28, x + 15006, -18}, 10});
        }
        cases.push_back({"many groups over a row of many lone fragments", boxes});
    }
    // The lone fragment at every place among 16 others in its row.
    for (int left = 0; left <= 16; ++left)
        cases.push_back({"a lone fragment with " + std::to_string(left) +
                             " of 16 others left of it that only a merged line reaches",
                         lone_beyond(3.05f, 2.9f, 6.3f, -16, 0, left, 16 - left)});
    std::mt19937 rng(17);
    for (const Case& c : cases) {
        Boxes boxes = c.boxes;
        for (int order = 0; order < 6; ++order) {
            EXPECT_TRUE(merges_as_by_restart(fragments_of(boxes))) << c.name << ", order " << order;
            std::shuffle(boxes.begin(), boxes.end(), rng);
        }
    }
}

// Rows of glyph-sized fragments stacked closer than the merge's grouping
// tells apart, so that they fall into groups of more than 64 fragments,
// which the merge cuts where midlines leave a wide gap: rows whose
// midlines lie just within the pair test's reach of each other (which
// must not be cut apart), just at it and just beyond; a stray fragment
// between two rows; a taller fragment, which widens the gap a cut needs;
// a row of smaller glyphs, whose pairs the test measures by the smaller
// height; and rows of pieces set up and down, whose merged lines' midlines
// move, also where the gap between two rows' midlines runs from a raised
// piece of one to a lowered piece of the next across midlines of neither.
// Each in several scrambled orders.
TEST(FragmentMerge, StackedRowsGiveTheRestartResult) {
    using Boxes = std::vector<std::pair<FrameBox, float>>;
    // `count` pieces of height `h` along a row with midline `mid`, every
    // other one raised by `wave`.
    const auto row = [](Boxes& out, int count, float mid, float h, float wave) {
        for (int i = 0; i < count; ++i) {
            const float x = 6.0f * static_cast<float>(i);
            const float y = mid - h / 2 + (i % 2 ? wave : 0.0f);
            out.push_back({{x, y, x + 6, y + h}, h});
        }
    };
    struct Case {
        const char* name;
        std::vector<float> mids;  // of rows of 40 pieces of height 10
        float stray_mid;          // a lone piece there, when not 0
        float tall;               // a piece of that height far along, when not 0
        float small_row_mid;      // a row of pieces of height 7 there, when not 0
        float wave;
    };
    const std::vector<Case> cases = {
        {"midlines just within reach", {0, 2.99f, 5.98f}, 0, 0, 0, 0},
        {"midlines just at reach", {0, 3.0f, 6.0f}, 0, 0, 0, 0},
        {"midlines just beyond reach", {0, 3.01f, 6.02f}, 0, 0, 0, 0},
        {"rows a cut apart, a stray piece between", {0, 4.5f}, 2.2f, 0, 0, 0},
        {"a taller piece widens the gap", {0, 3.5f, 7.0f}, 0, 14, 0, 0},
        {"a row of smaller glyphs", {0, 3.5f}, 0, 0, 5.6f, 0},
        {"pieces set up and down", {0, 4.0f, 8.0f}, 0, 0, 0, 1.5f},
        {"pieces set up and down, rows closer than a cut", {0, 3.5f, 7.0f}, 0, 0, 0, 1.0f},
    };
    std::mt19937 rng(23);
    for (const Case& c : cases) {
        Boxes boxes;
        for (float mid : c.mids) row(boxes, 40, mid, 10, c.wave);
        if (c.stray_mid != 0) boxes.push_back({{100, c.stray_mid - 5, 106, c.stray_mid + 5}, 10});
        if (c.tall != 0) boxes.push_back({{300, -c.tall / 2, 306, c.tall / 2}, c.tall});
        if (c.small_row_mid != 0) row(boxes, 40, c.small_row_mid, 7, 0);
        for (int order = 0; order < 4; ++order) {
            std::shuffle(boxes.begin(), boxes.end(), rng);
            EXPECT_TRUE(merges_as_by_restart(fragments_of(boxes))) << c.name << ", order " << order;
        }
    }
}

// Rows of glyph-sized fragments that join, one edge or height of one
// fragment undefined or infinite, and pairs whose gap lies just at the
// reach: the listed search passes over fragments eight at a time, and must
// pass over none that the pair test would take, also in the lanes past the
// last fragment of a group whose size is not a multiple of eight.
TEST(FragmentMerge, OddEdgesAndReachGiveTheRestartResult) {
    using Boxes = std::vector<std::pair<FrameBox, float>>;
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const auto row = [](int count) {
        Boxes out;
        for (int i = 0; i < count; ++i) {
            const float x = 6.0f * static_cast<float>(i);
            out.push_back({{x, 0, x + 5, 10}, 10});
        }
        return out;
    };
    std::vector<std::pair<std::string, Boxes>> cases;
    for (const float odd : {nan, inf, -inf}) {
        for (int field = 0; field < 5; ++field) {
            Boxes boxes = row(7);
            auto& [box, height] = boxes[3];
            float* const fields[] = {&box.x0, &box.x1, &box.y0, &box.y1, &height};
            *fields[field] = odd;
            cases.push_back(
                {"field " + std::to_string(field) + " = " + std::to_string(odd), boxes});
        }
    }
    // b's gap to a at the reach itself (no join), a step below it (a join),
    // with equal and unequal heights, and a third fragment past the pair.
    const float reach = 1.2f * 10.0f;
    for (const float gap : {reach, std::nextafter(reach, 0.0f), std::nextafter(reach, 99.0f)}) {
        for (const float other : {10.0f, 13.0f}) {
            const float x = 5 + gap;
            cases.push_back({"gap " + std::to_string(gap) + ", height " + std::to_string(other),
                             {{{0, 0, 5, 10}, 10},
                              {{x, 0, x + 5, other}, other},
                              {{x + 40, 0, x + 45, 10}, 10}}});
        }
    }
    // b's midline apart from a's by 0.3 of the smaller height itself (no
    // join), a little below it (a join) and a little above, with equal and
    // unequal heights: the listed search's midline limit is the queried
    // fragment's, whichever of the two is smaller. (A step of one unit in
    // the last place is lost in the midline's rounding.)
    const float mid_reach = 0.3f * 10.0f;
    for (const float apart : {mid_reach, mid_reach - 0.001f, mid_reach + 0.001f}) {
        for (const float other : {10.0f, 13.0f}) {
            const float y0 = 5 + apart - other / 2;
            cases.push_back(
                {"midlines " + std::to_string(apart) + " apart, height " + std::to_string(other),
                 {{{0, 0, 5, 10}, 10}, {{6, y0, 11, y0 + other}, other}, {{50, 0, 55, 10}, 10}}});
        }
    }
    std::mt19937 rng(23);
    for (auto& [name, boxes] : cases) {
        for (int order = 0; order < 6; ++order) {
            EXPECT_TRUE(merges_as_by_restart(fragments_of(boxes))) << name << ", order " << order;
            std::shuffle(boxes.begin(), boxes.end(), rng);
        }
    }
}

// An undefined x edge drops out of the gap, so that a fragment with one
// joins others anywhere along its line, also far off, between sizes and
// past fragments that do not join: the index must find those partners as
// the listed search does.
TEST(FragmentMerge, UndefinedEdgesJoinAlikeThroughIndexAndList) {
    using Boxes = std::vector<std::pair<FrameBox, float>>;
    const float nan = std::nanf("");
    const std::pair<std::string, Boxes> cases[] = {
        {"left edge undefined, partner far left", {{{0, 0, 5, 10}, 10}, {{nan, 0, 400, 10}, 10}}},
        {"right edge undefined, partner far right",
         {{{nan, 0, 5, 10}, 10}, {{-10, 0, nan, 10}, 10}, {{900, 0, 905, 10}, 10}}},
        {"undefined edges facing each other", {{{0, 0, nan, 10}, 10}, {{nan, 0, 700, 10}, 10}}},
        {"undefined edges turned away", {{{nan, 0, 5, 10}, 10}, {{300, 0, nan, 10}, 10}}},
        {"undefined on one side, joined through a fragment that is not",
         {{{nan, 0, 300, 10}, 10}, {{nan, 0, 600, 10}, 10}, {{0, 0, 5, 10}, 10}}},
        {"smaller partner on another level",
         {{{0, 0, 5, 7}, 7}, {{nan, -1, 600, 8}, 9}, {{50, 20, 55, 30}, 10}}},
        {"line of glyphs between",
         {{{nan, 0, 500, 10}, 10},
          {{100, 0, 105, 10}, 10},
          {{106, 0, 111, 10}, 10},
          {{112, 0, 117, 10}, 10},
          {{nan, 40, 90, 50}, 10},
          {{0, 0, 5, 10}, 10}}},
    };
    std::mt19937 rng(29);
    for (auto [name, boxes] : cases) {
        for (int order = 0; order < 6; ++order) {
            EXPECT_TRUE(merges_as_by_restart(fragments_of(boxes))) << name << ", order " << order;
            std::shuffle(boxes.begin(), boxes.end(), rng);
        }
    }
}

// Steps of block building and block order as first stated: every block is
// looked at for every fragment and for every choice.
struct ScanBlock {
    std::vector<std::size_t> fragments;
    FrameBox box;
};

std::vector<ScanBlock> build_blocks_by_scan(const std::vector<Fragment>& fragments) {
    std::vector<std::size_t> by_top(fragments.size());
    std::iota(by_top.begin(), by_top.end(), 0);
    std::stable_sort(by_top.begin(), by_top.end(), [&](std::size_t a, std::size_t b) {
        return total_less(fragments[a].box.y0, fragments[b].box.y0);
    });
    std::vector<ScanBlock> blocks;
    for (std::size_t fi : by_top) {
        const Fragment& f = fragments[fi];
        bool placed = false;
        for (ScanBlock& block : blocks) {
            const Fragment& last = fragments[block.fragments.back()];
            const float below = f.box.y0 - last.box.y1;
            const bool near =
                -0.5f * last.height < below && below < 1.1f * max_f(f.height, last.height);
            const float overlap = min_f(f.box.x1, block.box.x1) - max_f(f.box.x0, block.box.x0);
            const float narrower = min_f(f.box.x1 - f.box.x0, block.box.x1 - block.box.x0);
            if (near && overlap > 0.3f * max_f(narrower, 1.0f) &&
                std::fabs(last.height / f.height - 1.0f) < 0.6f) {
                block.fragments.push_back(fi);
                block.box = {min_f(block.box.x0, f.box.x0), min_f(block.box.y0, f.box.y0),
                             max_f(block.box.x1, f.box.x1), max_f(block.box.y1, f.box.y1)};
                placed = true;
                break;
            }
        }
        if (!placed) blocks.push_back({{fi}, f.box});
    }
    return blocks;
}

std::vector<std::size_t> order_blocks_by_scan(const std::vector<Block>& blocks) {
    std::vector<std::size_t> remaining(blocks.size());
    std::iota(remaining.begin(), remaining.end(), 0);
    std::vector<std::size_t> order;
    while (!remaining.empty()) {
        std::size_t t = remaining.front();
        for (std::size_t b : remaining)
            if (total_less(blocks[b].box.y0, blocks[t].box.y0)) t = b;
        const FrameBox& tb = blocks[t].box;
        std::optional<std::size_t> chosen;
        for (std::size_t b : remaining) {
            const FrameBox& bb = blocks[b].box;
            const float overlap = min_f(bb.y1, tb.y1) - max_f(bb.y0, tb.y0);
            if (bb.x1 <= tb.x0 + 1 && overlap > 0.5f * min_f(bb.y1 - bb.y0, tb.y1 - tb.y0) &&
                (!chosen || total_less(bb.x0, blocks[*chosen].box.x0)))
                chosen = b;
        }
        const std::size_t emit = chosen.value_or(t);
        order.push_back(emit);
        std::erase(remaining, emit);
    }
    return order;
}

// Whether `layout` holds the blocks the scan builds of `fragments`: the same
// fragments in each, in order, and with `boxes` the same boxes, bit for bit.
::testing::AssertionResult blocks_as_scanned(const std::vector<Fragment>& fragments,
                                             const BlockLayout& layout, bool boxes = true) {
    const auto expected = build_blocks_by_scan(fragments);
    if (layout.blocks.size() != expected.size())
        return ::testing::AssertionFailure()
               << layout.blocks.size() << " blocks where the scan gives " << expected.size();
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const auto own = layout.fragments_of(layout.blocks[i]);
        if (std::vector<std::size_t>(own.begin(), own.end()) != expected[i].fragments)
            return ::testing::AssertionFailure() << "block " << i << " holds other fragments";
        if (boxes && std::memcmp(&layout.blocks[i].box, &expected[i].box, sizeof(FrameBox)) != 0)
            return ::testing::AssertionFailure() << "block " << i << " has another box";
    }
    return ::testing::AssertionSuccess();
}

TEST(TextBlocks, IndexedBlocksGiveTheScanResult) {
    std::mt19937 rng(5);
    for (int round = 0; round < 200; ++round) {
        const bool hostile = round % 4 == 0;
        const auto fragments = random_fragments(rng, 5 + round % 80, hostile);
        const BlockLayout layout = build_blocks(fragments, !hostile).value();
        ASSERT_EQ(layout.fragments.size(), fragments.size()) << "round " << round;
        ASSERT_TRUE(blocks_as_scanned(fragments, layout)) << "round " << round;
        ASSERT_EQ(order_blocks(layout.blocks), order_blocks_by_scan(layout.blocks))
            << "round " << round;
    }
    for (std::size_t n : {2u, 50u, 400u}) {
        const auto blocks = build_blocks(scrambled_row(rng, n, 30)).value().blocks;
        ASSERT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << n << " lone glyphs";
    }
}

// The order by right edge leaves out blocks whose vertical edges are odd or
// whose right edge is undefined: the blocks it keeps must keep their own
// places wherever the ones left out stand (none, first, between, last,
// all). Two columns of three lines beside each other, and a block beside
// them, the odd ones among them.
TEST(TextBlocks, BlocksLeftOutOfTheRightEdgeOrderKeepTheScanOrder) {
    const float nan = std::nanf("");
    const std::vector<FrameBox> columns = {
        {300, 0, 400, 10},  {0, 0, 100, 10},  {300, 12, 400, 22}, {0, 12, 100, 22},
        {300, 24, 400, 34}, {0, 24, 100, 34}, {150, 5, 250, 30}};
    struct Case {
        const char* name;
        std::vector<std::size_t> odd;  // blocks made odd
        bool undefined_right;          // by an undefined right edge rather than a bottom
    };
    const Case cases[] = {{"none", {}, false},
                          {"first", {0}, false},
                          {"between", {2, 3}, false},
                          {"last", {6}, false},
                          {"all", {0, 1, 2, 3, 4, 5, 6}, false},
                          {"first right edge", {0}, true},
                          {"between right edges", {3, 4}, true},
                          {"last right edge", {6}, true}};
    for (const Case& c : cases) {
        std::vector<Block> blocks;
        for (const FrameBox& box : columns) blocks.push_back({0, 0, box});
        for (std::size_t b : c.odd) (c.undefined_right ? blocks[b].box.x1 : blocks[b].box.y1) = nan;
        EXPECT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << c.name;
    }
}

// Blocks whose tops already stand in their total order keep their indices'
// order, where equal tops tie by index; tops that compare equal as floats
// but not in the total order (-0 below +0, NaNs of either sign) or a single
// step back still need sorting. Each block reaches over the next one's x
// extent, so none stands beside another: the order is by top alone.
TEST(TextBlocks, TopsInOrderOrNearlySoGiveTheScanOrder) {
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        std::vector<float> tops;
    };
    const Case cases[] = {{"ascending", {0, 1, 2, 3}},
                          {"equal tops", {5, 5, 5, 7, 7}},
                          {"+0 before -0", {0.0f, -0.0f, 1}},
                          {"-0 before +0", {-0.0f, 0.0f, 1}},
                          {"NaN first", {nan, 1, 2}},
                          {"-NaN last", {1, 2, -nan}},
                          {"last one higher", {1, 2, 3, 0.5f}},
                          {"first one lower", {9, 1, 2, 3}},
                          {"one block", {4}}};
    for (const Case& c : cases) {
        std::vector<Block> blocks;
        for (std::size_t i = 0; i < c.tops.size(); ++i) {
            const float x = 10.0f * static_cast<float>(i);
            blocks.push_back({0, 0, {x, c.tops[i], x + 15, c.tops[i] + 10}});
        }
        EXPECT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << c.name;
    }
}

// Tall blocks whose rows hold more blocks than a walk down goes through on
// its own, some of them beside them on their left far down: those must
// still come first. Blocks above them are taken first. Two tall blocks are
// few enough to look for the blocks on their left among all blocks; thirty
// are not, and the later ones are met once the blocks are sorted by right
// edge.
TEST(TextBlocks, TallBlocksBesideManyOthersGiveTheScanOrder) {
    for (const int tall : {2, 30}) {
        std::vector<Block> blocks;
        const auto add = [&](float x, float y, float w, float h) {
            blocks.push_back({0, 0, {x, y, x + w, y + h}});
        };
        for (int i = 0; i < 5; ++i) add(40.0f * static_cast<float>(i), 0, 30, 10);
        for (int t = 0; t < tall; ++t) {
            const float top = 100 + 700.0f * static_cast<float>(t);
            add(500, top, 50, 500);
            for (int i = 0; i < 90; ++i)
                add(600 + 7.0f * static_cast<float>(i % 3), top + 4.0f * static_cast<float>(i), 5,
                    10);
            for (int i = 0; i < 4; ++i)
                add(10 + 60.0f * static_cast<float>(i), top + 400 + 12.0f * static_cast<float>(i),
                    40, 10);
            add(460.5f, top + 460, 40, 10);  // ends just past the tall block's left edge
        }
        EXPECT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << tall << " tall blocks";
    }
}

// Block building where most fragments open blocks of their own: a row of
// lone fragments under another (each band holds the whole row above), a
// few fragments below them once the rows are known, columns that grow
// meanwhile, fragments with infinite edges, and equal tops.
TEST(TextBlocks, LongBandsGiveTheScanResult) {
    const float inf = std::numeric_limits<float>::infinity();
    std::vector<std::pair<FrameBox, float>> boxes;
    for (int row = 0; row < 2; ++row)
        for (int i = 0; i < 60; ++i) {
            const float x = 30.0f * static_cast<float>(i) + 9.0f * static_cast<float>(row);
            const float y = 12.0f * static_cast<float>(row);
            boxes.push_back({{x, y, x + 6, y + 10}, 10});
        }
    for (int line = 0; line < 8; ++line)
        for (const float x : {0.0f, 400.0f, 900.0f}) {
            const float y = 24 + 12.0f * static_cast<float>(line);
            boxes.push_back({{x, y, x + 200, y + 10}, 10});
        }
    // Under the ends of the second row, where the walks from either side end first.
    boxes.push_back({{1775, 22, 1781, 32}, 10});
    boxes.push_back({{3, 22, 9, 32}, 10});
    boxes.push_back({{-inf, 30, 50, 40}, 10});
    boxes.push_back({{700, 31, inf, 41}, 10});
    boxes.push_back({{1200, 24, 1206, 34}, 10});
    boxes.push_back({{1200, 24, 1206, 34}, 10});
    const auto fragments = fragments_of(boxes);
    const BlockLayout layout = build_blocks(fragments).value();
    EXPECT_TRUE(blocks_as_scanned(fragments, layout));
    EXPECT_EQ(order_blocks(layout.blocks), order_blocks_by_scan(layout.blocks));
}

// Pages large enough for the block grid to have many rows and columns:
// glyphs scattered over the page among columns of wide lines (blocks wider
// than the grid's narrow cells), and the same with edges and heights that
// are undefined, infinite or turned round, which the grid either leaves
// out or always offers.
TEST(TextBlocks, ManyBlocksGiveTheScanResult) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> x(0, 1200), y(0, 1500), size(4, 12);
    for (const bool hostile : {false, true}) {
        std::vector<std::pair<FrameBox, float>> boxes;
        for (int i = 0; i < 1500; ++i) {
            const float x0 = x(rng), y0 = y(rng), h = size(rng);
            FrameBox box{x0, y0, x0 + 0.6f * h, y0 + h};
            float height = h;
            if (hostile) {
                if (i % 31 == 0) box.x0 = nan;
                if (i % 37 == 0) box.x1 = inf;
                if (i % 41 == 0) box.x0 = -inf;
                if (i % 43 == 0) std::swap(box.x0, box.x1);
                if (i % 47 == 0) height = nan;
                if (i % 53 == 0) box.y1 = nan;
            }
            boxes.push_back({box, height});
        }
        for (int line = 0; line < 60; ++line)
            for (const float left : {20.0f, 620.0f}) {
                const float top = 100 + 12.0f * static_cast<float>(line);
                boxes.push_back({{left, top, left + 500, top + 10}, 10});
            }
        std::shuffle(boxes.begin(), boxes.end(), rng);
        const auto fragments = fragments_of(boxes);
        const BlockLayout layout = build_blocks(fragments).value();
        ASSERT_TRUE(blocks_as_scanned(fragments, layout)) << hostile;
    }
}

// Hundreds of fragments, and of blocks given as they are, whose tops come
// in no order, to be sorted: spread over the page, spread with one far
// below, all equal, on a few rows drawn bottom up (crowded: the sort moves
// many), and with undefined and infinite tops among them.
TEST(TextBlocks, ManyTopsInAnyOrderGiveTheScanResult) {
    constexpr int kCount = 700;
    struct Case {
        const char* name;
        float (*top)(int i, std::mt19937& rng);
    };
    const Case cases[] = {
        {"spread",
         [](int, std::mt19937& rng) {
             return std::uniform_real_distribution<float>(0, 1500)(rng);
         }},
        {"one far below",
         [](int i, std::mt19937& rng) {
             return i == 99 ? 1e30f : std::uniform_real_distribution<float>(0, 800)(rng);
         }},
        {"equal", [](int, std::mt19937&) { return 40.0f; }},
        {"few rows bottom up",
         [](int i, std::mt19937&) { return 12.0f * static_cast<float>((kCount - i) / 140); }},
        {"not finite among them",
         [](int i, std::mt19937& rng) {
             const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
             const float odd[] = {nan, -nan, inf, -inf, -0.0f};
             return i % 50 == 7 ? odd[i / 50 % 5]
                                : std::uniform_real_distribution<float>(-100, 900)(rng);
         }},
    };
    std::mt19937 rng(17);
    std::uniform_real_distribution<float> x(0, 1200);
    for (const Case& c : cases) {
        std::vector<std::pair<FrameBox, float>> boxes;
        std::vector<Block> given;
        for (int i = 0; i < kCount; ++i) {
            const float x0 = x(rng), top = c.top(i, rng);
            const FrameBox box{x0, top, x0 + 6, top + 10};
            boxes.push_back({box, 10});
            given.push_back({0, 0, box});
        }
        const auto fragments = fragments_of(boxes);
        const BlockLayout layout = build_blocks(fragments).value();
        ASSERT_TRUE(blocks_as_scanned(fragments, layout, false)) << c.name;
        EXPECT_EQ(order_blocks(layout.blocks), order_blocks_by_scan(layout.blocks)) << c.name;
        EXPECT_EQ(order_blocks(given), order_blocks_by_scan(given)) << c.name;
    }
}

// Blocks whose vertical edges are undefined, infinite or upside down, of
// every kind and with undefined or infinite right edges, among regular
// ones: those that may stand left of a block are looked for by right edge,
// and those whose rows meet none are never looked for.
TEST(TextBlocks, BlocksWithOddRowsGiveTheScanOrder) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    const std::pair<float, float> odd_rows[] = {
        {nan, nan}, {nan, 30}, {20, nan},   {-inf, 25}, {-inf, -inf}, {10, -inf}, {inf, inf},
        {inf, 40},  {5, inf},  {-inf, inf}, {30, 20},   {nan, -inf},  {inf, nan}};
    const float odd_rights[] = {nan, inf, -inf};
    std::mt19937 rng(31);
    std::uniform_real_distribution<float> x(0, 600), y(0, 400);
    for (int round = 0; round < 20; ++round) {
        std::vector<Block> blocks;
        for (int i = 0; i < 300; ++i) {
            const float x0 = x(rng), y0 = y(rng);
            FrameBox box{x0, y0, x0 + 20, y0 + 10};
            if (i % 5 == round % 5) {
                const auto [top, bottom] = odd_rows[(i / 5 + round) % std::size(odd_rows)];
                box.y0 = top;
                box.y1 = bottom;
                if (i % 7 == 0) box.x1 = odd_rights[i / 7 % std::size(odd_rights)];
            }
            blocks.push_back({0, 0, box});
        }
        ASSERT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << "round " << round;
    }
}

// Blocks of one odd kind of rows among regular ones, a few of them tall
// enough to hold more blocks in their rows than a walk down passes on its
// own: blocks with undefined tops whose bottoms are spread over the page
// (they stand left of the topmost blocks above their bottoms only), with
// undefined bottoms or both, and tops or bottoms that are infinite. Each
// kind both stands left of others and is the topmost block itself.
TEST(TextBlocks, OddRowsBesideTallBlocksGiveTheScanOrder) {
    static constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    static constexpr float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        std::pair<float, float> (*rows)(float top, float bottom);
    };
    const Case cases[] = {
        {"undefined tops",
         [](float, float bottom) {
             return std::pair{nan, bottom};
         }},
        {"-NaN tops",
         [](float, float bottom) {
             return std::pair{-nan, bottom};
         }},
        {"undefined bottoms",
         [](float top, float) {
             return std::pair{top, nan};
         }},
        {"undefined rows",
         [](float, float) {
             return std::pair{nan, -nan};
         }},
        {"-inf tops",
         [](float, float bottom) {
             return std::pair{-inf, bottom};
         }},
        {"+inf bottoms",
         [](float top, float) {
             return std::pair{top, inf};
         }},
    };
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> x(0, 600), y(0, 400);
    for (const Case& c : cases) {
        std::vector<Block> blocks;
        for (int i = 0; i < 600; ++i) {
            const float x0 = x(rng), y0 = y(rng);
            const float h = i % 40 == 3 ? 150.0f : 10.0f;
            FrameBox box{x0, y0, x0 + 20, y0 + h};
            if (i % 4 == 1) std::tie(box.y0, box.y1) = c.rows(box.y0, box.y1);
            blocks.push_back({0, 0, box});
        }
        EXPECT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << c.name;
    }
}

// Blocks with -NaN tops come first in top order, and each one, as the
// topmost block, used to walk every block still to come. Here they end
// above the page and stand right of a column of lines, so nothing stands
// beside anything: they come first, by index, then the lines top down.
TEST(TextBlocks, ManyBlocksWithUndefinedTopsAreOrderedQuickly) {
    const auto page = [](int count) {
        std::vector<Block> blocks;
        for (int i = 0; i < count; ++i) {
            const float y = 12.0f * static_cast<float>(i);
            blocks.push_back({0, 0, {0, y, 50, y + 10}});
            if (i % 6 == 0) blocks.push_back({0, 0, {100, -std::nanf(""), 150, -1000}});
        }
        return blocks;
    };
    const auto expected_order = [](const std::vector<Block>& blocks) {
        std::vector<std::size_t> order;
        for (const bool undefined_top : {true, false})
            for (std::size_t b = 0; b < blocks.size(); ++b)
                if (std::isnan(blocks[b].box.y0) == undefined_top) order.push_back(b);
        return order;
    };
    const auto few = page(600);
    ASSERT_EQ(order_blocks_by_scan(few), expected_order(few));
    const auto many = page(100000);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<std::vector<std::size_t>> order = order_blocks(many);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    EXPECT_EQ(order, expected_order(many));
}

// Tall topmost blocks, each with a row of small blocks on its left that start
// in its lower half and stick out below it by more than half, so that none
// stands beside it: every tall block meets the whole row in its search.
// Tall blocks come `spacing` apart along x, the tallest leftmost; the row
// spans `row_width` left of them.
std::vector<Block> tall_blocks_over_a_row(int tall, int small, float spacing, float row_width) {
    std::vector<Block> blocks;
    for (int k = 0; k < tall; ++k) {
        const float x = 500 + spacing * static_cast<float>(k), top = 0.01f * static_cast<float>(k);
        blocks.push_back({0, 0, {x, top, x + 50, 1000}});
    }
    const float pitch = row_width / static_cast<float>(small);
    for (int i = 0; i < small; ++i) {
        const float x = -pitch * static_cast<float>(i + 1),
                    top = 995.5f + static_cast<float>(i % 4);
        blocks.push_back({0, 0, {x, top, x + 6, top + 10}});
    }
    return blocks;
}

TEST(TextBlocks, TallBlocksOverARowGiveTheScanOrder) {
    for (const float spacing : {0.0f, 100.0f}) {
        const auto blocks = tall_blocks_over_a_row(30, 600, spacing, 24000);
        EXPECT_EQ(order_blocks(blocks), order_blocks_by_scan(blocks)) << spacing;
    }
}

// Ordering such a page took time growing with tall times small blocks:
// 4,000 over 80,000 took seconds. It is given up within the work budget,
// and so is a page of glyphs drawn that way.
TEST(TextBlocks, ManyTallBlocksOverALongRowAreGivenUpQuickly) {
    const auto blocks = tall_blocks_over_a_row(4000, 80000, 0, 400000);
    auto start = std::chrono::steady_clock::now();
    EXPECT_EQ(order_blocks(blocks), std::nullopt);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    Page page;
    for (const Block& block : tall_blocks_over_a_row(4000, 100000, 10000, 20000000)) {
        const FrameBox& b = block.box;
        page.add("x", b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
    }
    const auto items = page.items();
    start = std::chrono::steady_clock::now();
    EXPECT_TRUE(assemble_text_lines(items).crowded);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
}

// Fragments whose left edges are -inf, a column of lines: no two of them
// continue one another (their overlap and width are both infinite), so each
// opens a block of its own, and every fragment used to be offered every such
// block opened before it. Other fragments beside them continue them.
TEST(TextBlocks, ManyBlocksWithInfiniteEdgesAreBuiltQuickly) {
    const auto page = [](int lines) {
        std::vector<std::pair<FrameBox, float>> boxes;
        for (int i = 0; i < lines; ++i) {
            const float y = 12.0f * static_cast<float>(i);
            boxes.push_back({{-std::numeric_limits<float>::infinity(), y, 50, y + 10}, 10});
            if (i % 5 == 1) boxes.push_back({{20, y + 11, 40, y + 21}, 10});
        }
        return fragments_of(boxes);
    };
    const auto few = page(500);
    ASSERT_TRUE(blocks_as_scanned(few, build_blocks(few).value()));
    const auto many = page(60000);
    const auto start = std::chrono::steady_clock::now();
    const std::optional<BlockLayout> layout = build_blocks(many);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    ASSERT_TRUE(layout);
    // Each line of -inf edges a block of its own, one in five with the
    // fragment below it; the blocks in the order they were opened.
    ASSERT_EQ(layout->blocks.size(), 60000u);
    std::size_t f = 0;
    for (std::size_t b = 0; b < layout->blocks.size(); ++b) {
        const auto own = layout->fragments_of(layout->blocks[b]);
        ASSERT_EQ(own.front(), f) << "block " << b;
        ASSERT_EQ(own.size(), b % 5 == 1 ? 2u : 1u) << "block " << b;
        f += own.size();
    }
}

// A block whose left or right edge is undefined or infinite, on a page of
// many grid columns, continued by a fragment below it far along the side
// the edge leaves open: the block must be offered to it, wherever its other
// edge stands.
TEST(TextBlocks, BlocksWithOpenEdgesAreContinuedFarAlong) {
    const float nan = std::nanf(""), inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        float x0, x1;  // of the block's first fragment
        float below;   // left edge of the fragment below, 50 wide
    };
    const Case cases[] = {{"undefined right edge", 5, nan, 3000},
                          {"undefined left edge", nan, 3300, 20},
                          {"infinite right edge", 5, inf, 3000},
                          {"infinite left edge", -inf, 3300, 20}};
    for (const Case& c : cases) {
        std::vector<std::pair<FrameBox, float>> boxes;
        for (int i = 0; i < 300; ++i) {
            const float x = 11.0f * static_cast<float>(i);
            boxes.push_back({{x, 0, x + 6, 10}, 10});
        }
        boxes.push_back({{c.x0, 100, c.x1, 110}, 10});
        boxes.push_back({{c.below, 112, c.below + 50, 122}, 10});
        const auto fragments = fragments_of(boxes);
        const BlockLayout layout = build_blocks(fragments).value();
        EXPECT_TRUE(blocks_as_scanned(fragments, layout)) << c.name;
        EXPECT_EQ(layout.blocks.size(), 301u) << c.name;
    }
}

// A page of columns of lines with a few fragments far off on either side
// along x and y: the grid's cells cover the bulk of the fragments, and the
// far ones, in its end cells, must still be found beside and below others.
TEST(TextBlocks, FarOffFragmentsGiveTheScanResult) {
    std::vector<std::pair<FrameBox, float>> boxes;
    for (int line = 0; line < 100; ++line)
        for (const float left : {20.0f, 320.0f}) {
            const float top = 100 + 12.0f * static_cast<float>(line);
            for (int word = 0; word < 4; ++word) {
                const float x = left + 60.0f * static_cast<float>(word);
                boxes.push_back({{x, top, x + 50, top + 10}, 10});
            }
        }
    for (const float far : {1e30f, -1e30f, 3e6f}) {
        boxes.push_back({{far, 400, far + 50, 410}, 10});
        boxes.push_back({{far, 412, far + 50, 422}, 10});
        boxes.push_back({{30, far, 80, far + 10}, 10});
        boxes.push_back({{40, far + 11, 90, far + 21}, 10});
    }
    std::mt19937 rng(23);
    std::shuffle(boxes.begin(), boxes.end(), rng);
    const auto fragments = fragments_of(boxes);
    const BlockLayout layout = build_blocks(fragments).value();
    EXPECT_TRUE(blocks_as_scanned(fragments, layout, false));
    EXPECT_EQ(order_blocks(layout.blocks), order_blocks_by_scan(layout.blocks));
}

// Glyphs of 100 lines drawn in a random order, so that every glyph starts a
// fragment of its own and the lines come together only in the fragment
// merge, next to glyphs scattered over the whole page.
Page scattered_page(std::size_t lines, std::size_t per_line, std::size_t scattered) {
    struct Glyph {
        std::string text;
        FrameBox box;
    };
    std::vector<Glyph> glyphs;
    for (std::size_t l = 0; l < lines; ++l)
        for (std::size_t i = 0; i < per_line; ++i) {
            const float x = 6.0f * static_cast<float>(i), y = 14.0f * static_cast<float>(l);
            glyphs.push_back(
                {std::string(1, static_cast<char>('a' + i % 26)), {x, y, x + 6, y + 10}});
        }
    std::mt19937 rng(3);
    std::uniform_real_distribution<float> x(1000, 9000), y(0, 8000);
    for (std::size_t i = 0; i < scattered; ++i) {
        const float gx = x(rng), gy = y(rng);
        glyphs.push_back({"*", {gx, gy, gx + 6, gy + 10}});
    }
    std::shuffle(glyphs.begin(), glyphs.end(), rng);
    Page page;
    for (const Glyph& g : glyphs) {
        page.texts.push_back(g.text);
        page.boxes.push_back(g.box);
    }
    return page;
}

TEST(TextLines, ManyScatteredGlyphsAreAssembledQuickly) {
    const Page page = scattered_page(100, 60, 4000);
    const auto items = page.items();
    const auto start = std::chrono::steady_clock::now();
    const LineAssembly a = assemble_text_lines(items);
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_LT(elapsed, std::chrono::seconds(2));
    EXPECT_EQ(a.order.size(), items.size());
    // Every page line came out whole and in order.
    std::string expected_line;
    for (std::size_t i = 0; i < 60; ++i) expected_line += static_cast<char>('a' + i % 26);
    std::size_t whole_lines = 0;
    for (std::size_t k = 0; k < a.order.size();) {
        std::string line;
        std::size_t end = k;
        while (end < a.order.size() && a.line_ids[end] == a.line_ids[k])
            line += page.texts[a.order[end++]];
        if (line == expected_line) ++whole_lines;
        k = end;
    }
    EXPECT_EQ(whole_lines, 100u);
}

TEST(TextLines, LongRowsOfLoneGlyphsAreAssembledQuickly) {
    // One flat row and one slowly falling row of glyphs too far apart to join.
    for (const float fall : {0.0f, 0.001f}) {
        Page page;
        for (int i = 0; i < 20000; ++i)
            page.add("x", 40.0f * static_cast<float>(i), fall * static_cast<float>(i));
        const auto items = page.items();
        const auto start = std::chrono::steady_clock::now();
        const LineAssembly a = assemble_text_lines(items);
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
        EXPECT_EQ(a.order.size(), items.size());
        EXPECT_EQ(a.order.front(), 0u);
        EXPECT_EQ(a.order.back(), items.size() - 1);
    }
}

TEST(TextLines, LongRowsOfCloseButSeparateGlyphsAreAssembledQuickly) {
    // Drawn in scrambled order, glyphs 12.5 apart are separate fragments
    // that lie close enough to be looked at for joining, but never join: a
    // look over every pair of them would take far too long.
    Page page;
    std::vector<int> order(40000);
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::shuffle(order.begin(), order.end(), std::mt19937(3));
    for (int i : order) page.add("x", 18.5f * static_cast<float>(i), 0);
    const auto items = page.items();
    const auto start = std::chrono::steady_clock::now();
    const LineAssembly a = assemble_text_lines(items);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_EQ(a.order.size(), items.size());
}

}  // namespace
}  // namespace ts::text
