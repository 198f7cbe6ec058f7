#pragma once
// How numbers are written into the content streams this program makes
// (appearances, layers, fields).
#include <string>

namespace ts::content {

// At most three decimals, trailing zeros and point dropped; magnitudes below
// 0.0005, "-0" and values that are not finite are written 0.
std::string format_content_number(double value);

}  // namespace ts::content
