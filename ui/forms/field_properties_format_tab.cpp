/*
 * Draws the format settings of a form field with ImGui and turns each pick straight into a change
 * of the field's FieldFormat variant. On each call the tab derives a category number from the
 * variant, lets the drop-down change it, replaces the variant if the number changed, and then
 * draws the controls of the alternative it now holds. The example line is computed last, from the
 * format as those controls left it. No choice is remembered here between frames: the variant in
 * the caller's state is the record, and the style numbers in it are positions in the sample
 * arrays.
 */
#include "ui/forms/field_properties_format_tab.hpp"

#include <imgui.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <string_view>
#include <variant>

#include "base/overloaded.hpp"
#include "forms/af_date.hpp"
#include "forms/format_checks.hpp"
#include "ui/forms/field_properties_tab_pieces.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/shared_labels.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/themed_controls.hpp"

namespace ts::ui {

namespace {

using forms::FieldFormat;

// The position of a name is the number format_category returns and choose_format_category switches
// on, so the three must change together.
constexpr std::array<const char*, 6> kFormatCategoryNames{"None", "Number", "Percentage",
                                                          "Date", "Time",   "Special"};
// Samples, shown untranslated.
constexpr std::array<const char*, 5> kSeparatorSamples{"1,234.56", "1234.56", "1.234,56", "1234,56",
                                                       "1'234.56"};
// A position here is the stored negative_style, so reordering the samples would change what a
// stored number shows as.
constexpr std::array<const char*, 4> kNegativeSamples{"-1,234.01", "1,234.01 (red)", "(1,234.01)",
                                                      "(1,234.01) (red)"};
constexpr std::array<const char*, 6> kCurrencySymbols{"", "$", "€", "£", "¥", "CHF "};
constexpr std::array<const char*, 18> kDatePresets{
    "m/d",         "m/d/yy",       "mm/dd/yy",       "mm/yy",        "d-mmm",
    "d-mmm-yy",    "dd-mmm-yy",    "yy-mm-dd",       "mmm-yy",       "mmmm-yy",
    "mmm d, yyyy", "mmmm d, yyyy", "m/d/yy h:MM tt", "m/d/yy HH:MM", "m/d/yyyy",
    "mm/dd/yyyy",  "yyyy-mm-dd",   "dd/mm/yyyy"};
constexpr std::array<const char*, 4> kTimePresets{"HH:MM", "h:MM tt", "HH:MM:ss", "h:MM:ss tt"};
// The four fixed special formats, then the mask of the user's own.
constexpr std::array<const char*, 5> kSpecialNames{"Zip Code", "Zip Code + 4", "Phone Number",
                                                   "Social Security Number", "Arbitrary Mask"};
// Both the position in kSpecialNames and the number held by FieldFormat::Special.
constexpr std::uint8_t kPhoneNumber = 2;
// A position in the list only: picking it makes a FieldFormat::Mask, not a Special holding 4.
constexpr std::uint8_t kArbitraryMask = 4;
constexpr const char* kStartingMask = "999-999";
constexpr std::uint8_t kMostDecimals = 10;
// The examples' moments: the sample date 10/1/2026 and the time 14:05.
constexpr forms::AfDateTime kSampleDate{.year = 2026, .month = 10, .day = 1};
// An afternoon hour tells the clocks apart: HH:MM gives 14:05 and h:MM tt gives 2:05 pm.
constexpr forms::AfDateTime kSampleTime{
    .year = 2026, .month = 10, .day = 1, .hour = 14, .minute = 5};

std::string format_tab_label(std::string_view source) { return std::string(tr(source)); }

// Bounds the index for display alone and leaves the caller's number as it was: a separator style
// of 7 shows the fifth sample, 1'234.56, yet stays 7.
template <std::size_t N>
const char* last_if_past(const std::array<const char*, N>& names, std::size_t index) {
    return names[std::min(index, N - 1)];
}

// SameLine leaves the cursor on this row, so the caller must draw the control next; the alignment
// call lines the text up with that framed control.
void format_row_label(std::string_view source) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr(source)).c_str());
    ImGui::SameLine();
}

