#pragma once
// Float-to-integer conversions that saturate instead of being undefined: NaN
// gives 0, values beyond the range give its nearest end. Every script
// language of the host converts numbers to indexes and counts through these.
#include <cstdint>

namespace ts::js {

// Truncated toward zero; below zero gives 0, 2^64 and above the largest.
std::uint64_t saturating_u64(double value);
std::int64_t saturating_i64(double value);
std::int32_t saturating_i32(double value);

// An index taken from a number: valid only when finite and not below zero
// (-0 counts as 0); then saturating_u64.
bool is_valid_index(double value);

}  // namespace ts::js
