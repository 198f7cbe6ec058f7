#pragma once
// The Field Properties dialog's Format tab: the category of the display
// format, the options of each category and an example value shown in it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "forms/field_format.hpp"
#include "ui/forms/field_properties_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// None 0, Number 1, Percentage 2, Date 3, Time 4, Special 5 (a mask too).
std::uint8_t format_category(const forms::FieldFormat& format);
// Another category replaces the format with that category's starting
// value; the category already shown keeps the options.
void choose_format_category(forms::FieldFormat& format, std::uint8_t category);
// "Example: ..." follows the sample of the format's kind through the format;
// none for None and a mask.
std::optional<std::string> format_example(const forms::FieldFormat& format);

// The eighteen date and four time presets, in the order they are listed.
std::span<const char* const> date_format_presets();
std::span<const char* const> time_format_presets();

// "Select format category:" and its drop-down.
void format_category_row(std::uint8_t& category);
void format_category_choices(std::uint8_t& category);

// The rows of the "fmt-number" and "fmt-pct" grids.
void number_format_grid(forms::FieldFormat::Number& number);
void percent_format_grid(std::uint8_t& decimals, std::uint8_t& separator);
// The pop-up lists of the separator and negative-style drop-downs: the
// samples of the styles (a style past the range shows the last sample).
void separator_style_choices(std::uint8_t& style);
void negative_style_choices(std::uint8_t& style);
// The currency drop-down ("None" for no symbol) and "Before the number".
void currency_row(std::string& currency, bool& before_number);
void currency_symbol_choices(std::string& currency);
// "Format:" with the presets and "Custom:" on the same pattern text.
void date_time_format_row(std::span<const char* const> presets, std::string& format_text);
// The special kind's drop-down, and for a mask its "Mask:" edit and note.
void special_format_controls(forms::FieldFormat& format, const ThemePalette& palette);

// The whole tab.
void format_field_tab(FieldPropertiesState& state, const ThemePalette& palette);

}  // namespace ts::ui
