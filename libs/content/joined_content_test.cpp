/*
 * Checks the joined bytes and the recorded ends, for empty pieces and for text.
 */
#include "content/joined_content.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ts::content {
namespace {

TEST(JoinWithSpaces, FollowsEveryPieceWithOneSpace) {
    const std::vector<cos::Bytes> empty{{}, {}};
    const JoinedContent joined = join_with_spaces(empty);
    EXPECT_EQ(joined.bytes, cos::Bytes({' ', ' '}));
    // An empty piece still gets its space, so its end moves on by one.
    EXPECT_EQ(joined.stream_ends, (std::vector<std::size_t>{1, 2}));
    const std::vector<std::string_view> pieces{"q", "1 0 0 1 0 0 cm", "Q"};
    const JoinedContent text = join_strs_with_spaces(pieces);
    EXPECT_EQ(std::string(text.bytes.begin(), text.bytes.end()), "q 1 0 0 1 0 0 cm Q ");
    // The middle piece has 14 bytes and its space: 2 + 15 = 17.
    EXPECT_EQ(text.stream_ends, (std::vector<std::size_t>{2, 17, 19}));
}

}  // namespace
}  // namespace ts::content
