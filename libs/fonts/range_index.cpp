/*
 * Flattens possibly overlapping intervals into sorted runs that do not overlap, each naming the
 * earliest listed interval that covers it. The constructor does all the overlap work once, so a
 * lookup is a single binary search over the runs.
 */
#include "fonts/range_index.hpp"

#include <algorithm>
#include <functional>
#include <queue>

namespace ts::fonts {

RangeIndex::RangeIndex(const std::vector<std::pair<std::uint32_t, std::uint32_t>>& ranges)
    : source_size_(ranges.size()) {
    // Sweep over the interval starts and ends; the live interval with the
    // lowest position wins. Ended intervals leave the heap when they reach
    // its top.
    struct Boundary {
        std::uint64_t at;
        std::uint32_t index;
    };
    std::vector<Boundary> starts;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i].second >= ranges[i].first) {
            // The position in the full list is stored, so skipping inverted pairs does not shift
            // the results.
            starts.push_back({ranges[i].first, static_cast<std::uint32_t>(i)});
        }
    }
    std::ranges::sort(starts, [](const Boundary& a, const Boundary& b) {
        return a.at != b.at ? a.at < b.at : a.index < b.index;
    });
    std::vector<std::uint64_t> points;
    points.reserve(starts.size() * 2);
    for (const Boundary& s : starts) {
        points.push_back(s.at);
        // In 64 bits an interval ending at 0xFFFFFFFF closes at 0x100000000 instead of wrapping to
        // 0.
        points.push_back(std::uint64_t{ranges[s.index].second} + 1);
    }
    std::ranges::sort(points);
    points.erase(std::unique(points.begin(), points.end()), points.end());

    std::priority_queue<std::uint32_t, std::vector<std::uint32_t>, std::greater<>> live;
    std::size_t next_start = 0;
    // For {10,20}, {5,30} the points are 5, 10, 21, 31 and the winners 1, 0, 1, none. A lookup of
    // 15 then lands in the run starting at 10 and gives 0.
    for (const std::uint64_t point : points) {
        while (next_start < starts.size() && starts[next_start].at <= point) {
            live.push(starts[next_start++].index);
        }
        while (!live.empty() && std::uint64_t{ranges[live.top()].second} < point) live.pop();
        const std::uint32_t winner = live.empty() ? kNone : live.top();
        if (runs_.empty() || runs_.back().winner != winner) runs_.push_back({point, winner});
    }
}

std::optional<std::size_t> RangeIndex::find(std::uint32_t value) const {
    auto after = std::ranges::upper_bound(runs_, std::uint64_t{value}, {}, &Run::start);
    // The value lies before the first run, or there are no runs. Values past the last interval
    // land in a closing gap run instead.
    if (after == runs_.begin()) return std::nullopt;
    const std::uint32_t winner = std::prev(after)->winner;
    if (winner == kNone) return std::nullopt;
    return winner;
}

}  // namespace ts::fonts
