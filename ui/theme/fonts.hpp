#pragma once
// The interface's font definitions: Inter (regular, medium, semibold) and
// JetBrains Mono, embedded, arranged into families that fall back font by
// font, with the system's script fonts appended when present.
#include <imgui.h>

#include <cstdint>
#include <optional>
#include <string_view>

#include "ui/toolkit/font_definitions.hpp"

namespace ts::ui {

// The toolkit's own defaults: ImGui's built-in font in both base families.
FontDefinitions default_font_definitions();
// The name of ImGui's built-in font in the definitions (it has no bytes).
inline constexpr const char* kToolkitDefaultFont = "ProggyClean";

FontDefinitions load_interface_fonts();

// Fonts of the system for scripts the embedded fonts lack.
struct SystemFallbackFonts {
    std::optional<FontData> devanagari;
    std::optional<FontData> telugu;
    std::optional<FontData> sinhala;
    std::optional<FontData> tamil;
    // Chinese or Japanese for those interface languages, else Arabic.
    std::optional<FontData> general;
    // Chinese, Japanese and Korean beside an Arabic general face.
    std::optional<FontData> cjk;
    // The interface's symbols that Inter lacks (▸, │, ☐, ☑).
    std::optional<FontData> symbols;
};

// The face set a language needs: 1 for "zh-hans", 2 for "zh-hant", 3 for
// "ja" (each with its own glyph forms of the shared characters), 0 otherwise.
std::uint8_t cjk_variant(std::string_view language_code);

FontDefinitions install_fonts(std::uint8_t cjk_variant);
FontDefinitions install_fonts(const SystemFallbackFonts& fallbacks);

// The per-frame check: installs the fonts for the language's CJK
// variant when it differs from `installed` (always the first time); true
// when it installed. The atlas follows at the next rebuild_fonts_if_needed.
bool update_interface_fonts(ImGuiContext* context, std::string_view language_code,
                            std::optional<std::uint8_t>& installed);

struct Catalog;
// Bakes every code point the catalog's translations use (from the next
// atlas rebuild on), so a language's text is ready before it is drawn.
void add_catalog_glyphs(ImGuiContext* context, const Catalog& catalog);

}  // namespace ts::ui
