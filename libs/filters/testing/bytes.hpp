#pragma once
// Byte helpers for the filter tests: literals in, readable text out.
#include <string>
#include <string_view>

#include "filters/types.hpp"

namespace ts::filters::testing {

inline Bytes to_bytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

inline std::string to_string(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Deterministic data that compresses moderately, like page content.
inline Bytes sample_data(std::size_t size, std::uint32_t seed = 1) {
    Bytes out(size);
    std::uint32_t state = seed;
    for (auto& byte : out) {
        state = state * 1103515245u + 12345u;
        byte = static_cast<std::uint8_t>("BT/F1 12 Tf(Hello)Tj ET 0.5 g\n"[(state >> 16) % 30]);
    }
    return out;
}

}  // namespace ts::filters::testing
