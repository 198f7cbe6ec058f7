#include "ui/widgets/formatting.hpp"

#include <fmt/core.h>

#include "ui/i18n/languages.hpp"
#include "ui/standins/date_texts.hpp"

namespace ts::ui {

namespace {

struct LengthUnit {
    const char* text;
    double factor;
    int decimals;
};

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

std::string date_format_preview(std::optional<std::string_view> date_language,
                                std::string_view pattern) {
    const std::string_view language = date_language ? *date_language : current_language().code;
    const auto date = format_current_date(pattern, language);
    return date.value_or(std::string()) + "   " + std::string(pattern);
}

}  // namespace ts::ui
