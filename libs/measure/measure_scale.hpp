#pragma once
// Rectilinear measure scales: the record, its checks, and the PDF measure
// dictionary with its number-format arrays, read and written.
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "measure/measure_error.hpp"

namespace ts::measure {

struct Point {
    double x = 0;
    double y = 0;
    friend bool operator==(const Point&, const Point&) = default;
};

inline double point_distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

struct MeasureScale {
    std::string distance_unit;
    std::string area_unit;
    std::string ratio;  // shown as it stands, such as "1 pt = 0.5 in"
    double x_factor = 1;
    double y_factor = 1;  // already in x's units
    double distance_factor = 1;
    double area_factor = 1;
    std::uint8_t precision = 2;  // decimals shown, 0 to 6
    friend bool operator==(const MeasureScale&, const MeasureScale&) = default;
};

struct NumberFormat {
    std::string unit;
    double factor = 1;
    std::uint8_t precision = 2;
};

Measured<void> validate_scale(const MeasureScale& scale);

// The number format under the one-letter key of a measure dictionary.
Measured<NumberFormat> parse_number_format(const cos::Document& document,
                                           const cos::Dictionary& measure, std::string_view key);
// The value of a /Measure entry, references allowed.
Measured<MeasureScale> parse_measure_dictionary(const cos::Document& document,
                                                const cos::Object& value);

cos::Object write_number_format(std::uint8_t precision, std::string_view unit, double factor);
Measured<cos::Dictionary> write_measure_dictionary(const MeasureScale& scale);

// Shortest decimal text that reads back as the same double, without an
// exponent and without a fraction part when whole.
std::string shortest_decimal(double value);

Measured<MeasureScale> scale_from_ratio(double units_per_point, std::string_view unit,
                                        std::uint8_t precision);
Measured<MeasureScale> calibrate_from_distance(Point a, Point b, double known_distance,
                                               std::string_view unit, std::uint8_t precision);

// Finite and within 1e9 in magnitude.
bool usable_coordinate(double value);
bool usable_point(Point point);

// A PDF text string object of UTF-8 text.
cos::Object text_string_value(std::string_view text);

}  // namespace ts::measure
