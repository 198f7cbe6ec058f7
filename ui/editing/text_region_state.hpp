#pragma once
// What the edit tool keeps of the page's text regions between frames: the
// regions read per page and document state, the move or edge drag of one
// region, and the region to open in the editor once an earlier commit
// applied.
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "edit/text_regions.hpp"
#include "ui/canvas/view_geometry.hpp"

namespace ts::ui {

enum class RegionPart : std::uint8_t { Body = 0, LeftEdge = 1, RightEdge = 2, None = 3 };

struct TextRegionDrag {
    std::uint64_t page = 0;
    std::uint64_t region = 0;
    std::uint64_t edit_counter = 0;  // the session's when the drag began
    ViewPoint press;                 // screen
    RegionPart part = RegionPart::None;
};

struct RegionRef {
    std::uint64_t page = 0;
    std::uint64_t region = 0;
    friend bool operator==(const RegionRef&, const RegionRef&) = default;
};

// A page's text regions as read at the session's edit counter.
struct CachedTextRegions {
    std::uint64_t edit_counter = 0;
    std::vector<edit::TextRegion> regions;
};

}  // namespace ts::ui
