/*
 * Tests the comparison from the bottom up: edit scripts over bare keys, whole texts with their
 * kinds, pages and positions, the key values, and the merging of word boxes. Small scripts are
 * compared step by step; longer ones are mostly replayed against both lists and judged by their
 * number of Equal steps, since several scripts can be equally short. Some lists lie just at or
 * above kMyersLimit, so changing that limit changes the path they take.
 */
#include "compare/text_diff.hpp"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "compare/token_key.hpp"

namespace ts::compare {
namespace {

using Keys = std::vector<std::uint64_t>;

std::vector<DiffOp> script_of(const Keys& a, const Keys& b, unsigned depth = 0) {
    std::vector<DiffOp> script;
    diff_tokens(a, b, script, depth);
    return script;
}

// Checks that the script consumes both lists whole and pairs only equal
// keys; the number of Equal steps.
std::size_t checked_equals(const Keys& a, const Keys& b, const std::vector<DiffOp>& script) {
    // i and j advance as the script says, even past an end, so a wrong script fails the checks
    // rather than reading out of range.
    std::size_t i = 0, j = 0, equals = 0;
    for (DiffOp op : script) {
        if (op == DiffOp::Equal) {
            EXPECT_LT(i, a.size());
            EXPECT_LT(j, b.size());
            if (i < a.size() && j < b.size()) {
                EXPECT_EQ(a[i], b[j]) << "step pairs " << i << "/" << j;
            }
            ++i, ++j, ++equals;
        } else if (op == DiffOp::Delete) {
            ++i;
        } else {
            ++j;
        }
    }
    EXPECT_EQ(i, a.size());
    EXPECT_EQ(j, b.size());
    return equals;
}

// The classic table filled from the ends: t[i][j] is the length of the longest common subsequence
// of a from i and b from j, so t[0][0] is the most Equal steps a script can have. It takes (n +
// 1)(m + 1) entries, which suits short lists.
std::size_t longest_common(const Keys& a, const Keys& b) {
    std::vector<std::vector<std::size_t>> t(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = a.size(); i-- > 0;)
        for (std::size_t j = b.size(); j-- > 0;)
            t[i][j] = a[i] == b[j] ? t[i + 1][j + 1] + 1 : std::max(t[i + 1][j], t[i][j + 1]);
    return t[0][0];
}

Keys alternating(std::size_t n, std::uint64_t first, std::uint64_t second) {
    Keys keys;
    for (std::size_t i = 0; i < n; ++i) keys.push_back(i % 2 == 0 ? first : second);
    return keys;
}

Keys counting(std::size_t n, std::uint64_t from = 1000) {
    Keys keys;
    for (std::size_t i = 0; i < n; ++i) keys.push_back(from + i);
    return keys;
}

TEST(DiffTokens, ScriptsOfSmallCases) {
    using enum DiffOp;
    struct Case {
        const char* what;
        Keys a, b;
        std::vector<DiffOp> script;
    };
    // In the moved word case, keeping 2 and 3 costs two edits, while keeping 1 would cost four;
    // the shorter script wins.
    const std::vector<Case> cases = {
        {"both empty", {}, {}, {}},
        {"identical", {1, 2, 3}, {1, 2, 3}, {Equal, Equal, Equal}},
        {"one changed", {1, 2, 3}, {1, 9, 3}, {Equal, Delete, Insert, Equal}},
        {"insertion at the end", {1, 2}, {1, 2, 3}, {Equal, Equal, Insert}},
        {"old empty", {}, {4, 5}, {Insert, Insert}},
        {"new empty", {4, 5}, {}, {Delete, Delete}},
        {"tie goes to the deletion", {7}, {8}, {Delete, Insert}},
        {"moved word", {1, 2, 3}, {2, 3, 1}, {Delete, Equal, Equal, Insert}},
    };
    for (const Case& c : cases) EXPECT_EQ(script_of(c.a, c.b), c.script) << c.what;
}

TEST(DiffTokens, MyersIsMinimalOnRandomLists) {
    // A fixed seed, so a failing round comes back on the next run.
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        std::uniform_int_distribution<std::size_t> length(0, 40);
        // Five keys for lists of up to 40 bring many repeats, and so many ways to pair the words.
        std::uniform_int_distribution<std::uint64_t> key(0, 4);
        Keys a(length(random)), b(length(random));
        for (auto& k : a) k = key(random);
        for (auto& k : b) k = key(random);
        const auto script = script_of(a, b);
        EXPECT_EQ(checked_equals(a, b, script), longest_common(a, b)) << "round " << round;
    }
}

TEST(DiffTokens, MiddlesUpTo3000GoThroughMyersLargerOnesAreCutAtUniqueWords) {
    // No key occurs once: a middle of 3000 is still matched word by word,
    // one of 3001 is cut at unique words, finds none and is replaced whole.
    const Keys abab = alternating(1500, 1, 2);
    const Keys baba = alternating(1500, 2, 1);
    // Shifted by one, the lists share 1499 keys: delete the first 1, match the rest, insert the
    // last 1.
    EXPECT_EQ(checked_equals(abab, baba, script_of(abab, baba)), 1499u);
    Keys longer = abab;
    longer.insert(longer.begin(), 3);  // once in the old list only: no anchor
    EXPECT_EQ(checked_equals(longer, baba, script_of(longer, baba)), 0u);
}

TEST(DiffTokens, AnchoringKeepsUniqueWordsAndStopsBelowDepthNine) {
    // 2000 unique words with a change every 100: anchored, all but the
    // changed words stay equal.
    const Keys a = counting(2000);
    Keys b = a;
    // Indexes 50, 150 and so on to 1950 make 20 changed words, with new keys outside the 1000 to
    // 2999 used by `a`.
    for (std::size_t i = 50; i < b.size(); i += 100) b[i] = 1'000'000 + i;
    b.insert(b.begin(), 5);  // no common prefix
    b.push_back(6);          // no common suffix
    EXPECT_EQ(checked_equals(a, b, script_of(a, b)), 2000u - 20u);
    // At depth 8 the middle of 4002 is still cut; its gaps, at most one word a side, are small
    // enough at depth 9 to need no further cutting.
    EXPECT_EQ(checked_equals(a, b, script_of(a, b, kMaxAnchorDepth)), 2000u - 20u);
    const auto whole = script_of(a, b, kMaxAnchorDepth + 1);
    EXPECT_EQ(checked_equals(a, b, whole), 0u);
    EXPECT_EQ(whole.front(), DiffOp::Delete);
    EXPECT_EQ(whole.back(), DiffOp::Insert);
}

TEST(DiffTokens, AWordTwiceInTheOldMiddleIsNoAnchor) {
    // Key 1 once in the new middle but twice in the old: without it the
    // middle of 3001 has no anchor and is replaced whole.
    Keys a = alternating(1500, 2, 3);
    a.insert(a.begin(), 4);  // 3001 in all, no common prefix or suffix
    a[11] = 1;
    a[21] = 1;
    Keys b = alternating(1500, 3, 2);
    b[30] = 1;
    EXPECT_EQ(checked_equals(a, b, script_of(a, b)), 0u);
    a[21] = 2;  // now once on each side: an anchor
    // The pair 11 and 30 now cuts the middle: 11 + 30 keys before it and 1489 + 1469 after it,
    // both within the limit, so Myers matches the rest.
    EXPECT_GT(checked_equals(a, b, script_of(a, b)), 0u);
}

TEST(DiffTokens, AppendsWithoutClearing) {
    // A step already present must survive, since the recursion adds each gap to one shared script.
    std::vector<DiffOp> script = {DiffOp::Insert};
    diff_tokens(Keys{1}, Keys{1}, script, 0);
    EXPECT_EQ(script, (std::vector<DiffOp>{DiffOp::Insert, DiffOp::Equal}));
}

DiffToken word(std::string text, std::uint64_t page = 0, Box box = {0, 0, 10, 10}) {
    return {std::move(text), page, box};
}

// Words 20 wide and 10 high, set 25 apart on one line: the gap of 5 is small enough for neighbours
// to merge into one box.
std::vector<DiffToken> words_of(std::initializer_list<const char*> texts, std::uint64_t page = 0) {
    std::vector<DiffToken> tokens;
    double x = 0;
    for (const char* text : texts) {
        tokens.push_back(word(text, page, {x, 100, x + 20, 110}));
        x += 25;
    }
    return tokens;
}

TEST(DiffTexts, EmptyAndIdenticalListsHaveNoChanges) {
    EXPECT_TRUE(diff_texts({}, {}).changes.empty());
    std::vector<DiffToken> text;
    // Seven different words repeat throughout, so none is unique; identical lists are still
    // matched whole by the common prefix, whatever their length.
    for (int i = 0; i < 5000; ++i) text.push_back(word("w" + std::to_string(i % 7)));
    const TextDiff same = diff_texts(text, text);
    EXPECT_TRUE(same.changes.empty());
    EXPECT_EQ(same.old_tokens, 5000u);
    EXPECT_EQ(same.new_tokens, 5000u);
}

TEST(DiffTexts, OneWordChangedInALongText) {
    std::vector<DiffToken> old_text;
    // Trimming the common ends leaves one word on each side, so 20000 words need no long search.
    // Word 12345 is on page 12345 / 500 = 24.
    for (int i = 0; i < 20000; ++i) old_text.push_back(word("w" + std::to_string(i), i / 500));
    std::vector<DiffToken> new_text = old_text;
    new_text[12345].text = "changed";
    const TextDiff diff = diff_texts(old_text, new_text);
    ASSERT_EQ(diff.changes.size(), 1u);
    const TextChange& change = diff.changes[0];
    EXPECT_EQ(change.kind, ChangeKind::Replaced);
    EXPECT_EQ(change.old_side.text, "w12345");
    EXPECT_EQ(change.new_side.text, "changed");
    EXPECT_EQ(change.new_side.page, 24u);
    EXPECT_EQ(change.new_side.boxes, std::vector<Box>{new_text[12345].box});
    EXPECT_FALSE(change.new_side.position);
}

TEST(DiffTexts, KindsPagesAndPositions) {
    const auto old_text = words_of({"a", "b", "c"}, 2);
    {
        const TextDiff diff = diff_texts({}, old_text);
        ASSERT_EQ(diff.changes.size(), 1u);
        EXPECT_EQ(diff.changes[0].kind, ChangeKind::Inserted);
        EXPECT_EQ(diff.changes[0].new_side.text, "a b c");
        // The old document has no words, so there is neither a page nor a position to borrow.
        EXPECT_EQ(diff.changes[0].old_side.page, 0u);
        EXPECT_FALSE(diff.changes[0].old_side.position);
    }
    {
        // At the very end: the old side sits at the old document's last word.
        const auto longer = words_of({"a", "b", "c", "d"}, 2);
        const TextDiff diff = diff_texts(old_text, longer);
        ASSERT_EQ(diff.changes.size(), 1u);
        EXPECT_EQ(diff.changes[0].kind, ChangeKind::Inserted);
        EXPECT_EQ(diff.changes[0].old_side.position, old_text[2].box);
        EXPECT_EQ(diff.changes[0].old_side.page, 2u);
        EXPECT_TRUE(diff.changes[0].old_side.boxes.empty());
    }
    {
        // Deleted in the middle: the new side sits at the word that follows.
        const auto shorter = words_of({"a", "c"}, 2);
        const TextDiff diff = diff_texts(old_text, shorter);
        ASSERT_EQ(diff.changes.size(), 1u);
        EXPECT_EQ(diff.changes[0].kind, ChangeKind::Deleted);
        EXPECT_EQ(diff.changes[0].old_side.text, "b");
        EXPECT_EQ(diff.changes[0].new_side.position, shorter[1].box);
    }
    {
        // Deletions and insertions in one run make one replacement.
        const TextDiff diff =
            diff_texts(words_of({"a", "x", "y", "c"}), words_of({"a", "p", "c", "q"}));
        ASSERT_EQ(diff.changes.size(), 2u);
        EXPECT_EQ(diff.changes[0].kind, ChangeKind::Replaced);
        EXPECT_EQ(diff.changes[0].old_side.text, "x y");
        EXPECT_EQ(diff.changes[0].new_side.text, "p");
        EXPECT_EQ(diff.changes[1].kind, ChangeKind::Inserted);
    }
}

TEST(DiffTexts, WordsWhoseKeysCollideAreStillDifferent) {
    // A key function under which "cat" and "dog" collide, as a crafted pair
    // of words would under the fixed public key.
    TokenKeyer keyer;
    const TokenKeyFunction colliding = [&keyer](std::string_view text) {
        return keyer.key(text == "dog" ? "cat" : text);
    };
    // The script holds three Equal steps here, so only the comparison of texts can report the
    // change.
    const TextDiff diff = diff_texts_keyed(words_of({"the", "cat", "sat"}),
                                           words_of({"the", "dog", "sat"}), colliding);
    ASSERT_EQ(diff.changes.size(), 1u);
    EXPECT_EQ(diff.changes[0].kind, ChangeKind::Replaced);
    EXPECT_EQ(diff.changes[0].old_side.text, "cat");
    EXPECT_EQ(diff.changes[0].new_side.text, "dog");
    // With every key equal, the texts alone decide.
    const TextDiff all_equal = diff_texts_keyed(
        words_of({"a", "b", "c"}), words_of({"a", "x", "c"}), [](std::string_view) { return 0; });
    ASSERT_EQ(all_equal.changes.size(), 1u);
    EXPECT_EQ(all_equal.changes[0].old_side.text, "b");
}

TEST(TokenKeys, AreSipHash13OfTheWordAndAnEndByte) {
    // Values worked out with a separate implementation of the rounds
    // (checked against SipHash-2-4's published vector).
    TokenKeyer keyer;
    EXPECT_EQ(keyer.key("a"), 0x719b50b9a4f0e9f3u);
    EXPECT_EQ(keyer.key(""), 0x30406ea523c53defu);
    // With the end byte this is thirteen bytes, one full 8-byte block and a rest, while the inputs
    // before it fill no block.
    EXPECT_EQ(keyer.key("hello world!"), 0xe2e1f964f3e359e0u) << "the context is reused";
}

TEST(ChangeSideBoxes, WordsOnOneLineMergeAndOtherLinesStartNewBoxes) {
    struct Case {
        const char* what;
        std::vector<Box> words;
        std::vector<Box> boxes;
    };
    // Words 10 high merge over gaps under 20: 3 does and 21 does not. For height 1 the floor of 4
    // gives a limit of 8, and 7 merges. A start 10 left of the box is beyond the 1 allowed.
    const std::vector<Case> cases = {
        {"3 apart on one line", {{0, 0, 20, 10}, {23, 0, 40, 10}}, {{0, 0, 40, 10}}},
        {"lines 20 apart", {{0, 0, 20, 10}, {0, 20, 20, 30}}, {{0, 0, 20, 10}, {0, 20, 20, 30}}},
        {"far to the right", {{0, 0, 20, 10}, {41, 0, 60, 10}}, {{0, 0, 20, 10}, {41, 0, 60, 10}}},
        {"starting left of the box",
         {{20, 0, 40, 10}, {10, 0, 15, 10}},
         {{20, 0, 40, 10}, {10, 0, 15, 10}}},
        {"tiny words keep a gap of 8", {{0, 0, 2, 1}, {9, 0, 11, 1}}, {{0, 0, 11, 1}}},
    };
    for (const Case& c : cases) {
        std::vector<DiffToken> tokens;
        for (const Box& b : c.words) tokens.push_back(word("w", 0, b));
        // Collected only once `tokens` is complete, since growing that vector could leave earlier
        // pointers dangling.
        std::vector<const DiffToken*> pointers;
        for (const DiffToken& t : tokens) pointers.push_back(&t);
        const ChangeSide side = build_change_side(pointers, nullptr);
        EXPECT_EQ(side.boxes, c.boxes) << c.what;
        EXPECT_EQ(side.text, std::string(c.words.size() == 2 ? "w w" : "w")) << c.what;
    }
}

}  // namespace
}  // namespace ts::compare
