/*
 * Checks splicing on small joined texts in which one separator byte follows each stream, comparing
 * the resulting buffers as strings.
 */
#include "content/splice.hpp"

#include <gtest/gtest.h>

#include <string>

#include "content/testing/content_bytes.hpp"

namespace ts::content {
namespace {

using fixtures::bytes;

std::vector<std::string> texts(const std::vector<cos::Bytes>& buffers) {
    std::vector<std::string> out;
    for (const auto& b : buffers) out.emplace_back(b.begin(), b.end());
    return out;
}

struct SpliceCase {
    std::string_view name;
    std::vector<ContentEdit> edits;
    std::vector<std::string> streams;
};

TEST(Splice, EditsLandInTheStreamsThatOwnThem) {
    JoinedContent joined{bytes("q Q "), {2, 4}};
    // Stream 0 owns byte 0 and stream 1 owns byte 2; bytes 1 and 3 are separators and appear in no
    // expected buffer. In "overlap shortened" the second edit is cut to [2, 3), so its text lands
    // in stream 1. In "end before start" nothing is removed and the text goes in at 3, after Q.
    const SpliceCase cases[] = {
        {"no edits", {}, {"q", "Q"}},
        {"replace q", {{0, 1, bytes("1 0 0 1 0 0 cm\n")}}, {"1 0 0 1 0 0 cm\n", "Q"}},
        {"insert at separator", {{1, 1, bytes("x")}}, {"qx", "Q"}},
        {"insert at stream start", {{2, 2, bytes("x")}}, {"q", "xQ"}},
        {"remove across separator", {{0, 3, {}}}, {"", ""}},
        {"replace across separator", {{0, 3, bytes("z")}}, {"z", ""}},
        {"start past the end", {{10, 12, bytes("x")}}, {"q", "Qx"}},
        {"overlap shortened", {{0, 2, bytes("a")}, {1, 3, bytes("b")}}, {"a", "b"}},
        {"two edits", {{0, 1, bytes("a")}, {2, 3, bytes("b")}}, {"a", "b"}},
        {"end before start", {{3, 1, bytes("x")}}, {"q", "Qx"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name));
        EXPECT_EQ(texts(splice_content_streams(joined, c.edits)), c.streams);
    }
}

TEST(Splice, NoStreamEndsGiveNoBuffers) {
    JoinedContent joined{bytes("q Q "), {}};
    // There is no buffer the replacement could go to, so the function has to return before it
    // applies an edit.
    EXPECT_TRUE(splice_content_streams(joined, {{0, 1, bytes("x")}}).empty());
}

TEST(Splice, EmptyStreamsStayEmpty) {
    // Three streams: "q", "" and "Q".
    JoinedContent joined{bytes("q  Q "), {2, 3, 5}};
    EXPECT_EQ(texts(splice_content_streams(joined, {})), (std::vector<std::string>{"q", "", "Q"}));
    // Position 2 is the separator of the empty stream, so the text goes there and not to a
    // neighbour.
    EXPECT_EQ(texts(splice_content_streams(joined, {{2, 2, bytes("x")}})),
              (std::vector<std::string>{"q", "x", "Q"}));
}

}  // namespace
}  // namespace ts::content
