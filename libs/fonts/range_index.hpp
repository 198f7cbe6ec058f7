#pragma once
// Finds, among a list of closed intervals of 32-bit values, the first one (in
// list order) that holds a value, in logarithmic time whatever the overlaps.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace ts::fonts {

class RangeIndex {
  public:
    RangeIndex() = default;
    // `ranges` are (first, last) pairs; a pair with last < first holds nothing.
    explicit RangeIndex(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges);

    // The list position of the first interval holding the value.
    std::optional<std::size_t> find(std::uint32_t value) const;

    // The number of intervals the index was built from.
    std::size_t source_size() const { return source_size_; }

  private:
    struct Run {
        std::uint64_t start;
        std::uint32_t winner;  // kNone for a gap
    };
    static constexpr std::uint32_t kNone = 0xFFFFFFFFu;

    std::vector<Run> runs_;  // sorted by start; each reaches to the next
    std::size_t source_size_ = 0;
};

}  // namespace ts::fonts
