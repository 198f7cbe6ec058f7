/*
 * Checks the exact text written for numbers on both sides of each rounding and size limit.
 */
#include "content/number_text.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace ts::content {
namespace {

TEST(ContentNumbers, ThreeDecimalsWithoutTrailingZeros) {
    const struct {
        double value;
        std::string text;
    } cases[] = {
        {0, "0"},
        {12, "12"},
        {1.5, "1.5"},
        {0.1234, "0.123"},
        {2.0005, "2.001"},   // rounded, not cut
        {-3.25, "-3.25"},
        {0.0004, "0"},       // below half a thousandth
        {-0.0004, "0"},      // and never "-0"
        {0.0005, "0.001"},
        {1e20, "100000000000000000000"},
        {std::numeric_limits<double>::infinity(), "0"},
        {-std::numeric_limits<double>::infinity(), "0"},
        {std::numeric_limits<double>::quiet_NaN(), "0"},
    };
    // 1e20 is past the integer path: its ".000" is stripped, but the zeros before the point stay.
    for (const auto& c : cases) EXPECT_EQ(format_content_number(c.value), c.text) << c.value;
    // Written as 309 digits and ".000", so 313 characters must fit the buffer before stripping.
    EXPECT_EQ(format_content_number(std::numeric_limits<double>::max()).size(), 309u);
}

}  // namespace
}  // namespace ts::content
