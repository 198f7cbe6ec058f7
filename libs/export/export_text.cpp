/*
 * Turns text and numbers from a page into forms that can be written into markup. The functions
 * keep no state, and input of any value gives a defined result: unfit characters are dropped, and
 * numbers that are not finite or out of range get a fallback or a limit. Colours build on the
 * single-channel conversion, picture descriptions on the escaping.
 */
#include "export/export_text.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "base/utf8.hpp"

namespace ts::export_ {

std::string xml_escape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    std::size_t pos = 0;
    while (pos < text.size()) {
        const auto byte = static_cast<unsigned char>(text[pos]);
        // Plain ASCII goes byte by byte: most text is nothing else.
        if (byte < 0x80) {
            ++pos;
            switch (byte) {
                case '&':
                    out += "&amp;";
                    break;
                case '<':
                    out += "&lt;";
                    break;
                case '>':
                    out += "&gt;";
                    break;
                case '"':
                    out += "&quot;";
                    break;
                default:
                    if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') ||
                        byte == 0x7F) {
                        // Leaves only the switch, so the character is skipped without being
                        // appended.
                        break;
                    }
                    out += static_cast<char>(byte);
            }
            continue;
        }
        // Moves pos past what it decoded; nothing else in this branch does, so the loop relies on
        // it to end.
        const char32_t c = base::next_code_point(text, pos);
        if (c == 0xFFFE || c == 0xFFFF) continue;
        base::append_utf8(out, c);
    }
    return out;
}

std::uint8_t color_channel(double value) {
    if (!std::isfinite(value)) return 0;
    const double scaled = std::round(std::clamp(value, 0.0, 1.0) * 255);
    return static_cast<std::uint8_t>(std::clamp(scaled, 0.0, 255.0));
}

std::optional<std::string> hex_color(const RgbColor& color) {
    const std::uint8_t r = color_channel(color.red);
    const std::uint8_t g = color_channel(color.green);
    const std::uint8_t b = color_channel(color.blue);
    // Tested after rounding, so a nearly black 0.001 (0.255, rounded to 0) counts as black too.
    if (r == 0 && g == 0 && b == 0) return std::nullopt;
    return fmt::format("{:02X}{:02X}{:02X}", r, g, b);
}

std::int64_t round_saturating(double value) {
    // The largest 64-bit integer has no exact double, but 2^63 has. Casting a double outside the
    // range is undefined, so both ends are caught before the cast.
    constexpr double kTop = 9223372036854775808.0;  // 2^63
    if (std::isnan(value)) return 0;
    if (value >= kTop) return std::numeric_limits<std::int64_t>::max();
    if (value <= -kTop) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::round(value));
}

double clamp_or(double value, double low, double high, double nan) {
    // std::clamp would hand a NaN straight back, as it compares false with both limits.
    if (std::isnan(value)) return nan;
    return std::clamp(value, low, high);
}

std::string description_attribute(const ExportImage& image) {
    return image.alt.empty() ? std::string() : " descr=\"" + xml_escape(image.alt) + "\"";
}

}  // namespace ts::export_
