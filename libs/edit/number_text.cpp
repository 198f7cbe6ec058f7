/*
 * Turns numbers into the text that PDF content and objects hold, with values that have no PDF form
 * replaced by 0.
 */
#include "edit/number_text.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>

#include "content/number_text.hpp"

namespace ts::edit {
namespace {

double clamp_component(double v) {
    // std::clamp would pass a NaN through, since all comparisons with it are false.
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, 1.0);
}

}  // namespace

std::string format_number(double value) { return content::format_content_number(value); }

std::string pdf_number_text(double value) {
    // Comparing with 0 also catches negative zero, which would otherwise keep its sign.
    if (!std::isfinite(value) || value == 0) return "0";
    // Fixed notation writes out all the zeros: the largest double has 309 digits and the smallest
    // needs over 320 decimals.
    char buffer[400];
    if (value == std::trunc(value) && std::fabs(value) < 1e15) {
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<long long>(value));
        return std::string(buffer, end);
    }
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    return std::string(buffer, end);
}

std::string fill_color_operator(double red, double green, double blue) {
    return format_number(clamp_component(red)) + " " + format_number(clamp_component(green)) + " " +
           format_number(clamp_component(blue)) + " rg";
}

}  // namespace ts::edit
