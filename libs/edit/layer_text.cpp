/*
 * Splits layer text into lines, measures a line in Helvetica and words the error for a character
 * the standard fonts can't draw.
 */
#include "edit/layer_text.hpp"

#include <fmt/format.h>

#include "base/utf8.hpp"
#include "fonts/standard_fonts.hpp"
#include "fonts/win_ansi.hpp"

namespace ts::edit {

std::vector<std::string_view> split_layer_lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // Text that ends in a carriage return without a line feed keeps it: "a\r\nb\r" gives "a"
        // and "b\r".
        if (end != std::string_view::npos && line.ends_with('\r')) line.remove_suffix(1);
        // Pushed before the end test, so empty text gives one empty line and "a\n" gives "a" and
        // "". The views point into the caller's text.
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

double helvetica_width_em(std::string_view line) {
    const auto widths = fonts::standard_font_widths(fonts::StandardFont::Helvetica);
    double total = 0;
    // The cast keeps bytes above 127 from becoming negative indexes where char is signed.
    for (const char byte : fonts::encode_win_ansi(line))
        total += widths[static_cast<std::uint8_t>(byte)];
    return total / 1000.0;
}

std::string undrawable_char_message(char32_t c) {
    std::string shown;
    base::append_utf8(shown, c);
    return fmt::format(
        "the standard fonts can't draw \"{}\" (U+{:04X}); only Western European characters can "
        "be added as text for now",
        shown, static_cast<std::uint32_t>(c));
}

}  // namespace ts::edit
