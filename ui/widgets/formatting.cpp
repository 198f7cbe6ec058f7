/*
 * Turns page sizes in points, byte counts and date patterns into display text, and finds how many
 * decimals a number needs. The functions share no state of their own, but byte counts and dates
 * follow the interface language.
 */
#include "ui/widgets/formatting.hpp"

#include <fmt/core.h>

#include <cmath>

#include "engine/date_formats.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

struct LengthUnit {
    const char* text;
    double factor;
    int decimals;
};

// Indexed by unit code, so the order is fixed. Factors convert from points, 72 to the inch: 612
// becomes 8.50 in.
constexpr LengthUnit kUnits[] = {
    {"in", 1.0 / 72.0, 2},
    {"mm", 25.4 / 72.0, 1},
    {"cm", 2.54 / 72.0, 2},
    {"pt", 1.0, 1},
};

}  // namespace

std::string format_length(std::uint8_t unit, double width, double height) {
    const LengthUnit& u = kUnits[unit < std::size(kUnits) ? unit : 3];
    return fmt::format("{:.{}f} \u00d7 {:.{}f} {}", width * u.factor, u.decimals, height * u.factor,
                       u.decimals, u.text);
}

std::string byte_size_text(std::uint64_t bytes) {
    if (bytes < 1024) return plural(bytes, "{n} byte", "{n} bytes");
    if (bytes < 1048576) return fmt::format("{:.1f} KB", static_cast<double>(bytes) / 1024.0);
    return fmt::format("{:.1f} MB", static_cast<double>(bytes) / 1048576.0);
}

int decimals_needed(double value, int most) {
    // Rounding first clears binary noise: 25.4 with `most` 3 gives 25400, which loses two zeros
    // and leaves 1 decimal. Zero stops at 0 decimals through the loop's bound.
    double scaled = std::round(std::abs(value) * std::pow(10.0, most));
    int decimals = most;
    for (; decimals > 0 && std::fmod(scaled, 10.0) == 0.0; --decimals) scaled /= 10.0;
    return decimals;
}

std::string date_format_preview(const engine::Engine& engine, std::string_view pattern) {
    const std::string_view language =
        engine.date_language ? std::string_view(*engine.date_language) : current_language().code;
    const auto date = engine::format_current_date(engine, pattern, language);
    return date.value_or(std::string()) + "   " + std::string(pattern);
}

}  // namespace ts::ui
