#pragma once
// The interface scale the user chose, and its text form ("auto", "150%").
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

// Automatic, or a fixed factor from 0.5 to 3.0 (1.5 is 150 percent).
struct UiScale {
    std::optional<float> factor;  // none: automatic
    friend bool operator==(const UiScale&, const UiScale&) = default;
};

// "auto" in any case, or a percentage with optional "%" signs and blanks.
std::expected<UiScale, std::string> parse_ui_scale(std::string_view text);

}  // namespace ts::ui
