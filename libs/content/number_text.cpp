#include "content/number_text.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ts::content {

std::string format_content_number(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.0005) return "0";
    // The largest double has 309 integer digits.
    char buffer[400];
    const int n = std::snprintf(buffer, sizeof buffer, "%.3f", value);
    std::string text(buffer, static_cast<std::size_t>(std::max(n, 0)));
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0" || text.empty()) return "0";
    return text;
}

}  // namespace ts::content
