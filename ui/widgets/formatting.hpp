#pragma once
// Page sizes in a length unit, file sizes, the decimals a shown number needs and the
// preview of a date pattern.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/engine.hpp"

namespace ts::ui {

// Unit codes: 0 "in", 1 "mm", 2 "cm", 3 "pt"; another code is "pt".
std::string format_length(std::uint8_t unit, double width, double height);

// A file's size: "1 byte" and "1023 bytes" in the language's counted
// forms, then "1.0 KB" below a mebibyte and "1.0 MB" above.
std::string byte_size_text(std::uint64_t bytes);

// The decimals `value` needs shown with at most `most`: 25.4, not 25.400.
int decimals_needed(double value, int most);

// Today's date written with `pattern` (in the engine's date language when
// set, else the interface language), three spaces and the pattern. A
// pattern that cannot be formatted leaves the date part empty.
std::string date_format_preview(const engine::Engine& engine, std::string_view pattern);

}  // namespace ts::ui
