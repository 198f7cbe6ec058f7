#pragma once
// Today's date written with a date pattern in a date language.
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

std::expected<std::string, std::string> format_current_date(
    std::optional<std::string_view> pattern, std::optional<std::string_view> language);

}  // namespace ts::ui
