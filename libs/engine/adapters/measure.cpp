/*
 * All four reads return the same error, built by one helper, without looking at the document, page
 * or points they are given. A caller therefore gets the error branch even for a page that does not
 * exist or an empty list of points.
 */
#include "engine/adapters/measure.hpp"

namespace ts::engine {
namespace {

// The one place that holds the text, so the four reads give the same message.
MeasureError not_yet() { return {"measuring is not available yet"}; }

}  // namespace

std::expected<SnapGeometry, MeasureError> snap_geometry(const cos::Document&, std::uint64_t) {
    return std::unexpected(not_yet());
}

std::expected<MeasurementValue, MeasureError> read_measurement(const cos::Document&, std::uint64_t,
                                                               std::uint64_t) {
    return std::unexpected(not_yet());
}

std::expected<MeasureScale, MeasureError> calibrate_scale(const cos::Document&,
                                                          const std::vector<Point>&, double) {
    return std::unexpected(not_yet());
}

std::expected<MeasurementValue, MeasureError> measure_points(const cos::Document&, std::uint64_t,
                                                             const std::vector<Point>&, MeasureKind,
                                                             const MeasureScale&) {
    return std::unexpected(not_yet());
}

}  // namespace ts::engine
