/*
 * Renders numbers, matrices and text for debug lines. A number takes fixed or exponent notation by
 * its magnitude and is then tidied, a matrix is six such numbers, and quoted text uses
 * shown_as_escape to pick the characters to escape.
 */
#include "text/text_debug.hpp"

#include <fmt/format.h>
#include <unicode/uchar.h>

#include <charconv>
#include <cmath>

#include "base/debug_quote.hpp"

namespace ts::text {

bool shown_as_escape(char32_t c) {
    switch (u_charType(static_cast<UChar32>(c))) {
        case U_CONTROL_CHAR:
        case U_FORMAT_CHAR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR:
        case U_PRIVATE_USE_CHAR:
        case U_SURROGATE:
        case U_UNASSIGNED:
            return true;
        // Space separators are not among the cases, so U+0020 and also U+00A0 stay as they are.
        default:
            return false;
    }
}

std::string format_debug_number(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v < 0 ? "-inf" : "inf";
    // Exponent form takes over outside 1e-4 to 1e16, so the shortest fixed form stays far below 64
    // characters and `ec` needs no check.
    char buf[64];
    const double mag = std::fabs(v);
    // Zero is kept out of the exponent form and ends up as "0.0".
    if (mag >= 1e16 || (mag != 0 && mag < 1e-4)) {
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
        (void)ec;
        // "1.5e-05" becomes "1.5e-5", "1e+16" becomes "1e16".
        std::string text(buf, end);
        const auto e = text.find('e');
        std::string mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        bool negative = false;
        if (!exponent.empty() && (exponent[0] == '+' || exponent[0] == '-')) {
            negative = exponent[0] == '-';
            exponent.erase(0, 1);
        }
        const auto first_digit = exponent.find_first_not_of('0');
        exponent = first_digit == std::string::npos ? "0" : exponent.substr(first_digit);
        return mantissa + "e" + (negative ? "-" : "") + exponent;
    }
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    (void)ec;
    std::string text(buf, end);
    // std::to_chars writes a whole number without a point: 12.0 arrives as "12" and leaves as
    // "12.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string format_debug_matrix(const Matrix& m) {
    return fmt::format("[{}, {}, {}, {}, {}, {}]", format_debug_number(m.a),
                       format_debug_number(m.b), format_debug_number(m.c), format_debug_number(m.d),
                       format_debug_number(m.e), format_debug_number(m.f));
}

std::string quote_debug_text(std::string_view text) {
    return base::quote_debug_text(text, shown_as_escape);
}

}  // namespace ts::text
