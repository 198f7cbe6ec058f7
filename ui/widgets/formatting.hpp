#pragma once
// Page sizes in a length unit, the decimals a shown number needs and the
// preview of a date pattern.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace ts::ui {

// Unit codes: 0 "in", 1 "mm", 2 "cm", 3 "pt"; another code is "pt".
std::string format_length(std::uint8_t unit, double width, double height);

// The decimals `value` needs shown with at most `most`: 25.4, not 25.400.
int decimals_needed(double value, int most);

// Today's date written with `pattern` (in the engine's date language when
// set, else the interface language), three spaces and the pattern. A
// pattern that cannot be formatted leaves the date part empty.
std::string date_format_preview(const engine::Engine& engine, std::string_view pattern);

}  // namespace ts::ui
