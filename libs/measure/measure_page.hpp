#pragma once
// Scales on a page: the page as measurements see it, the viewport scale at a
// point, adding a scaled viewport, and converting points between user space
// and the page as shown (origin top-left, y down, points times UserUnit).
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "cos/document.hpp"
#include "measure/measure_scale.hpp"

namespace ts::measure {

struct MeasurementPage {
    cos::Dictionary dict;  // with inherited attributes copied in
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
};

Measured<MeasurementPage> measurement_page(const cos::Document& document, std::size_t page);

// The scale of the latest viewport containing the point, else the default
// scale of units_per_point (times the page's UserUnit), two decimals.
Measured<MeasureScale> scale_at_point(const cos::Document& document, std::size_t page, Point point,
                                      double units_per_point, std::string_view unit);

// Appends a viewport with the scale to the page's /VP.
Measured<void> set_measurement_scale(cos::Document& document, std::size_t page, double x1,
                                     double y1, double x2, double y2, std::string_view name,
                                     const MeasureScale& scale);

Measured<Point> page_to_view_point(const cos::Document& document, std::size_t page, Point point);
Measured<Point> view_to_page_point(const cos::Document& document, std::size_t page, Point point);

}  // namespace ts::measure
