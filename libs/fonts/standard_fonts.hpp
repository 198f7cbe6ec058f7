#pragma once
// The 14 standard fonts: names, width tables and the match of a font name to
// one of them.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ts::fonts {

// The order is fixed: tables and results are indexed by it, and a style offset
// (1 bold, 2 italic) added to a family's regular face gives the styled face.
enum class StandardFont : std::uint8_t {
    Helvetica,
    HelveticaBold,
    HelveticaOblique,
    HelveticaBoldOblique,
    TimesRoman,
    TimesBold,
    TimesItalic,
    TimesBoldItalic,
    Courier,
    CourierBold,
    CourierOblique,
    CourierBoldOblique,
    Symbol,
    ZapfDingbats,
};

inline constexpr std::size_t kStandardFontCount = 14;

// The PDF base-font name, e.g. "Times-BoldItalic".
std::string_view standard_font_name(StandardFont font);

// Advance widths in thousandths of an em by byte code.
std::span<const std::uint16_t, 256> standard_font_widths(StandardFont font);

// The regular face of a family plus a style offset (0 to 3).
StandardFont styled_standard_font(StandardFont regular, unsigned style_offset);

struct StandardFontMatch {
    StandardFont font = StandardFont::Helvetica;
    bool named = false;  // the name names the font; false when it only hints at it

    friend bool operator==(const StandardFontMatch&, const StandardFontMatch&) = default;
};

std::optional<StandardFontMatch> standard_font_for_name(std::string_view name);

}  // namespace ts::fonts
