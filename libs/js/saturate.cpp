#include "js/saturate.hpp"

#include <cmath>
#include <limits>

namespace ts::js {

namespace {

// Exact powers of two, so the comparisons below are exact in double.
constexpr double kTwo63 = 9223372036854775808.0;
constexpr double kTwo64 = 18446744073709551616.0;
constexpr double kTwo31 = 2147483648.0;

}  // namespace

std::uint64_t saturating_u64(double value) {
    if (std::isnan(value) || value <= 0) return 0;
    if (value >= kTwo64) return std::numeric_limits<std::uint64_t>::max();
    return static_cast<std::uint64_t>(value);
}

std::int64_t saturating_i64(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo63) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kTwo63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}

std::int32_t saturating_i32(double value) {
    if (std::isnan(value)) return 0;
    if (value >= kTwo31) return std::numeric_limits<std::int32_t>::max();
    if (value <= -kTwo31) return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}

bool is_valid_index(double value) { return std::isfinite(value) && value >= 0; }

}  // namespace ts::js
