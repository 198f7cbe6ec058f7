#pragma once
// Drag-to-change number fields that can also be typed into.
#include <cstdint>
#include <string_view>

namespace ts::ui {

// Whole numbers within [min, max] (kept there also when typed), changed by
// 0.25 per point dragged; true when the value changed.
bool unsigned_drag_field(std::string_view id, std::uint64_t& value, std::uint64_t min,
                         std::uint64_t max, float width);

}  // namespace ts::ui
