/*
 * Runs the five finders one position at a time through the kPatternFinders table, then the scan
 * that collects their matches over a whole text, and last the parser that turns a word list into
 * search terms. Inputs are UTF-8 literals that chars() decodes first, so positions, lengths and
 * ranges count characters and not bytes. Most tests are tables of cases walked by one loop, with
 * SCOPED_TRACE naming the text that failed. Adding a case means adding a row, with its length
 * counted in characters.
 */
#include "redact/patterns.hpp"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <optional>
#include <string>
#include <vector>

#include "base/utf8.hpp"
#include "base/white_space.hpp"
#include "redact/text_search.hpp"

namespace ts::redact {
namespace {

// "12. März 2020" is 14 bytes but 13 characters, and 13 is the length its case expects. The vector
// owns the characters while a finder sees them through a span, so the vector has to live as long
// as the call.
std::vector<char32_t> chars(std::string_view utf8) { return base::code_points(utf8); }

struct FinderCase {
    PatternKind kind;
    std::string text;
    std::optional<std::size_t> length;  // at position 0; none: no match
};

TEST(PatternFinders, MatchAndRefuseAtTheStart) {
    using enum PatternKind;
    // Rows often come in pairs that differ in one detail, which shows the rule. The card ending in
    // 1111 has a Luhn sum of 30 and matches; ending in 1112 it sums to 31 and is refused. A date
    // needs the same separator twice, so 2020-01/05 fails, while 123 45-6789 passes as a social
    // security number. 5.1.20 may have a two-digit year, but 5 March 20 may not. Lengths leave out
    // what follows: the e-mail address with a final dot has 30 characters and matches 29.
    const std::vector<FinderCase> cases = {
        {PhoneNumbers, "(555) 123-4567", 14},
        {PhoneNumbers, "555-123-4567", 12},
        {PhoneNumbers, "+1 555 123 4567", 15},
        {PhoneNumbers, "5551234567", std::nullopt},
        {PhoneNumbers, "+15551234567", std::nullopt},
        {PhoneNumbers, "+1 555 123", std::nullopt},
        {PhoneNumbers, "+1 555 1234", 11},
        {PhoneNumbers, "030 1234567", 11},
        {PhoneNumbers, "0212 555 12 34", 14},
        {PhoneNumbers, "030 12345", 9},
        {PhoneNumbers, "01.02.2020", std::nullopt},
        {PhoneNumbers, "555-123-4567 - 8", std::nullopt},
        {PhoneNumbers, "(555) 123-4567) and", 14},
        {EmailAddresses, "jane.doe+tag@mail.example.org.", 29},
        {EmailAddresses, "jane@localhost", std::nullopt},
        {EmailAddresses, "jane@example.c", std::nullopt},
        {EmailAddresses, "jane@example.c0m", std::nullopt},
        {EmailAddresses, "jane@example.com-", std::nullopt},
        {EmailAddresses, "._@example.com", std::nullopt},
        {EmailAddresses, "jane.doe", std::nullopt},
        {EmailAddresses, "zoë@exämple.de", 14},
        {CreditCards, "4111 1111 1111 1111", 19},
        {CreditCards, "4111-1111-1111-1111", 19},
        {CreditCards, "4111 1111 1111 1112", std::nullopt},
        {CreditCards, "4111 1111 1111 1111 1234", 19},
        {CreditCards, "4111  1111 1111 1111", std::nullopt},
        {CreditCards, "4111111111111111", 16},
        {SocialSecurityNumbers, "123-45-6789", 11},
        {SocialSecurityNumbers, "123 45-6789", 11},
        {SocialSecurityNumbers, "000-12-3456", std::nullopt},
        {SocialSecurityNumbers, "666-12-3456", std::nullopt},
        {SocialSecurityNumbers, "912-34-5678", std::nullopt},
        {SocialSecurityNumbers, "123-45-67890", std::nullopt},
        {SocialSecurityNumbers, "123-45-678", std::nullopt},
        {Dates, "2020-01-05", 10},
        {Dates, "2020/1/5", 8},
        {Dates, "05/01/2020", 10},
        {Dates, "5.1.20", 6},
        {Dates, "1-2-333", 7},
        {Dates, "2020-01-5x", 9},
        {Dates, "123-45-67", std::nullopt},
        {Dates, "12.05 2020", std::nullopt},
        {Dates, "2020-01/05", std::nullopt},
        {Dates, "12345-1-1", std::nullopt},
        {Dates, "12. März 2020", 13},
        {Dates, "12 MÄRZ 2020", 12},
        {Dates, "5 MAYIS 2020", 12},
        {Dates, "5 Mayıs 2020", 12},
        {Dates, "5 mayis 2020", 12},
        {Dates, "1 ŞUBAT 2021", 12},
        {Dates, "3 août 1999", 11},
        {Dates, "March 5, 2020", 13},
        {Dates, "March5 2020", 11},
        {Dates, "Mar. 5 2020", 11},
        {Dates, "dec 31 1999", 11},
        {Dates, "March 5", std::nullopt},
        {Dates, "5 March 20", std::nullopt},
        {Dates, "Sept 5, 2020", std::nullopt},
        {Dates, "5 March, 2020", std::nullopt},
        {Dates, "5 Marches 2020", std::nullopt},
        {Dates, "March 123 2020", std::nullopt},
    };
    for (const FinderCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<char32_t> text = chars(c.text);
        // The enum value is the table index, so the order of PatternKind and of kPatternFinders
        // has to stay in step.
        FinderResult found = kPatternFinders[static_cast<std::size_t>(c.kind)](text, 0);
        EXPECT_EQ(found.matched, c.length.has_value());
        // The length means something only for a match, and an empty optional can't be read. A
        // mismatch between the two has already been reported by the check above.
        if (found.matched && c.length) {
            EXPECT_EQ(found.length, *c.length);
        }
    }
}

TEST(PatternFinders, LookBehindRefusesContinuations) {
    // The position is past the start here, so the finder can see what comes before it. A letter in
    // front refuses a date but not a card number, while a digit in front refuses both. For a phone
    // number the view reaches further back: in "12 - 555-123-4567" the 12 is joined to position 5
    // by a spaced hyphen and refuses it, mirroring the trailing " - 8" case of the test above.
    const std::vector<std::tuple<PatternKind, std::string, std::size_t, bool>> cases = {
        {PatternKind::Dates, "x2020-01-05", 1, false},
        {PatternKind::Dates, "92020-01-05", 1, false},
        {PatternKind::Dates, " 2020-01-05", 1, true},
        {PatternKind::CreditCards, "x4111111111111111", 1, true},
        {PatternKind::CreditCards, "94111111111111111", 1, false},
        {PatternKind::PhoneNumbers, "12 - 555-123-4567", 5, false},
        {PatternKind::PhoneNumbers, "a 555-123-4567", 2, true},
        {PatternKind::PhoneNumbers, "+555-123-4567", 1, false},
        {PatternKind::EmailAddresses, "ab@example.com", 1, false},
        {PatternKind::SocialSecurityNumbers, "1123-45-6789", 1, false},
    };
    for (const auto& [kind, text, position, matched] : cases) {
        SCOPED_TRACE(text);
        std::vector<char32_t> t = chars(text);
        EXPECT_EQ(kPatternFinders[static_cast<std::size_t>(kind)](t, position).matched, matched);
    }
}

TEST(PatternFinders, WordCharacters) {
    for (char32_t c : {U'a', U'Z', U'7', U'é', U'ß', U'\u0663'})
        EXPECT_TRUE(is_word_character(c)) << static_cast<std::uint32_t>(c);
    // Han, Hangul, Thai and the full-width A are letters, yet have to be refused. 0x110000 is one
    // past the last Unicode code point and must give false too; no character literal can express
    // it, hence the cast.
    for (char32_t c :
         {U'中', U'한', U'ก', U'Ａ', U' ', U'-', U'@', static_cast<char32_t>(0x110000)}) {
        // C++20 has no narrow stream output for char32_t, so a failure prints the code point as a
        // number.
        EXPECT_FALSE(is_word_character(c)) << static_cast<std::uint32_t>(c);
    }
}

TEST(PatternFinders, MonthNamesFoldTurkishI) {
    // The name searched for holds a dotless ı itself, so folding has to apply to the name as well
    // as to the text. The length stays 5 although "Mayıs" takes 6 bytes.
    for (std::string_view text : {"MAYIS", "Mayıs", "mayis", "MAYİS"}) {
        std::vector<char32_t> t = chars(text);
        FinderResult found = match_month_name(t, 0, "mayıs");
        EXPECT_TRUE(found.matched) << text;
        EXPECT_EQ(found.length, 5u);
    }
    std::vector<char32_t> longest = chars("Mayıs");
    EXPECT_EQ(find_month_word(longest, 0).length, 5u);  // mayıs, not may
    std::vector<char32_t> abbreviation = chars("eyl. 2020");
    // The dot after an abbreviation belongs to the month word: "eyl." is 4 characters.
    EXPECT_EQ(find_month_word(abbreviation, 0).length, 4u);
    std::vector<char32_t> after_letter = chars("xmarch");
    // The x before position 1 means that "march" doesn't start a word there.
    EXPECT_FALSE(find_month_word(after_letter, 1).matched);
    EXPECT_EQ(pattern_kind_label(PatternKind::SocialSecurityNumbers), "Social Security Numbers");
}

TEST(FindPatternMatches, CollectsNonOverlappingRanges) {
    struct Case {
        PatternKind kind;
        std::string text;
        std::vector<MatchRange> ranges;
    };
    // Ranges are half-open. The first number of the second-to-longest kind of row, "123-45-6789
    // 234-56-7890", ends at 11, the space sits there, and the next starts at 12. In the e-mail row
    // the final dot at 21 stays outside {15, 21}.
    const std::vector<Case> cases = {
        {PatternKind::Dates, "", {}},
        {PatternKind::Dates, "1", {}},
        {PatternKind::Dates, "12.05.2020", {{0, 10}}},
        {PatternKind::SocialSecurityNumbers, "123-45-6789 234-56-7890", {{0, 11}, {12, 23}}},
        {PatternKind::PhoneNumbers, "01.02.2020", {}},
        {PatternKind::EmailAddresses, "mail a@b.io or c@d.eu.", {{5, 11}, {15, 21}}},
        {PatternKind::CreditCards, "card 4111 1111 1111 1111, thanks", {{5, 24}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(find_pattern_matches(c.kind, chars(c.text)), c.ranges);
    }
    // 9 is a valid value of the enum's underlying type but names no kind. The result has to be
    // empty, since the finder table has just five entries.
    EXPECT_TRUE(find_pattern_matches(static_cast<PatternKind>(9), chars("123-45-6789")).empty());
}

// The word-list trim uses the shared white-space table; it must be exactly
// the Unicode White_Space property.
TEST(ParseSearchTerms, TrimsExactlyTheUnicodeWhiteSpace) {
    // The sweep covers the whole code point range, surrogates included. ASSERT stops it at the
    // first difference instead of reporting up to a million.
    for (char32_t c = 0; c <= 0x10FFFF; ++c) {
        ASSERT_EQ(base::is_white_space(c),
                  static_cast<bool>(u_isUWhiteSpace(static_cast<UChar32>(c))))
            << static_cast<std::uint32_t>(c);
    }
}

TEST(ParseSearchTerms, OneDistinctTrimmedEntryPerLine) {
    using Terms = std::vector<std::string>;
    EXPECT_EQ(parse_search_terms("Alpha\r\nBeta\r\n\r\ngamma"), (Terms{"Alpha", "Beta", "gamma"}));
    EXPECT_EQ(parse_search_terms("Alpha\nBeta\n\ngamma"), (Terms{"Alpha", "Beta", "gamma"}));
    EXPECT_EQ(parse_search_terms("  \t\n\u00A0\n\u3000\n"), Terms{});
    // Repeats are found after trimming and with case kept: the third and fourth lines equal the
    // first, "alpha" does not.
    EXPECT_EQ(parse_search_terms("Alpha\nalpha\n  Alpha \u3000\nAlpha"), (Terms{"Alpha", "alpha"}));
    // A byte that isn't valid UTF-8 turns into U+FFFD and the rest of the line is kept.
    EXPECT_EQ(parse_search_terms("bad \xFF byte"), Terms{"bad \uFFFD byte"});

    std::string long_line(300, 'x');
    long_line.replace(0, 3, "é日x");  // characters are counted, not bytes
    // The first line has 300 characters in 303 bytes. The second takes its first 260 bytes, which
    // are 257 characters, and adds a y as the 258th. Cut to 256 characters the two are equal, so
    // one term is left; this needs the cut to come before the search for repeats.
    auto terms = parse_search_terms(long_line + "\n" + long_line.substr(0, 260) + "y\n");
    ASSERT_EQ(terms.size(), 1u);
    EXPECT_EQ(base::code_points(terms[0]).size(), 256u);

    std::string many;
    for (int i = 0; i < 1500; ++i) many += "term " + std::to_string(i) + "\n";
    terms = parse_search_terms(many);
    // The first 1000 terms are kept, and as numbering starts at 0 the last is "term 999".
    ASSERT_EQ(terms.size(), 1000u);
    EXPECT_EQ(terms.back(), "term 999");
}

}  // namespace
}  // namespace ts::redact
