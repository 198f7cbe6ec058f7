/*
 * Runs regional_measure_units over made-up environments and checks the labels and factors by unit
 * number. The environment is a map handed in through a reader function, so the results don't
 * depend on the locale of the machine that runs the tests.
 */
#include "ui/comments/measure_units.hpp"

#include <gtest/gtest.h>

#include <map>

namespace ts::ui {
namespace {

struct LocaleCase {
    const char* name;
    std::map<std::string, std::string> environment;
    MeasureUnit expected;
};

// The rows cover the order of the variables, how the region is cut out of a value, and the values
// that yield none, such as "C" or "es-419", which hand over to the next variable.
TEST(RegionalMeasureUnits, TheFirstVariableWithARegionDecides) {
    const std::vector<LocaleCase> cases = {
        {"US English", {{"LANG", "en_US.UTF-8"}}, MeasureUnit::Inches},
        {"German", {{"LANG", "de_DE.UTF-8"}}, MeasureUnit::Millimetres},
        {"Liberia and Myanmar", {{"LANG", "en_LR"}, {"LC_ALL", "my_MM"}}, MeasureUnit::Inches},
        {"a lower-case region", {{"LANG", "en_us"}}, MeasureUnit::Inches},
        {"the modifier is cut", {{"LANG", "de_DE@euro"}}, MeasureUnit::Millimetres},
        {"the last two-letter subtag", {{"LANG", "zh-Hant-TW"}}, MeasureUnit::Millimetres},
        {"LC_ALL over LANG",
         {{"LC_ALL", "de_DE.UTF-8"}, {"LANG", "en_US.UTF-8"}},
         MeasureUnit::Millimetres},
        {"LC_MEASUREMENT over LANG",
         {{"LC_MEASUREMENT", "en_US"}, {"LANG", "fr_FR"}},
         MeasureUnit::Inches},
        {"no region falls through",
         {{"LC_ALL", "es-419"}, {"LANG", "fr_FR"}},
         MeasureUnit::Millimetres},
        {"C falls through", {{"LC_ALL", "C"}, {"LANG", "de_DE"}}, MeasureUnit::Millimetres},
        {"C alone", {{"LANG", "C.UTF-8"}}, MeasureUnit::Inches},
        {"invalid UTF-8 is passed over",
         {{"LC_ALL", "de_DE\xff"}, {"LANG", "en_US"}},
         MeasureUnit::Inches},
        {"nothing set", {}, MeasureUnit::Inches},
    };
    for (const LocaleCase& c : cases) {
        // Stands in for getenv: a name missing from the map gives nullopt, as an unset variable
        // does.
        const auto read = [&](std::string_view name) -> std::optional<std::string> {
            const auto found = c.environment.find(std::string(name));
            return found == c.environment.end() ? std::nullopt : std::optional(found->second);
        };
        EXPECT_EQ(regional_measure_units(read), c.expected) << c.name;
    }
}

TEST(MeasureUnits, LabelsAndFactorsOfTheSetting) {
    EXPECT_EQ(measure_unit_label(0), "in");
    EXPECT_EQ(measure_unit_label(1), "mm");
    EXPECT_EQ(measure_unit_label(2), "cm");
    EXPECT_EQ(measure_unit_label(3), "pt");
    // Times 72 gives the units in one inch, which are round numbers to compare with.
    EXPECT_DOUBLE_EQ(measure_units_per_point(0) * 72, 1.0);
    EXPECT_DOUBLE_EQ(measure_units_per_point(1) * 72, 25.4);
    EXPECT_DOUBLE_EQ(measure_units_per_point(2) * 72, 2.54);
    EXPECT_DOUBLE_EQ(measure_units_per_point(3), 1.0);
    // 9 is past the four rows, so unit_row falls back to row 0.
    EXPECT_EQ(measure_unit_label(9), "in") << "a damaged setting counts as inches";
}

}  // namespace
}  // namespace ts::ui