// One selectable per sample, the current one drawn selected.
template <std::size_t N>
void sample_choices(const std::array<const char*, N>& samples, std::uint8_t& style) {
    for (std::size_t i = 0; i < N; ++i)
        if (ImGui::Selectable(samples[i], i == style)) style = static_cast<std::uint8_t>(i);
}

void decimals_field(const char* id, std::uint8_t& decimals) {
    constexpr std::uint8_t fewest = 0;
    ImGui::SetNextItemWidth(90.0f);
    // A speed of 0.1 needs about ten pixels of drag per step, and AlwaysClamp holds numbers typed
    // after Ctrl+click to 0 through 10 as well.
    ImGui::DragScalar(id, ImGuiDataType_U8, &decimals, 0.1f, &fewest, &kMostDecimals, "%u",
                      ImGuiSliderFlags_AlwaysClamp);
}

void separator_combo(const char* id, std::uint8_t& style) {
    ImGui::SetNextItemWidth(140.0f);
    if (!ImGui::BeginCombo(id, last_if_past(kSeparatorSamples, style))) return;
    separator_style_choices(style);
    ImGui::EndCombo();
}

}  // namespace

// There is no catch-all lambda, so a new alternative of the variant fails to compile until it is
// given a category here. Special and Mask share 5 because the category list has a single entry for
// both.
std::uint8_t format_category(const FieldFormat& format) {
    return std::visit(base::Overloaded{
                          [](const FieldFormat::None&) -> std::uint8_t { return 0; },
                          [](const FieldFormat::Number&) -> std::uint8_t { return 1; },
                          [](const FieldFormat::Percent&) -> std::uint8_t { return 2; },
                          [](const FieldFormat::Date&) -> std::uint8_t { return 3; },
                          [](const FieldFormat::Time&) -> std::uint8_t { return 4; },
                          [](const FieldFormat::Special&) -> std::uint8_t { return 5; },
                          [](const FieldFormat::Mask&) -> std::uint8_t { return 5; },
                      },
                      format.value);
}

void choose_format_category(FieldFormat& format, std::uint8_t category) {
    // The tab calls this every frame with the shown category; without this return the options
    // would be reset each time. It also keeps a Mask when 5 is picked again, instead of turning it
    // into Special 0.
    if (category == format_category(format)) return;
    switch (category) {
        case 1:
            format.value = FieldFormat::Number{.decimals = 2,
                                               .separator_style = 0,
                                               .negative_style = 0,
                                               .currency = {},
                                               .currency_before = true};
            return;
        case 2:
            format.value = FieldFormat::Percent{.decimals = 2, .separator_style = 0};
            return;
        case 3:
            format.value = FieldFormat::Date{"mm/dd/yyyy"};
            return;
        case 4:
            format.value = FieldFormat::Time{"HH:MM"};
            return;
        case 5:
            format.value = FieldFormat::Special{0};
            return;
        // Takes 0 and also every number past 5.
        default:
            format.value = FieldFormat::None{};
            return;
    }
}

