#pragma once
// An index of rectangles by the square cells of a grid they cover, so that
// collision and neighbourhood tests look at nearby rectangles only. A
// rectangle that covers many cells, or is not finite, is kept in a list
// that every query looks at.
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "forms/detected_shapes.hpp"

namespace ts::forms {

class RectGrid {
  public:
    // Remembers `r` under `id`.
    void insert(const ShapeRect& r, std::size_t id);
    // The ids of the rectangles that may meet the closed box `area` (a
    // superset), in ascending order without repeats.
    std::vector<std::size_t> near(const ShapeRect& area) const;

  private:
    struct Span {
        std::int64_t x0, y0, x1, y1;
    };
    static bool cells_of(const ShapeRect& r, Span& span);

    std::unordered_map<std::uint64_t, std::vector<std::size_t>> cells_;
    std::vector<std::size_t> wide_;
    std::vector<std::size_t> all_;
};

}  // namespace ts::forms
