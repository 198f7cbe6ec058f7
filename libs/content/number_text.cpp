#include "content/number_text.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace ts::content {

std::string format_content_number(double value) {
    if (!std::isfinite(value) || std::fabs(value) < 0.0005) return "0";
    // The largest double has 309 integer digits. to_chars rounds the exact
    // value as printf does, without printf's cost of parsing a format.
    char buffer[400];
    // Whole numbers, the most common, are written as integers, the same text.
    if (std::fabs(value) < 1e15 && std::trunc(value) == value) {
        const auto whole =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::int64_t>(value));
        return std::string(buffer, whole.ptr);
    }
    const auto written =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3);
    std::string text(buffer, written.ec == std::errc{} ? written.ptr : buffer);
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    if (text == "-0" || text.empty()) return "0";
    return text;
}

}  // namespace ts::content
