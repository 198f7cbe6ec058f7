#pragma once
// A small random generator for tests and fuzz seeds.
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace ts::render::fixtures {

// A small generator of its own, the same with any standard library.
struct Lcg {
    std::uint64_t state = 0x2545F4914F6CDD1Dull;
    std::uint32_t next() {
        state = state * 6364136223846793005ull + 1442695040888963407ull;
        return static_cast<std::uint32_t>(state >> 33);
    }
    double unit() { return next() / 2147483648.0; }  // [0, 1)
    bool chance(int percent) { return next() % 100 < static_cast<std::uint32_t>(percent); }
    std::size_t below(std::size_t n) { return next() % n; }
    double between(double lo, double hi) { return lo + (hi - lo) * unit(); }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (std::size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[below(i)]);
    }
};

}  // namespace ts::render::fixtures
