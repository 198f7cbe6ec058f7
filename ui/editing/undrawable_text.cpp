/*
 * Builds the translated notice about one character, showing it both as UTF-8 text and as its code
 * point.
 */
#include "ui/editing/undrawable_text.hpp"

#include <fmt/format.h>

#include <cstdint>

#include "base/utf8.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

std::string code_point_text(char32_t c) {
    // Padding only fills up to four digits: 0x41 gives U+0041, 0x1F600 gives U+1F600.
    return fmt::format("U+{:04X}", static_cast<std::uint32_t>(c));
}

std::string undrawable_char_notice(char32_t c) {
    std::string shown;
    base::append_utf8(shown, c);
    return fill_placeholders(
        tr("The PDF text fonts can't draw \u201c{c}\u201d ({code}). Choose supported text."),
        {{"c", shown}, {"code", code_point_text(c)}});
}

}  // namespace ts::ui
