#pragma once
// Stand-in for the comment services the engine calls at opening: nothing is
// drawn yet.
#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>

#include "cos/document.hpp"

namespace ts::engine {

// What the comment-appearance drawer keeps between runs.
struct AppearanceCache {
    std::unordered_map<std::string, cos::SharedBytes> entries;
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;
    std::uint64_t evictions = 0;
};

// A changed document when any comment appearance was drawn; none yet.
std::optional<cos::Document> draw_missing_appearances(const cos::Document& document,
                                                      AppearanceCache& cache);

}  // namespace ts::engine
