#include "fonts/standard_fonts.hpp"

#include <string>

#include "fonts/font_asset.hpp"
#include "fonts/standard_font_widths.hpp"

namespace ts::fonts {

namespace {

// The order must follow StandardFont, with each text family as regular, bold, slanted, bold
// slanted.
constexpr std::array<std::string_view, kStandardFontCount> kNames = {
    "Helvetica",   "Helvetica-Bold", "Helvetica-Oblique", "Helvetica-BoldOblique",
    "Times-Roman", "Times-Bold",     "Times-Italic",      "Times-BoldItalic",
    "Courier",     "Courier-Bold",   "Courier-Oblique",   "Courier-BoldOblique",
    "Symbol",      "ZapfDingbats",
};

}  // namespace

std::string_view standard_font_name(StandardFont font) {
    return kNames[static_cast<std::size_t>(font)];
}

std::span<const std::uint16_t, 256> standard_font_widths(StandardFont font) {
    return kStandardFontWidths[static_cast<std::size_t>(font)];
}

StandardFont styled_standard_font(StandardFont regular, unsigned style_offset) {
    // The mask keeps the result within the four fonts of the family, provided that regular is its
    // first.
    return static_cast<StandardFont>(static_cast<unsigned>(regular) + (style_offset & 3));
}

std::optional<StandardFontMatch> standard_font_for_name(std::string_view name) {
    const std::string key = normalize_font_name(name);
    auto has = [&](std::string_view part) { return key.find(part) != std::string::npos; };
    // Bold adds 1 and slant adds 2: a bold italic Courier gets 8 + 3 = 11, Courier-BoldOblique.
    const unsigned style = (has("bold") ? 1u : 0u) + (has("italic") || has("oblique") ? 2u : 0u);
    auto styled = [&](StandardFont regular, bool named) {
        return StandardFontMatch{styled_standard_font(regular, style), named};
    };
    // The first match wins, so the order matters: "times" comes before "roman", which makes Times
    // New Roman a named match and not a generic one. Symbol and ZapfDingbats ignore the style.
    if (has("symbol")) return StandardFontMatch{StandardFont::Symbol, true};
    if (has("zapf") || has("dingbat")) return StandardFontMatch{StandardFont::ZapfDingbats, true};
    if (has("courier")) return styled(StandardFont::Courier, true);
    if (has("mono")) return styled(StandardFont::Courier, false);
    if (has("times")) return styled(StandardFont::TimesRoman, true);
    if (has("serif") || has("roman")) return styled(StandardFont::TimesRoman, false);
    if (has("helvetica") || has("arial")) return styled(StandardFont::Helvetica, true);
    return std::nullopt;
}

}  // namespace ts::fonts
