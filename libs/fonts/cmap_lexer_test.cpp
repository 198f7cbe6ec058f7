/*
 * Checks the tokens read from short pieces of CMap text, then the pair and triple readers and the
 * number helpers. Tokens are either gathered by tokens_of or read with a position the test carries
 * from call to call, which shows where each call stopped. Broken hex, half pairs and numbers out
 * of range have expected answers as well.
 */
#include "fonts/cmap_lexer.hpp"

#include <gtest/gtest.h>

#include <vector>

namespace ts::fonts {
namespace {

using Kind = CMapToken::Kind;

// Word tokens point into the argument, so its text must outlive the result; the tests pass string
// literals.
std::vector<CMapToken> tokens_of(std::string_view data) {
    std::vector<CMapToken> out;
    std::size_t pos = 0;
    while (auto t = next_cmap_token(data, pos)) out.push_back(std::move(*t));
    return out;
}

// The text is compared for Bytes and Word only, so rows of the other kinds leave it empty.
struct TokenCase {
    std::string_view data;
    Kind kind;
    std::string_view text;  // the decoded bytes or the word
};

TEST(CMapLexer, ReadsOneTokenOfEachForm) {
    // Only the first token of each row is compared, so "/N/M" may leave a second one behind.
    const TokenCase cases[] = {
        {"<<", Kind::Word, "<<"},
        {">>", Kind::Word, ">>"},
        {">", Kind::Word, ">"},
        {"<0A1>", Kind::BadHex, ""},
        {"< 0 a >", Kind::Bytes, "\x0a"},
        {"<>", Kind::BadHex, ""},
        {"<0g>", Kind::BadHex, ""},
        {"<0041", Kind::BadHex, ""},
        {"<00 41 4a>", Kind::Bytes, std::string_view("\x00\x41\x4a", 3)},
        {"(a(b)c)", Kind::Word, "(a(b)c)"},
        {"(a\\)b)", Kind::Word, "(a\\)b)"},
        {"(open", Kind::Word, "(open"},
        {"/N", Kind::Word, "/N"},
        {"/N/M", Kind::Word, "/N"},
        {"% comment\n beginbfchar", Kind::Word, "beginbfchar"},
        {")", Kind::Word, ")"},
        {"{", Kind::Word, "{"},
        {"[", Kind::ArrayStart, ""},
        {"]", Kind::ArrayEnd, ""},
        {"12abc<00>", Kind::Word, "12abc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.data));
        const auto tokens = tokens_of(c.data);
        // Has to stop the test, as the lines below read the first token.
        ASSERT_FALSE(tokens.empty());
        EXPECT_EQ(tokens[0].kind, c.kind);
        if (c.kind == Kind::Bytes) {
            EXPECT_EQ(tokens[0].bytes, c.text);
        }
        if (c.kind == Kind::Word) {
            EXPECT_EQ(tokens[0].word, c.text);
        }
    }
}

TEST(CMapLexer, LiteralStringIsOneWordOfSevenBytes) {
    const auto tokens = tokens_of("(a(b)c) x");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].word.size(), 7u);
    EXPECT_TRUE(tokens[1].is_word("x"));
}

TEST(CMapLexer, CommentsAndBlankDataGiveNoToken) {
    EXPECT_TRUE(tokens_of("  % only a comment").empty());
    EXPECT_TRUE(tokens_of("").empty());
}

TEST(CMapLexer, PairStopsAtEndWordAndDropsHalfPairs) {
    std::size_t pos = 0;
    // <02> meets the end word before it finds a partner. The second call therefore gives nothing,
    // but leaves the position after endbfchar.
    const std::string_view data = "<01> <0041> <02> endbfchar <03> <04>";
    auto pair = next_cmap_pair(data, pos, "endbfchar");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->first.bytes, "\x01");
    EXPECT_FALSE(next_cmap_pair(data, pos, "endbfchar"));
    // Reading resumes after the end word.
    pair = next_cmap_pair(data, pos, "endbfchar");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->second.bytes, "\x04");
    // Here the data ends without an end word, with the same result.
    EXPECT_FALSE(next_cmap_pair(data, pos, "endbfchar"));
}

TEST(CMapLexer, TripleStopsAtEndOfData) {
    std::size_t pos = 0;
    EXPECT_FALSE(next_cmap_triple("<00> <01>", pos, "endbfrange"));
    // The failed call ran to the end of its data, so the position must be set back.
    pos = 0;
    // A slot takes a token of whatever kind; callers have to look at the kind themselves.
    auto triple = next_cmap_triple("<00> <01> [", pos, "endbfrange");
    ASSERT_TRUE(triple);
    EXPECT_EQ(triple->third.kind, Kind::ArrayStart);
}

TEST(CMapLexer, ParsesUnsignedWords) {
    auto word = [](std::string_view w) {
        CMapToken t;
        // A new token is a Word by default, so only its text needs setting.
        t.word = w;
        return parse_cmap_u32(t);
    };
    EXPECT_EQ(word("+12"), 12u);
    EXPECT_EQ(word("4294967295"), 4294967295u);
    EXPECT_FALSE(word("4294967296"));
    EXPECT_FALSE(word("-1"));
    EXPECT_FALSE(word("12a"));
    EXPECT_FALSE(word("+"));
    // A digit held as decoded bytes is not a number: the kind decides before the text is looked
    // at.
    CMapToken bytes;
    bytes.kind = Kind::Bytes;
    bytes.bytes = "1";
    EXPECT_FALSE(parse_cmap_u32(bytes));
}

TEST(CMapLexer, CodeValueKeepsLastFourBytes) {
    EXPECT_EQ(cmap_code_value("\x01\x02\x03\x04\x05"), cmap_code_value("\x02\x03\x04\x05"));
    EXPECT_EQ(cmap_code_value("\x02\x03\x04\x05"), 0x02030405u);
    // An empty string gives the same value as code 0, so the result alone cannot tell them apart.
    EXPECT_EQ(cmap_code_value(""), 0u);
}

}  // namespace
}  // namespace ts::fonts
