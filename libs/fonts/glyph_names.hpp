#pragma once
// Glyph names to text: the Western glyph names, "uniXXXX" and "uXXXX[XX]"
// forms, ligature names joined with "_", and suffixes such as ".sc".
#include <optional>
#include <string>
#include <string_view>

namespace ts::fonts {

std::optional<std::string> glyph_name_text(std::string_view name);

}  // namespace ts::fonts
