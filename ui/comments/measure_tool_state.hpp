#pragma once
// What the measure tool keeps per document tab: the vertices being placed,
// the live value, the drawing-scale fields of the panel, the snapping
// settings and the cached saved measurements and snapping targets.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "measure/measurements.hpp"
#include "measure/snapping.hpp"
#include "ui/comments/measure_kind.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxMeasureVertices = 2048;

// The saved measurements as last read, with the session revision read at.
struct SavedMeasurements {
    std::variant<std::monostate, std::string, measure::MeasurementList> list;
    std::uint64_t revision = 0;
};

// The snapping targets of one page, with the session revision read at.
struct SnapCache {
    std::variant<std::monostate, std::string, measure::SnapGeometry> geometry;
    std::uint64_t page = 0;
    std::uint64_t revision = 0;
};

// The viewport rectangle in page points from the top-left of the page as shown.
struct ShownRect {
    double x = 0, y = 0, width = 100, height = 100;
};

struct MeasureToolState {
    std::optional<std::uint64_t> points_page;
    std::optional<std::uint64_t> scale_fields_page;
    std::vector<measure::Point> vertices;  // user space of points_page
    std::string unit = "in";
    std::string viewport_name = "Drawing scale";
    std::string label;
    std::optional<measure::MeasureResult> live_result;
    std::optional<measure::MeasureScale> scale;
    std::optional<std::string> message;  // shown in red in the panel
    SavedMeasurements saved;
    SnapCache snapping;
    double sensitivity = 6;  // screen points, 1 to 20
    double page_distance = 72;
    double real_distance = 1;
    ShownRect viewport;
    measure::SnapTargets snap_targets;
    bool snap_to_drawing = true;
    bool entire_page = true;
    MeasureKind points_kind = MeasureKind::None;
    std::uint8_t decimals = 2;  // 0 to 6
};

}  // namespace ts::ui
