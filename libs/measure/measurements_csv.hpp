#pragma once
// The measurements CSV the measure tool exports ("measurements.csv").
#include <string>
#include <string_view>
#include <vector>

#include "measure/measurements.hpp"

namespace ts::measure {

// A double-quoted field; text a spreadsheet would take for a formula gets an
// apostrophe in front.
std::string csv_field(std::string_view text);

// The header and one CRLF-ended line per measurement.
std::string write_measurements_csv(const std::vector<Measurement>& measurements);

}  // namespace ts::measure