std::optional<std::string> format_example(const FieldFormat& format) {
    // A date or time is written from the sample's moment: read back under
    // most patterns, the sample text itself would not parse, or would parse
    // as another day.
    if (const auto* date = std::get_if<FieldFormat::Date>(&format.value))
        return forms::format_af_date(kSampleDate, date->format);
    if (const auto* time = std::get_if<FieldFormat::Time>(&format.value))
        return forms::format_af_date(kSampleTime, time->format);
    // Date and Time have already returned, so the catch-all lambda is left with None and Mask. The
    // views point at string literals and stay valid after the visit.
    const std::optional<std::string_view> sample = std::visit(
        base::Overloaded{
            [](const FieldFormat::Number&) -> std::optional<std::string_view> { return "-1234.5"; },
            [](const FieldFormat::Percent&) -> std::optional<std::string_view> {
                return "-1234.5";
            },
            [](const FieldFormat::Special& special) -> std::optional<std::string_view> {
                // A phone number needs ten digits, giving (555) 123-4567; the other kinds are
                // given nine, which under Special 3 come out as 123-45-6789.
                return special.special == kPhoneNumber ? "5551234567" : "123456789";
            },
            [](const auto&) -> std::optional<std::string_view> { return std::nullopt; },
        },
        format.value);
    if (!sample) return std::nullopt;
    // With two decimals and separator style 0, -1234.5 comes out as -1,234.50; with no decimals
    // and style 1 it is rounded to -1235.
    return forms::apply_field_format(format, *sample);
}

std::span<const char* const> date_format_presets() { return kDatePresets; }
std::span<const char* const> time_format_presets() { return kTimePresets; }

void format_category_row(std::uint8_t& category) {
    format_row_label("Select format category:");
    ImGui::SetNextItemWidth(160.0f);
    if (!ImGui::BeginCombo("##format-cat",
                           imgui_text(tr(last_if_past(kFormatCategoryNames, category))).c_str()))
        return;
    format_category_choices(category);
    ImGui::EndCombo();
}

void format_category_choices(std::uint8_t& category) {
    for (std::size_t i = 0; i < kFormatCategoryNames.size(); ++i)
        if (ImGui::Selectable(imgui_label(tr(kFormatCategoryNames[i])).c_str(), i == category))
            category = static_cast<std::uint8_t>(i);
}

// Must run between begin_field_grid and end_field_grid, since it fills the label and control cells
// of an open grid.
void number_format_grid(FieldFormat::Number& number) {
    grid_row_label(tr("Decimal places:"));
    decimals_field("##fmt-decimals", number.decimals);
    grid_row_label(tr("Separator style:"));
    separator_combo("##fmt-sep", number.separator_style);
    grid_row_label(tr("Currency symbol:"));
    currency_row(number.currency, number.currency_before);
    grid_row_label(tr("Negative number style:"));
    ImGui::SetNextItemWidth(140.0f);
    if (ImGui::BeginCombo("##fmt-neg", last_if_past(kNegativeSamples, number.negative_style))) {
        negative_style_choices(number.negative_style);
        ImGui::EndCombo();
    }
}

void percent_format_grid(std::uint8_t& decimals, std::uint8_t& separator) {
    grid_row_label(tr("Decimal places:"));
    decimals_field("##fmt-pdecimals", decimals);
    grid_row_label(tr("Separator style:"));
    separator_combo("##fmt-psep", separator);
}

void separator_style_choices(std::uint8_t& style) { sample_choices(kSeparatorSamples, style); }

void negative_style_choices(std::uint8_t& style) { sample_choices(kNegativeSamples, style); }

