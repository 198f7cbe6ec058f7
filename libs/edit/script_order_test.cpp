/*
 * Checks cluster splitting, reordering between typed and drawn text, and the movement of Indic
 * vowel signs around their consonants. Most tests run small tables of input and expected output.
 * Right-to-left text is spelled as byte escapes and joined piece by piece, so the order in the
 * source is the order in memory. Where two functions undo each other, the tests run text through
 * both and expect the starting text back.
 */
#include "edit/script_order.hpp"

#include <gtest/gtest.h>

#include "base/utf8.hpp"

namespace ts::edit {
namespace {

// Hebrew alef, bet, gimel and the point sheva.
constexpr const char* kAlef = "\xD7\x90";
constexpr const char* kBet = "\xD7\x91";
constexpr const char* kGimel = "\xD7\x92";
constexpr const char* kSheva = "\xD6\xB0";

// Joining separate literals also ends each hex escape at its quote. A \x escape takes every hex
// digit that follows, so a letter such as the a of "a1 " would otherwise be read as part of the
// byte before it.
std::string cat(std::initializer_list<std::string_view> parts) {
    std::string out;
    for (std::string_view part : parts) out += part;
    return out;
}

// Each part is split on its own, so a mark that opens a part does not attach to the base of the
// part before. A part may give many clusters: "Latin (text) 12" gives 15.
std::vector<TextCluster> clusters_of(std::initializer_list<std::string_view> parts) {
    std::vector<TextCluster> clusters;
    for (std::string_view part : parts) {
        const std::vector<TextCluster> one = split_clusters(part);
        clusters.insert(clusters.end(), one.begin(), one.end());
    }
    return clusters;
}

TEST(SplitClusters, KeepsMarksWithTheirBaseAndClassesByTheFirstCharacter) {
    const std::vector<TextCluster> word = split_clusters(cat({kAlef, kSheva, kBet, "a1 "}));
    // Six characters make five clusters because the sheva joins the alef. The assertion ends the
    // test on a wrong count, before word[4] is indexed.
    ASSERT_EQ(word.size(), 5u);
    EXPECT_EQ(word[0], (TextCluster{cat({kAlef, kSheva}), ClusterClass::RightToLeft}));
    EXPECT_EQ(word[1].cls, ClusterClass::RightToLeft);
    EXPECT_EQ(word[2].cls, ClusterClass::LeftToRight);
    EXPECT_EQ(word[3].cls, ClusterClass::Digit);
    EXPECT_EQ(word[4].cls, ClusterClass::Neutral);
    // A leading mark is a cluster of its own, classed by itself.
    EXPECT_EQ(split_clusters(kSheva).at(0).cls, ClusterClass::RightToLeft);
    // The literal is cut before the a because a would continue the hex escape. U+0301 has no base
    // here and is neutral, unlike the Hebrew point above, which is right-to-left even alone.
    EXPECT_EQ(split_clusters("\xCC\x81"
                             "a")
                  .at(0)
                  .cls,
              ClusterClass::Neutral);
    EXPECT_EQ(split_clusters("\xC3\xA9").at(0).cls, ClusterClass::LeftToRight);  // é
    EXPECT_EQ(split_clusters("\xD9\xA3").at(0).cls, ClusterClass::Digit);        // Arabic-Indic 3
}

TEST(ReorderClusters, FollowsTheBaseDirectionAndRunWidth) {
    struct Case {
        std::vector<TextCluster> clusters;
        bool rtl_base;
        RunWidth width;
        std::string expected;
    };
    // The first two rows differ in width alone: wide keeps "a-1" as one left-to-right run, while
    // narrow treats a and 1 as separate runs and swaps them. In the third row the letters swap
    // ends, but 12.5 keeps its digit order.
    const Case cases[] = {
        {clusters_of({"a", "-", "1"}), true, RunWidth::Wide, "a-1"},
        {clusters_of({"a", "-", "1"}), true, RunWidth::Narrow, "1-a"},
        {clusters_of({kAlef, "1", "2", ".", "5", kBet}), false, RunWidth::Wide,
         cat({kBet, "12.5", kAlef})},
        {clusters_of({"Latin (text) 12"}), false, RunWidth::Wide, "Latin (text) 12"},
        {clusters_of({"Latin (text) 12"}), false, RunWidth::Narrow, "Latin (text) 12"},
        // Right-to-left base: reversed and mirrored, the Latin word kept.
        {clusters_of({")", kAlef, kBet, "(", " ", "ab"}), true, RunWidth::Wide,
         cat({"ab ", ")", kBet, kAlef, "("})},
        // Narrow runs stop a right-to-left run at a number.
        {clusters_of({kAlef, " ", "1", " ", kBet}), false, RunWidth::Narrow,
         cat({kAlef, " 1 ", kBet})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(reorder_clusters(c.clusters, c.rtl_base, c.width), c.expected) << c.expected;
    }
}

TEST(BracketsBalanced, NestsRoundSquareAndCurlyOnly) {
    // "([)]" has matching counts but closes in the wrong order, and ")(" closes before it opens.
    // An angle bracket is not counted, so "<" passes.
    const std::pair<const char*, bool> cases[] = {
        {"([)]", false}, {"([])", true},      {")(", false}, {"<", true},
        {"", true},      {"{a}(b)[c]", true}, {"(", false},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(brackets_balanced(text), expected) << text;
}

TEST(IsRtlDominant, CountsLettersNotMarksOrDigits) {
    // Two letters against two is a tie, which is not dominance; three against two is. The last
    // case has only marks and digits, so it compares zero with zero.
    EXPECT_FALSE(is_rtl_dominant(cat({kAlef, kBet, "ab"})));
    EXPECT_TRUE(is_rtl_dominant(cat({kAlef, kBet, kGimel, "ab"})));
    EXPECT_FALSE(is_rtl_dominant(""));
    EXPECT_FALSE(is_rtl_dominant(cat({kSheva, kSheva, "\xD9\xA1\xD9\xA2"})));
}

TEST(MirrorCluster, ReplacesOnlyTheFirstCharacter) {
    EXPECT_EQ(mirror_cluster({"(", ClusterClass::Neutral}).text, ")");
    EXPECT_EQ(mirror_cluster({"\xC2\xAB", ClusterClass::Neutral}).text, "\xC2\xBB");
    // The first character has no mirror image, so the bracket after it stays as it was. An empty
    // cluster comes back empty.
    EXPECT_EQ(mirror_cluster({"a(", ClusterClass::LeftToRight}).text, "a(");
    EXPECT_EQ(mirror_cluster({"", ClusterClass::Neutral}).text, "");
}

TEST(DisplayOrder, DrawsRightToLeftRunsReversedAndMirrored) {
    EXPECT_EQ(display_order("plain \xE2\x80\x8Ftext"), "plain text");  // RLM dropped
    EXPECT_EQ(display_order(cat({kAlef, kSheva, kBet})), cat({kBet, kAlef, kSheva}));
    // Reversing alef ( bet ) gives ) bet ( alef, and mirroring each bracket then gives ( bet )
    // alef.
    EXPECT_EQ(display_order(cat({kAlef, "(", kBet, ")"})), cat({"(", kBet, ")", kAlef}));
    EXPECT_EQ(display_order(cat({kAlef, " 12 ", kBet})), cat({kBet, " 12 ", kAlef}));
    // A newline keeps its place and each line is reordered on its own.
    EXPECT_EQ(display_order(cat({kAlef, kBet, "\n", kGimel})), cat({kBet, kAlef, "\n", kGimel}));
}

TEST(VisualToLogical, RecoversTypedTextFromDrawingOrder) {
    const std::string typed[] = {
        cat({kAlef, kSheva, kBet, " ", kGimel}), cat({kAlef, " (", kBet, ") ", kGimel}),
        cat({kAlef, kBet, " 12.5 ", kGimel}),    cat({"see ", kAlef, kBet, " now"}),
        cat({kAlef, kBet, kGimel, " abc-1"}),
        "\xD8\xB3\xD9\x84\xD8\xA7\xD9\x85 (1)",  // Arabic with a number in brackets
    };
    for (const std::string& text : typed) {
        EXPECT_EQ(visual_to_logical(display_order(text)), text) << text;
    }
    EXPECT_EQ(visual_to_logical("Latin only (x)"), "Latin only (x)");
}

TEST(VisualToLogical, KeepsTheWideCandidateWhenNoBracketsBalance) {
    // Both candidates draw back to ")" + alef, neither balances and neither
    // does its mirror: the wide one stays.
    const std::string drawn = cat({")", kAlef});
    // The expected value is computed, so this test checks which candidate is chosen and not how
    // reorder_clusters builds it.
    const std::string wide = reorder_clusters(split_clusters(drawn), true, RunWidth::Wide);
    EXPECT_EQ(visual_to_logical(drawn), wide);
}

TEST(IndicOrder, MovesPreBaseSignsAcrossWholeClusters) {
    struct Case {
        std::u32string logical, visual;
    };
    // Each row is run in both directions, so a row must be reversible. In the second the sign
    // crosses ka, virama and ssa together; in the third the anusvara travels with its sign.
    const Case cases[] = {
        {U"\u0915\u093F", U"\u093F\u0915"},
        {U"\u0915\u094D\u0937\u093F", U"\u093F\u0915\u094D\u0937"},
        {U"\u0915\u093F\u0902", U"\u093F\u0902\u0915"},
        {U"\u0915\u094D", U"\u0915\u094D"},
        {U"\u0C15\u0C3F", U"\u0C15\u0C3F"},              // Telugu: nothing moves
        {U"\u0995\u09C7\u0996", U"\u09C7\u0995\u0996"},  // Bengali E
    };
    const auto utf8 = [](const std::u32string& chars) {
        std::string out;
        for (char32_t c : chars) base::append_utf8(out, c);
        return out;
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matras_to_visual_order(utf8(c.logical)), utf8(c.visual));
        EXPECT_EQ(matras_to_logical_order(utf8(c.visual)), utf8(c.logical));
    }
    // A sign at the start of logical text, or with no consonant after it in
    // drawing order, stays.
    EXPECT_EQ(matras_to_visual_order(utf8(U"\u093F\u0915")), utf8(U"\u093F\u0915"));
    EXPECT_EQ(matras_to_logical_order(utf8(U"a\u093F")), utf8(U"a\u093F"));
}

TEST(IndicClusterEnd, TakesNuktasViramasAndJoiners) {
    const std::u32string text = U"\u0915\u093C\u094D\u200D\u0937a";
    // Indexes 0 to 4 hold ka, nukta, virama, joiner and ssa, so the cluster ends at 5, where the a
    // stands.
    EXPECT_EQ(indic_cluster_end(text, text.size(), 0), 5u);
    EXPECT_EQ(indic_cluster_end(text, 3, 0), 3u);  // a trailing virama belongs to it
    EXPECT_EQ(indic_cluster_end(text, text.size(), 5), 5u);
    // A start past the end is returned unchanged, not clamped to the size of 6.
    EXPECT_EQ(indic_cluster_end(text, text.size(), 9), 9u);
}

TEST(IsCombiningMark, CoversHebrewPointsAndArabicMarks) {
    EXPECT_TRUE(is_combining_mark(0x05B0));
    EXPECT_TRUE(is_combining_mark(0x064E));
    // U+05BE is punctuation lying among the Hebrew points, and U+0660 is a digit, so neither is a
    // mark.
    EXPECT_FALSE(is_combining_mark(0x05BE));
    EXPECT_FALSE(is_combining_mark(0x0660));
    EXPECT_FALSE(is_rtl_char(0x0660));
    EXPECT_TRUE(is_rtl_char(0xFEFC));
    EXPECT_FALSE(is_rtl_char(0xFEFD));
}

}  // namespace
}  // namespace ts::edit
