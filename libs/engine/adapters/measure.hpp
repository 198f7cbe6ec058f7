#pragma once
// Stand-in for the measurement reads: snapping targets, reading a
// measurement, calibrating and measuring are not available yet.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "engine/adapters/edit_records.hpp"

namespace ts::engine {

struct MeasureError {
    std::string text;
    std::string message() const { return text; }
};

// What a measuring drag may snap to on a page.
struct SnapGeometry {
    std::vector<Point> points;
    std::vector<std::array<Point, 2>> segments;
};

// One measurement as the interface shows it.
struct MeasurementValue {
    double value = 0;
    std::string unit;
    std::string label;
};

enum class MeasureKind : std::uint8_t { Distance = 0, Perimeter = 1, Area = 2 };

std::expected<SnapGeometry, MeasureError> snap_geometry(const cos::Document& document,
                                                        std::uint64_t page);
std::expected<MeasurementValue, MeasureError> read_measurement(const cos::Document& document,
                                                               std::uint64_t page,
                                                               std::uint64_t annotation);
std::expected<MeasureScale, MeasureError> calibrate_scale(const cos::Document& document,
                                                          const std::vector<Point>& points,
                                                          double distance);
std::expected<MeasurementValue, MeasureError> measure_points(const cos::Document& document,
                                                             std::uint64_t page,
                                                             const std::vector<Point>& points,
                                                             MeasureKind kind,
                                                             const MeasureScale& scale);

}  // namespace ts::engine
