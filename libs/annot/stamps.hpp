#pragma once
// The 22 standard stamps: private and standard names, labels, colours and
// shapes, and the preview size page painting asks for.
#include <array>
#include <cstddef>
#include <string_view>

namespace ts::annot {

struct StandardStamp {
    std::string_view name;   // /Name
    std::string_view label;  // the text drawn
    std::array<double, 3> colour;
    bool tag = false;  // the filled tag shape, else the framed box
};

inline constexpr std::size_t kStandardStampCount = 22;
const std::array<StandardStamp, kStandardStampCount>& standard_stamps();

// The table number of a /Name, or kStandardStampCount when it has none.
std::size_t find_stamp_kind(std::string_view name);

// Width and height in points of stamp 0-21 as page painting previews it.
std::array<double, 2> standard_stamp_size(std::size_t stamp);

}  // namespace ts::annot
