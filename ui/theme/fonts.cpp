/*
 * Builds the ordered list of faces each font family searches, and hands the lists to the toolkit
 * when the language's variant changes. The embedded faces go in front of the built-in one, and the
 * system faces found are appended behind it. update_interface_fonts drives this path and remembers
 * the variant in its caller's `installed`. Glyphs for a catalog's translations are requested
 * separately and change no list.
 */
#include "ui/theme/fonts.hpp"

#include "fonts/builtin_fonts.hpp"
#include "ui/i18n/catalog.hpp"
#include "ui/system_fonts/system_fonts.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui::embedded {
// Declared without a bound, the arrays have no sizeof here, so each length comes as its own
// symbol.
extern const std::uint8_t inter_medium_data[];
extern const std::size_t inter_medium_size;
extern const std::uint8_t inter_semibold_data[];
extern const std::size_t inter_semibold_size;
extern const std::uint8_t jetbrains_mono_data[];
extern const std::size_t jetbrains_mono_size;
}  // namespace ts::ui::embedded

namespace ts::ui {

FontDefinitions default_font_definitions() {
    FontDefinitions defs;
    defs.fonts[kToolkitDefaultFont] = {};
    defs.families[FontFamily::Proportional] = {kToolkitDefaultFont};
    defs.families[FontFamily::Monospace] = {kToolkitDefaultFont};
    return defs;
}

FontDefinitions load_interface_fonts() {
    FontDefinitions defs = default_font_definitions();
    const fonts::FontProgram inter = fonts::fallback_font_program();
    defs.fonts["Inter"] = {inter.data(), inter.size()};
    defs.fonts["Inter-Medium"] = {embedded::inter_medium_data, embedded::inter_medium_size};
    defs.fonts["Inter-SemiBold"] = {embedded::inter_semibold_data, embedded::inter_semibold_size};
    defs.fonts["JetBrainsMono"] = {embedded::jetbrains_mono_data, embedded::jetbrains_mono_size};

    auto& proportional = defs.families[FontFamily::Proportional];
    // Inter has to be in front before the Medium and SemiBold lists copy this one below; otherwise
    // both would lack the regular face.
    proportional.insert(proportional.begin(), "Inter");
    auto& monospace = defs.families[FontFamily::Monospace];
    monospace.insert(monospace.begin(), {"JetBrainsMono", "Inter"});
    defs.families[FontFamily::Medium] = {"Inter-Medium"};
    // A character missing from Inter-Medium is looked for in Inter, then in ProggyClean.
    defs.families[FontFamily::Medium].insert(defs.families[FontFamily::Medium].end(),
                                             proportional.begin(), proportional.end());
    defs.families[FontFamily::SemiBold] = {"Inter-SemiBold"};
    defs.families[FontFamily::SemiBold].insert(defs.families[FontFamily::SemiBold].end(),
                                               proportional.begin(), proportional.end());
    return defs;
}

// The match is exact: "zh" or "ja-JP" gives 0, as "de" does.
std::uint8_t cjk_variant(std::string_view code) {
    if (code == "zh-hans") return 1;
    if (code == "zh-hant") return 2;
    if (code == "ja") return 3;
    return 0;
}

FontDefinitions install_fonts(std::uint8_t variant) {
    SystemFallbackFonts fonts;
    fonts.devanagari = devanagari_fallback_font();
    fonts.telugu = telugu_fallback_font();
    fonts.sinhala = sinhala_fallback_font();
    fonts.tamil = tamil_fallback_font();
    fonts.general = general_fallback_font(variant);
    // Beside an Arabic general face, Chinese, Japanese and Korean text that
    // files and users bring (names, bookmarks, queries) still has a face.
    if (variant == 0) fonts.cjk = general_fallback_font(1);
    fonts.symbols = symbols_fallback_font();
    return install_fonts(fonts);
}

FontDefinitions install_fonts(const SystemFallbackFonts& fallbacks) {
    FontDefinitions defs = load_interface_fonts();
    // The order here is the order in which every family tries these faces.
    const std::pair<const char*, const std::optional<FontData>*> order[] = {
        {"system-devanagari-fallback", &fallbacks.devanagari},
        {"system-telugu-fallback", &fallbacks.telugu},
        {"system-sinhala-fallback", &fallbacks.sinhala},
        {"system-tamil-fallback", &fallbacks.tamil},
        {"system-fallback", &fallbacks.general},
        {"system-cjk-fallback", &fallbacks.cjk},
        {"system-symbols-fallback", &fallbacks.symbols},
    };
    for (const auto& [name, font] : order) {
        // An absent face gets neither data nor a place in the lists, so no list names a font that
        // has no entry.
        if (!font->has_value()) continue;
        defs.fonts[name] = **font;
        for (auto& [family, list] : defs.families) list.push_back(name);
    }
    return defs;
}

// Only translations are added, not the source strings or keys. Every plural form goes in, since
// the number that picks one is known only when drawing.
void add_catalog_glyphs(ImGuiContext* context, const Catalog& catalog) {
    for (const auto& [source, translation] : catalog.plain) add_glyphs(context, translation);
    for (const auto& [id, label] : catalog.ids) add_glyphs(context, label);
    for (const auto& [context_name, entries] : catalog.contexts) {
        for (const auto& [source, translation] : entries) add_glyphs(context, translation);
    }
    for (const auto& [key, forms] : catalog.plurals) {
        for (const std::string& form : forms) add_glyphs(context, form);
    }
}

bool update_interface_fonts(ImGuiContext* context, std::string_view language_code,
                            std::optional<std::uint8_t>& installed) {
    const std::uint8_t variant = cjk_variant(language_code);
    // An empty `installed` equals no variant, so the first call goes on even for variant 0.
    if (installed == variant) return false;
    set_font_definitions(context, install_fonts(variant));
    // Recorded after the install, so that if it throws, the next call tries again.
    installed = variant;
    return true;
}

}  // namespace ts::ui
