#include "fonts/bidi_runs.hpp"

#include <gtest/gtest.h>

#include <string>

namespace ts::fonts {

void PrintTo(const BidiRun& run, std::ostream* out) {
    *out << "[" << run.begin << ", " << run.end << ") at " << int{run.level};
}

namespace {

// Hebrew alef and bet, two bytes each.
#define ALEF "\u05d0"
#define BET "\u05d1"

TEST(BidiRunsTest, ParagraphLevelFromTheFirstStrongCharacter) {
    const struct {
        const char* row;
        std::uint8_t level;
    } cases[] = {
        {"", 0},
        {"abc " ALEF, 0},
        {ALEF " abc", 1},
        {"123 " ALEF, 1},             // digits are not strong
        {"\u0627 abc", 1},            // AL
        {"123 !?", 0},                // no strong character
        {"\u2067abc\u2069" ALEF, 1},  // the isolate is skipped
        {"\u2068" ALEF "\u2069abc", 0},
        {"\u2067" ALEF, 0},    // unterminated isolate
        {"\u2069" ALEF, 1},    // unmatched PDI
        {"12\u2029" ALEF, 0},  // a paragraph separator stops the scan
        {"\u001c" ALEF, 0},
    };
    for (const auto& c : cases) EXPECT_EQ(paragraph_level(c.row), c.level) << c.row;
}

TEST(BidiRunsTest, LevelRunsInVisualOrder) {
    const struct {
        std::string row;
        std::uint8_t paragraph;
        std::vector<BidiRun> runs;
    } cases[] = {
        {"abc", 0, {{0, 3, 0}}},
        {ALEF BET, 1, {{0, 4, 1}}},
        // Latin inside a right-to-left row: level 2, placed left of the Hebrew.
        {ALEF BET " cd", 1, {{5, 7, 2}, {0, 5, 1}}},
        {"ab " ALEF BET " cd", 0, {{0, 3, 0}, {3, 7, 1}, {7, 10, 0}}},
        // Rule L1: trailing spaces take the paragraph level.
        {ALEF BET " cd  ", 1, {{7, 9, 1}, {5, 7, 2}, {0, 5, 1}}},
        // Supplementary characters stay whole.
        {ALEF "\U0001D400", 1, {{2, 6, 2}, {0, 2, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(visual_runs(c.row, c.paragraph), c.runs);
    }
}

TEST(BidiRunsTest, ParagraphSeparatorsDoNotSplitTheLine) {
    // The whole row is one line: the part after a separator is reordered with
    // the part before it (c d, separator, bet, alef) instead of following it.
    const struct {
        std::string row;
        std::vector<BidiRun> runs;
    } cases[] = {
        {ALEF BET "\u2029cd", {{7, 9, 2}, {0, 7, 1}}},
        {ALEF BET "\u001ccd", {{5, 7, 2}, {0, 5, 1}}},
        {ALEF BET "\u001ecd", {{5, 7, 2}, {0, 5, 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        EXPECT_EQ(visual_runs(c.row, 1), c.runs);
    }
    // An embedding ends at the separator.
    EXPECT_EQ(visual_runs("\u202b"
                          "ab\u2029cd",
                          0),
              (std::vector<BidiRun>{{0, 5, 2}, {5, 10, 0}}));
}

TEST(BidiRunsTest, InvalidUtf8IsReadAsReplacementCharacters) {
    EXPECT_EQ(visual_runs(ALEF "\xff" BET, 1), (std::vector<BidiRun>{{0, 5, 1}}));
}

}  // namespace
}  // namespace ts::fonts