void currency_row(std::string& currency, bool& before_number) {
    ImGui::SetNextItemWidth(70.0f);
    const std::string shown = currency.empty() ? format_tab_label("None") : currency;
    if (ImGui::BeginCombo("##fmt-cur", shown.c_str())) {
        currency_symbol_choices(currency);
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    add_themed_checkbox(tr("Before the number"), before_number);
}

void currency_symbol_choices(std::string& currency) {
    for (const char* symbol : kCurrencySymbols) {
        const std::string_view text = symbol;
        const std::string label = text.empty() ? format_tab_label("None") : std::string(text);
        // Selectable draws the row, so it has to be the first operand; picking the current symbol
        // again assigns nothing.
        if (ImGui::Selectable(label.c_str(), text == currency) && text != currency) currency = text;
    }
}

// The drop-down and the edit write the same string, so a picked preset can be adjusted in the
// edit, and a typed pattern such as yy becomes the drop-down's shown text with no preset
// highlighted.
void date_time_format_row(std::span<const char* const> presets, std::string& format_text) {
    format_row_label("Format:");
    ImGui::SetNextItemWidth(170.0f);
    // Tall enough for all eighteen date presets.
    if (ImGui::BeginCombo("##fmt-date", format_text.c_str(), ImGuiComboFlags_HeightLarge)) {
        for (const char* preset : presets)
            if (ImGui::Selectable(preset, format_text == preset)) format_text = preset;
        ImGui::EndCombo();
    }
    ImGui::SameLine();
    format_row_label("Custom:");
    ImGui::SetNextItemWidth(120.0f);
    ImGui::InputText("##fmt-custom", &format_text);
}

void special_format_controls(FieldFormat& format, const ThemePalette& palette) {
    auto* mask = std::get_if<FieldFormat::Mask>(&format.value);
    const auto* special = std::get_if<FieldFormat::Special>(&format.value);
    if (!mask && !special) return;
    // Taken as a plain number before the list is drawn, because an assignment to format.value in
    // the loop ends the life of what mask and special point to.
    const std::size_t shown = mask ? kArbitraryMask : std::min<std::size_t>(special->special, 4);
    ImGui::SetNextItemWidth(220.0f);
    if (ImGui::BeginCombo("##fmt-special", imgui_text(tr(kSpecialNames[shown])).c_str())) {
        for (std::size_t i = 0; i < kSpecialNames.size(); ++i) {
            // Selectable is called before the second test so that the current row is drawn too;
            // picking that row is then ignored, which keeps an edited mask such as AA-99.
            if (!ImGui::Selectable(imgui_label(tr(kSpecialNames[i])).c_str(), i == shown) ||
                i == shown)
                continue;
            if (i == kArbitraryMask)
                format.value = FieldFormat::Mask{kStartingMask};
            else
                format.value = FieldFormat::Special{static_cast<std::uint8_t>(i)};
        }
        ImGui::EndCombo();
    }
    // Looked up again, since the list may have just created or replaced the mask.
    mask = std::get_if<FieldFormat::Mask>(&format.value);
    if (!mask) return;
    format_row_label("Mask:");
    ImGui::SetNextItemWidth(160.0f);
    ImGui::InputText("##fmt-mask", &mask->mask);
    tab_note(tr("9 digit, A letter, O letter or digit, X any character"), palette.text_muted);
}

void format_field_tab(FieldPropertiesState& state, const ThemePalette& palette) {
    FieldFormat& format = state.format;
    std::uint8_t category = format_category(format);
    format_category_row(category);
    // Runs before the controls so that a newly picked category shows its own controls in this same
    // frame.
    choose_format_category(format, category);
    vertical_gap(8.0f);
    if (format.is_none()) {
        tab_note(tr("The value is shown as typed."), palette.text_secondary);
    } else if (auto* number = std::get_if<FieldFormat::Number>(&format.value)) {
        if (begin_field_grid("fmt-number", 2, 8.0f)) {
            number_format_grid(*number);
            end_field_grid();
        }
    } else if (auto* percent = std::get_if<FieldFormat::Percent>(&format.value)) {
        if (begin_field_grid("fmt-pct", 2, 8.0f)) {
            percent_format_grid(percent->decimals, percent->separator_style);
            end_field_grid();
        }
    } else if (auto* date = std::get_if<FieldFormat::Date>(&format.value)) {
        date_time_format_row(date_format_presets(), date->format);
    } else if (auto* time = std::get_if<FieldFormat::Time>(&format.value)) {
        date_time_format_row(time_format_presets(), time->format);
    } else {
        special_format_controls(format, palette);
    }
    // The controls above may have replaced the format: the example follows
    // it in the same frame.
    if (const std::optional<std::string> example = format_example(format)) {
        vertical_gap(6.0f);
        tab_note(fill_placeholders(tr("Example: {sample}"), {{"sample", *example}}),
                 palette.text_secondary);
    }
}

}  // namespace ts::ui
