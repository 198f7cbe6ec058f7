// Arbitrary text (any bytes) shaped as one row with the built-in fallback font.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fonts/builtin_fonts.hpp"
#include "fonts/shaping.hpp"
#include "fonts/text_outline.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::fonts;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    (void)needs_shaping(text);
    (void)shape_text_row(fallback_font_program(), text);
    (void)text_outline_paths(text);
    return 0;
}
