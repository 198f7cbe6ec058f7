#pragma once
// The units of the "units" setting and its default from the regional
// settings of the environment.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

enum class MeasureUnit : std::uint8_t { Inches = 0, Millimetres = 1, Centimetres = 2, Points = 3 };

// "in", "mm", "cm" or "pt"; a value past the table counts as inches.
std::string_view measure_unit_label(std::uint8_t unit);
// How many of the unit make one page point.
double measure_units_per_point(std::uint8_t unit);

using UnitEnvironmentReader = std::function<std::optional<std::string>(std::string_view name)>;

// Inches or millimetres from LC_ALL, LC_MEASUREMENT and LANG, in that order:
// the first whose region (the last two-letter subtag after the language) is
// known decides, US, LR and MM meaning inches; inches when none does.
MeasureUnit regional_measure_units(const UnitEnvironmentReader& environment);
// The same over the process environment.
MeasureUnit regional_measure_units();

}  // namespace ts::ui
