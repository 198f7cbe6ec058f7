/*
 * Turns a stored unit number into its label and its factor per page point, and picks a default
 * unit from locale variables. Lookups go through one table whose row order must match the
 * MeasureUnit values. The regional default tries the variables one after another, cuts each value
 * down to a region code and stops at the first that has one; the overload without arguments feeds
 * it from std::getenv.
 */
#include "ui/comments/measure_units.hpp"

#include <array>
#include <cstdlib>

#include "base/utf8.hpp"

namespace ts::ui {

namespace {

struct UnitRow {
    std::string_view label;
    double per_point;
};

// A page point is 1/72 inch, so 72 points give 1 in, 25.4 mm or 2.54 cm.
constexpr std::array<UnitRow, 4> kUnits = {{
    {"in", 1.0 / 72.0},
    {"mm", 25.4 / 72.0},
    {"cm", 2.54 / 72.0},
    {"pt", 1.0},
}};

const UnitRow& unit_row(std::uint8_t unit) { return kUnits[unit < kUnits.size() ? unit : 0]; }

bool ascii_letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The last subtag of exactly two ASCII letters after the language, upper case.
std::optional<std::string> locale_region(std::string_view value) {
    // Cuts the encoding and the modifier first: "de_DE.UTF-8" becomes "de_DE". Without either,
    // npos keeps the whole value.
    value = value.substr(0, value.find_first_of("@."));
    const std::size_t language_end = value.find_first_of("_-");
    if (language_end == std::string_view::npos) return std::nullopt;
    std::optional<std::string> region;
    std::string_view rest = value.substr(language_end + 1);
    while (true) {
        const std::size_t end = rest.find_first_of("_-");
        const std::string_view tag = rest.substr(0, end);
        // "zh-Hant-TW" passes over "Hant" and gives TW; the loop goes on to the end, so a later
        // match replaces an earlier one.
        if (tag.size() == 2 && ascii_letter(tag[0]) && ascii_letter(tag[1]))
            region = std::string{upper(tag[0]), upper(tag[1])};
        if (end == std::string_view::npos) break;
        rest = rest.substr(end + 1);
    }
    return region;
}

}  // namespace

std::string_view measure_unit_label(std::uint8_t unit) { return unit_row(unit).label; }

double measure_units_per_point(std::uint8_t unit) { return unit_row(unit).per_point; }

MeasureUnit regional_measure_units(const UnitEnvironmentReader& environment) {
    for (const std::string_view name : {"LC_ALL", "LC_MEASUREMENT", "LANG"}) {
        const std::optional<std::string> value = environment(name);
        if (!value || !base::is_valid_utf8(*value)) continue;
        const std::optional<std::string> region = locale_region(*value);
        if (!region) continue;
        const bool inches = *region == "US" || *region == "LR" || *region == "MM";
        return inches ? MeasureUnit::Inches : MeasureUnit::Millimetres;
    }
    return MeasureUnit::Inches;
}

MeasureUnit regional_measure_units() {
    return regional_measure_units([](std::string_view name) -> std::optional<std::string> {
        // getenv needs a null-terminated name, which a string_view does not promise, hence the
        // copy.
        const char* value = std::getenv(std::string(name).c_str());
        return value ? std::optional<std::string>(value) : std::nullopt;
    });
}

}  // namespace ts::ui
