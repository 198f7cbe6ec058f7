#include "cos/header_scan.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string>

namespace ts::cos {
namespace {

TEST(HeaderIndex, ListsPlainNumbersAfterWhiteSpaceInFileOrder) {
    std::string file =
        "12 0 obj\n1 0 obj x12 0 obj 012 0 obj\n12\t0 obj\n12 0 obj % c\n12  0\n%x\nobj 12 0 R";
    Bytes bytes(file.begin(), file.end());
    ObjectHeaderIndex index;
    auto offsets = index.offsets_of(bytes, 12);
    // "x12" follows a letter, "012" is not the plain form, "12<TAB>" lacks the
    // space, "12 0 R" is no header; comments may stand before "obj".
    std::vector<std::uint64_t> expected{0, file.find("12 0 obj %"), file.find("12  0")};
    EXPECT_EQ(std::vector<std::uint64_t>(offsets.begin(), offsets.end()), expected);
    EXPECT_EQ(index.offsets_of(bytes, 1).size(), 1u);
    EXPECT_TRUE(index.offsets_of(bytes, 99).empty());
}

TEST(HeaderScan, LongCommentLinesStayLinear) {
    // Each "1 " is a candidate whose white space runs into the same comment.
    std::string file = "%PDF-1.4\n7 0 obj 1 endobj\n";
    for (int i = 0; i < 300'000; ++i) file += "1 % ";
    file += "\n";
    Bytes bytes(file.begin(), file.end());
    auto start = std::chrono::steady_clock::now();
    ObjectHeaderIndex index;
    EXPECT_EQ(index.offsets_of(bytes, 7).size(), 1u);
    HeaderScanner scanner(bytes);
    std::size_t matches = 0;
    for (std::size_t p = 0; p < bytes.size(); ++p) {
        if (bytes[p] == '1' && scanner.match_at(p)) ++matches;
    }
    EXPECT_EQ(matches, 0u);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

}  // namespace
}  // namespace ts::cos
