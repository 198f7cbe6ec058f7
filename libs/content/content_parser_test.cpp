#include "content/content_parser.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "base/testing/heap_meter.hpp"

namespace ts::content {
namespace {

using cos::Object;

std::span<const std::uint8_t> bytes_of(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

ParsedContent parse(std::string_view text, std::vector<std::size_t> ends = {}) {
    return parse_content(bytes_of(text), ends);
}

std::vector<std::string> operators_of(const ParsedContent& parsed) {
    std::vector<std::string> ops;
    for (const auto& op : parsed.operations) ops.push_back(op.op);
    return ops;
}

struct Case {
    std::string_view content;
    std::vector<std::string> operators;
    std::size_t skipped;
};

TEST(ContentParser, OperatorsAndSkippedCounts) {
    const Case cases[] = {
        {"", {}, 0},
        {"BT /F1 12 Tf (Hello) Tj ET", {"BT", "Tf", "Tj", "ET"}, 0},
        {"1 2", {}, 2},
        {"q ) Q", {"q", "Q"}, 1},
        {"1 0 0 1 ] 0 0 cm", {"cm"}, 1},
        {"q (abc", {"q"}, 4},
        {"true false null x", {"x"}, 0},
        {"(a) ' 1 2 (b) \" T* d0", {"'", "\"", "T*", "d0"}, 0},
        {"q } { > Q", {"q", "Q"}, 3},
        {"q [1 2 Q", {"q", "Q"}, 1},  // failed array: "[" skipped, 1 and 2 go to Q
        {"[1 2] 0 d", {"d"}, 0},
        {"<< /MCID 0 >> BDC EMC", {"BDC", "EMC"}, 0},
        {"<4G> Tj", {"G", "Tj"}, 3},  // "<" and the bad number 4G each skip a byte
        {"/F1 12 Tf % comment Tj\nET", {"Tf", "ET"}, 0},
        {"5 BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q", {"BI", "Q"}, 0},
        {"BI 5 ID x EI Q", {"Q"}, 12},
        {"q 1 2 3", {"q"}, 3},
        {"cm\x80\xff Q", {"cm\x80\xff", "Q"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content));
        const ParsedContent parsed = parse(c.content);
        EXPECT_EQ(operators_of(parsed), c.operators);
        EXPECT_EQ(parsed.skipped, c.skipped);
    }
}

TEST(ContentParser, OperandsAndRanges) {
    const std::string_view text = "BT /F1 12 Tf (Hello) Tj ET";
    const ParsedContent parsed = parse(text);
    ASSERT_EQ(parsed.operations.size(), 4u);
    const Operation& bt = parsed.operations[0];
    EXPECT_TRUE(bt.operands.empty());
    EXPECT_EQ(bt.start, 0u);
    EXPECT_EQ(bt.end, 2u);
    const Operation& tf = parsed.operations[1];
    ASSERT_EQ(tf.operands.size(), 2u);
    EXPECT_TRUE(tf.operands[0].is_name("F1"));
    EXPECT_EQ(*tf.operands[1].as_int(), 12);
    EXPECT_EQ(text.substr(tf.start, tf.end - tf.start), "/F1 12 Tf");
    const Operation& tj = parsed.operations[2];
    ASSERT_EQ(tj.operands.size(), 1u);
    EXPECT_EQ(tj.operands[0].as_string()->bytes, "Hello");
    EXPECT_EQ(text.substr(tj.start, tj.end - tj.start), "(Hello) Tj");
}

TEST(ContentParser, KeywordsAreOperands) {
    const ParsedContent parsed = parse("true false null x");
    ASSERT_EQ(parsed.operations.size(), 1u);
    const auto& operands = parsed.operations[0].operands;
    ASSERT_EQ(operands.size(), 3u);
    EXPECT_EQ(*operands[0].as_bool(), true);
    EXPECT_EQ(*operands[1].as_bool(), false);
    EXPECT_TRUE(operands[2].is_null());
    EXPECT_EQ(parsed.operations[0].start, 0u);
}

TEST(ContentParser, InlineImageRangeBeginsAtDroppedOperands) {
    const std::string_view text = "5 BI /W 1 /H 1 /BPC 8 /CS /G ID x EI Q";
    const ParsedContent parsed = parse(text);
    ASSERT_EQ(parsed.operations.size(), 2u);
    const Operation& bi = parsed.operations[0];
    EXPECT_TRUE(bi.operands.empty());
    ASSERT_TRUE(bi.inline_image);
    EXPECT_EQ(bi.inline_image->data, cos::Bytes{'x'});
    EXPECT_EQ(bi.start, 0u);
    EXPECT_EQ(bi.end, text.find("EI") + 2);
    EXPECT_EQ(parsed.skipped, 0u);
}

TEST(ContentParser, ArrayThatFailsIsReadAgainAsOperands) {
    const ParsedContent parsed = parse("1 0 0 1 ] 0 0 cm");
    ASSERT_EQ(parsed.operations.size(), 1u);
    EXPECT_EQ(parsed.operations[0].operands.size(), 6u);
}

struct FlagCase {
    std::string_view content;
    std::vector<std::size_t> ends;
    std::vector<std::string> operators;
    std::vector<StreamFlags> flags;
};

TEST(ContentParser, CommentsAcrossStreamBoundaries) {
    using F = StreamFlags;
    const FlagCase cases[] = {
        {"q % note Q ", {9, 11}, {"q"}, {F{false, true}, F{true, true}}},
        {"q % note\n Q ", {10, 12}, {"q", "Q"}, {F{}, F{}}},
        {"q %a\n Q % b q ", {6, 14}, {"q", "Q"}, {F{}, F{false, true}}},
        {"%x q Q ", {3, 5, 7}, {}, {F{false, true}, F{true, true}, F{true, true}}},
        {"q %x\n Q %y\n ", {6, 12}, {"q", "Q"}, {F{}, F{}}},
        {"", {}, {}, {}},
        {"q ", {0, 2}, {"q"}, {F{}, F{}}},
        {"%  ", {0, 3}, {}, {F{false, true}, F{true, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.content));
        const ParsedContent parsed = parse(c.content, c.ends);
        EXPECT_EQ(operators_of(parsed), c.operators);
        EXPECT_EQ(parsed.stream_flags, c.flags);
    }
}

TEST(ContentParser, StreamFlagsArePaddedToTheJoinedStreams) {
    JoinedContent joined;
    joined.stream_ends = {2, 4, 6};
    ParsedContent parsed;
    parsed.stream_flags = {StreamFlags{false, true}};
    const auto flags = content_stream_flags(joined, parsed);
    ASSERT_EQ(flags.size(), 3u);
    EXPECT_TRUE(flags[0].ends_in_comment);
    EXPECT_EQ(flags[2], StreamFlags{});
}

TEST(ContentParser, StreamAtOffset) {
    JoinedContent joined;
    joined.bytes.resize(11);
    joined.stream_ends = {9, 11};
    for (std::size_t offset = 0; offset < 15; ++offset) {
        EXPECT_EQ(content_stream_at(joined, offset), offset < 9 ? 0u : 1u) << offset;
    }
    joined.stream_ends.clear();
    EXPECT_EQ(content_stream_at(joined, 5), 0u);
}

TEST(ParseContent, ContentBeyondTheBudgetFailsWithinBoundedMemory) {
    // 64 MiB of "0 0 m": a few hundred bytes of doubly compressed file.
    constexpr std::string_view kMove = "0 0 m\n";
    cos::Bytes content(std::size_t{64} << 20);
    for (std::size_t p = 0; p + kMove.size() <= content.size(); p += kMove.size()) {
        std::memcpy(content.data() + p, kMove.data(), kMove.size());
    }
    const std::vector<std::size_t> ends = {content.size()};
    base::testing::HeapMeter meter;
    const ParsedContent parsed = parse_content(content, ends);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(*parsed.error, ContentError::too_large(kParsedContentBudget));
    EXPECT_EQ(parsed.error->message(),
              "the page content is too large: reading it would take more than 512 MiB");
    EXPECT_TRUE(parsed.operations.empty());
    EXPECT_EQ(parsed.skipped, content.size());
    EXPECT_EQ(parsed.stream_flags.size(), 1u);
    // Growing the operation list may briefly hold its old and new buffers.
    EXPECT_LT(meter.peak(), 2 * kParsedContentBudget);
}

TEST(ParseContent, ABudgetCountsOperandsLeftWithoutOperator) {
    std::string numbers;
    for (int i = 0; i < 10'000; ++i) numbers += "1 ";
    EXPECT_FALSE(parse(numbers).error);
    const ParsedContent parsed = parse_content(bytes_of(numbers), {}, 64 * 1024);
    ASSERT_TRUE(parsed.error);
    EXPECT_EQ(parsed.skipped, numbers.size());
    // Within the budget the result is the ordinary one.
    const ParsedContent small = parse_content(bytes_of("q 1 0 0 1 5 5 cm Q"), {}, 64 * 1024);
    EXPECT_FALSE(small.error);
    EXPECT_EQ(operators_of(small), (std::vector<std::string>{"q", "cm", "Q"}));
}

}  // namespace
}  // namespace ts::content
