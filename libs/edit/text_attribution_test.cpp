#include "edit/text_attribution.hpp"

#include <gtest/gtest.h>

#include "base/utf8.hpp"

namespace ts::edit {
namespace {

using Ranges = std::vector<AttributedRange>;

// A region of one piece per paragraph, the pieces joined by single spaces.
TextRegion region_of(std::initializer_list<std::string_view> pieces) {
    TextRegion region;
    std::size_t paragraph = 0;
    for (std::string_view piece : pieces) {
        if (!region.text.empty()) region.text += ' ';
        region.pieces.push_back({region.text.size(), region.text.size() + piece.size(), paragraph});
        region.paragraphs.push_back(paragraph++);
        region.text += piece;
    }
    return region;
}

TEST(AttributeEditedText, KeepsWordsWithTheirParagraphsAndGivesTypedTextItsNeighbours) {
    const TextRegion region = region_of({"plain words", "bold part", "tail end"});
    struct Case {
        std::string_view text;
        Ranges expected;
    };
    const Case cases[] = {
        // Unchanged: the space between pieces goes to the piece after it.
        {"plain words bold part tail end", {{0, 11, 0}, {11, 21, 1}, {21, 30, 2}}},
        // A word typed inside the bold paragraph.
        {"plain words bold new part tail end", {{0, 11, 0}, {11, 25, 1}, {25, 34, 2}}},
        // Typed at the very beginning and at the end.
        {"Hey plain words bold part tail end", {{0, 15, 0}, {15, 25, 1}, {25, 34, 2}}},
        {"plain words bold part tail end more", {{0, 11, 0}, {11, 21, 1}, {21, 35, 2}}},
        {"", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(attribute_edited_text(region, c.text), c.expected) << c.text;
}

TEST(AttributeEditedText, EmptyOldTextAndOversizedTextGoToTheFirstParagraph) {
    TextRegion empty;
    EXPECT_EQ(attribute_edited_text(empty, "new"), (Ranges{{0, 3, 0}}));

    TextRegion huge = region_of({"a", "b"});
    huge.paragraphs = {5, 6};
    huge.text.assign(4'000'001, 'x');
    EXPECT_EQ(attribute_edited_text(huge, "a b"), (Ranges{{0, 3, 5}}));
}

TEST(AttributeEditedText, BeyondSixtyFourStepsKeepsTheCommonEnds) {
    // 70 words in paragraph 0 and 1 word in paragraph 1; every word of the
    // first paragraph replaced (more than 64 token edits).
    std::string old_words, new_words;
    for (int i = 0; i < 70; ++i) {
        old_words += (i ? " w" : "w") + std::to_string(i);
        new_words += (i ? " n" : "n") + std::to_string(i);
    }
    const TextRegion region = region_of({old_words, "end"});
    const std::string text = "S" + new_words + " end";
    const Ranges ranges = attribute_edited_text(region, text);
    // The last word stays with paragraph 1; everything before takes
    // paragraph 0 (the owner before the change).
    ASSERT_EQ(ranges.size(), 2u);
    EXPECT_EQ(ranges[0].paragraph, 0u);
    EXPECT_EQ(ranges[1].paragraph, 1u);
    EXPECT_EQ(text.substr(ranges[1].start), " end");
}

TEST(SplitWords, TokensCarryTheirTrailingWhiteSpace) {
    const std::vector<char32_t> chars = base::code_points(
        "  ab  c\xe3\x80\x80"
        "d");
    EXPECT_EQ(split_words(chars), (std::vector<CharRange>{{0, 2}, {2, 6}, {6, 8}, {8, 9}}));
}

TEST(OwnersForChangedSpan, PrefixAndSuffixKeepTheirOwnersTheMiddleTakesTheOneBefore) {
    const std::vector<std::size_t> old_owners{0, 0, 1, 1, 2, 2};
    const std::u32string old_span = U"abcdef";
    const std::u32string new_span = U"abXYZef";
    std::vector<std::size_t> owners;
    owners_for_changed_span(old_owners, 0, old_span, new_span, owners);
    EXPECT_EQ(owners, (std::vector<std::size_t>{0, 0, 0, 0, 0, 2, 2}));
}

}  // namespace
}  // namespace ts::edit
