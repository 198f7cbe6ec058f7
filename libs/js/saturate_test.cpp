#include "js/saturate.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::js {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

TEST(Saturate, ConversionsClampAtTheEndsOfTheirRange) {
    constexpr auto kU64 = std::numeric_limits<std::uint64_t>::max();
    constexpr auto kI64 = std::numeric_limits<std::int64_t>::max();
    constexpr auto kI32 = std::numeric_limits<std::int32_t>::max();
    const struct {
        double value;
        std::uint64_t u64;
        std::int64_t i64;
        std::int32_t i32;
    } cases[] = {
        {kNaN, 0, 0, 0},
        {0.0, 0, 0, 0},
        {-0.0, 0, 0, 0},
        {1.9, 1, 1, 1},
        {-1.9, 0, -1, -1},
        {18446744073709551616.0, kU64, kI64, kI32},
        {18446744073709549568.0, 18446744073709549568ull, kI64, kI32},
        {9223372036854775808.0, 9223372036854775808ull, kI64, kI32},
        {-9223372036854775808.0, 0, std::numeric_limits<std::int64_t>::min(),
         std::numeric_limits<std::int32_t>::min()},
        {2147483648.0, 2147483648ull, 2147483648ll, kI32},
        {-2147483649.0, 0, -2147483649ll, std::numeric_limits<std::int32_t>::min()},
        {kInf, kU64, kI64, kI32},
        {-kInf, 0, std::numeric_limits<std::int64_t>::min(),
         std::numeric_limits<std::int32_t>::min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(saturating_u64(c.value), c.u64) << c.value;
        EXPECT_EQ(saturating_i64(c.value), c.i64) << c.value;
        EXPECT_EQ(saturating_i32(c.value), c.i32) << c.value;
    }
}

TEST(Saturate, IndexesAreFiniteAndNotNegative) {
    EXPECT_TRUE(is_valid_index(0.0));
    EXPECT_TRUE(is_valid_index(-0.0));
    EXPECT_TRUE(is_valid_index(1e300));
    EXPECT_FALSE(is_valid_index(-0.5));
    EXPECT_FALSE(is_valid_index(kNaN));
    EXPECT_FALSE(is_valid_index(kInf));
}

}  // namespace
}  // namespace ts::js
