/*
 * Turns field values into the text shown and checks entered text against a field's format and
 * range. apply_field_format goes from value to display and never refuses: what it cannot parse
 * comes back unchanged. check_field_format goes the other way, from entry to the value to keep,
 * and answers with an error when the text does not fit. Both visit the same format variant and use
 * the same parsers and masks. check_range is a separate test that returns a message only for a
 * number outside its bounds.
 */
#include "forms/format_checks.hpp"

#include <fmt/format.h>

#include <array>

#include "base/overloaded.hpp"
#include "base/white_space.hpp"
#include "forms/af_date.hpp"
#include "forms/af_number.hpp"

namespace ts::forms {

namespace {

// Values above 3 are capped to the last mask, so the index stays inside the table: 0 gives 99999,
// and both 3 and 7 give 999-99-9999.
std::string_view special_mask(std::uint8_t special) {
    constexpr std::array<std::string_view, 4> kMasks = {"99999", "99999-9999", "(999) 999-9999",
                                                        "999-99-9999"};
    return kMasks[std::min<std::size_t>(special, 3)];
}

std::string number_display(const FieldFormat::Number& format, double v) {
    std::string text = format_af_number(v, format.decimals, format.separator_style);
    if (!format.currency.empty()) {
        text = format.currency_before ? format.currency + text : text + format.currency;
    }
    // The sign goes on after the currency and so encloses it: with "$" in front and the digits
    // 5.00, a negative value shows as -$5.00, or as ($5.00) in styles 2 and 3.
    if (v < 0) {
        const bool parentheses = format.negative_style == 2 || format.negative_style == 3;
        text = parentheses ? "(" + text + ")" : "-" + text;
    }
    return text;
}

// The same format both reads and writes the date, so a value that parses is shown in the format's
// own spelling.
std::string date_display(std::string_view format, std::string_view value) {
    if (auto date = parse_af_date(value, format)) return format_af_date(*date, format);
    return std::string(value);
}

std::string mask_display(std::string_view mask, std::string_view value) {
    return apply_format_mask(mask, value).value_or(std::string(value));
}

FormError mismatch(std::string_view field_name) {
    return FormError::invalid(
        fmt::format("The value entered does not match the format of the field [ {} ]", field_name));
}

std::expected<std::string, FormError> check_mask(std::string_view mask, std::string_view field_name,
                                                 std::string_view text) {
    // The masked result serves only as a test. What is kept is the text as typed, less its outer
    // white space; the mask is applied again for display.
    if (!apply_format_mask(mask, text)) return std::unexpected(mismatch(field_name));
    return std::string(base::trim_white_space(text));
}

std::expected<std::string, FormError> check_date(std::string_view format,
                                                 std::string_view field_name,
                                                 std::string_view text) {
    // As with masks, the parsed date is dropped and the trimmed text is kept.
    if (!parse_af_date(text, format)) {
        return std::unexpected(FormError::invalid(
            fmt::format("Invalid date/time: please ensure that the date/time exists. Field [ {} ] "
                        "should match format {}",
                        field_name, format)));
    }
    return std::string(base::trim_white_space(text));
}

}  // namespace

std::string apply_field_format(const FieldFormat& format, std::string_view value) {
    // An empty value shows nothing at all, not a zero, a currency sign or a bare mask.
    if (value.empty()) return {};
    return std::visit(base::Overloaded{
                          [&](const FieldFormat::None&) { return std::string(value); },
                          [&](const FieldFormat::Number& f) {
                              const auto v = parse_af_number(value);
                              return v ? number_display(f, *v) : std::string(value);
                          },
                          [&](const FieldFormat::Percent& f) {
                              const auto v = parse_af_number(value);
                              if (!v) return std::string(value);
                              // The value is a fraction: 0.25 shows as 25% and -0.5 as -50% when
                              // no decimals are asked for. The sign is added from the value
                              // itself.
                              const double percent = *v * 100;
                              return fmt::format(
                                  "{}{}%", *v < 0 ? "-" : "",
                                  format_af_number(percent, f.decimals, f.separator_style));
                          },
                          [&](const FieldFormat::Date& f) { return date_display(f.format, value); },
                          [&](const FieldFormat::Time& f) { return date_display(f.format, value); },
                          [&](const FieldFormat::Special& f) {
                              return mask_display(special_mask(f.special), value);
                          },
                          [&](const FieldFormat::Mask& f) { return mask_display(f.mask, value); },
                      },
                      format.value);
}

std::expected<std::string, FormError> check_field_format(const FieldFormat& format,
                                                         std::string_view field_name,
                                                         std::string_view text) {
    // Comes before the blank test, so a field without a format keeps its text exactly, even if it
    // is only spaces.
    if (format.is_none()) return std::string(text);
    // Blank text passes every format and becomes an empty value, so a formatted field can be
    // cleared.
    if (base::trim_white_space(text).empty()) return std::string();
    using Result = std::expected<std::string, FormError>;
    // Shared by numbers and percentages: an entry of 0.5 in a percent field is kept as 0.5, not
    // divided by 100, and shown as 50%. The return type is spelled out because the two returns
    // differ in type.
    auto number = [&]() -> Result {
        const auto v = parse_af_number(text);
        if (!v) return std::unexpected(mismatch(field_name));
        return canonical_number_text(*v);
    };
    return std::visit(
        base::Overloaded{
            [&](const FieldFormat::None&) -> Result { return std::string(text); },
            [&](const FieldFormat::Number&) { return number(); },
            [&](const FieldFormat::Percent&) { return number(); },
            [&](const FieldFormat::Date& f) { return check_date(f.format, field_name, text); },
            [&](const FieldFormat::Time& f) { return check_date(f.format, field_name, text); },
            [&](const FieldFormat::Special& f) {
                return check_mask(special_mask(f.special), field_name, text);
            },
            [&](const FieldFormat::Mask& f) { return check_mask(f.mask, field_name, text); },
        },
        format.value);
}

// No value means that the text passes. Text that is not a number passes too, as does a missing
// range; refusing non-numbers is left to check_field_format.
std::optional<std::string> check_range(const std::optional<RangeValidation>& range,
                                       std::string_view text) {
    if (!range) return std::nullopt;
    const auto v = parse_af_number(text);
    if (!v) return std::nullopt;
    // Both bounds are inclusive. With a range of 1 to 10, the value 10 passes, while 0 and 11 both
    // get the message that names the two bounds. Every path in this block returns.
    if (range->min) {
        const bool passes = *v >= *range->min && !(range->max && *v > *range->max);
        if (passes) return std::nullopt;
        if (range->max) {
            return fmt::format(
                "Invalid value: must be greater than or equal to {} and less than or equal to {}.",
                canonical_number_text(*range->min), canonical_number_text(*range->max));
        }
        return fmt::format("Invalid value: must be greater than or equal to {}.",
                           canonical_number_text(*range->min));
    }
    // Reached only when there is no lower bound, so the message names the upper one alone.
    if (range->max && *v > *range->max) {
        return fmt::format("Invalid value: must be less than or equal to {}.",
                           canonical_number_text(*range->max));
    }
    return std::nullopt;
}

}  // namespace ts::forms
