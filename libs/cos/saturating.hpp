#pragma once
// Sums of sizes and offsets read from files, which must not wrap.
#include <cstdint>

namespace ts::cos {

inline std::uint64_t saturating_add(std::uint64_t a, std::uint64_t b) {
    return a > UINT64_MAX - b ? UINT64_MAX : a + b;
}

}  // namespace ts::cos
