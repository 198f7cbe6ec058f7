/*
 * Answers character queries, shapes text and reads glyph outlines with a script's built-in font or
 * one the caller supplies. The shaping and outline calls that name just a script look up its
 * built-in program and pass it to the overloads that do the work. An absent font and one with a
 * bad header take the same path: false for character queries, `NoFont` for the rest. Font units
 * are divided by units per em, so positions and advances come out in em.
 */
#include "fonts/script_fonts.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "fonts/char_map.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/hb_shaper.hpp"

// Byte arrays generated at build time from the installed font files
// (cmake/embed_bytes.cmake).
namespace ts::fonts::embedded {
// A const at namespace scope has internal linkage by default; `extern` makes this refer to the
// generated array. The array's length is not part of its type here, hence the separate size.
extern const std::uint8_t arabic_script_font_data[];
extern const std::size_t arabic_script_font_size;
extern const std::uint8_t hebrew_script_font_data[];
extern const std::size_t hebrew_script_font_size;
}  // namespace ts::fonts::embedded

namespace ts::fonts {

namespace {

// The widest advance accepted, in em: with 1000 units per em, 8000 passes and 8001 is refused.
constexpr double kMaxScriptGlyphAdvance = 8.0;

// Em values divide by units per em, taken as 1 when the font declares 0.
double em_units(const SfntTables& tables) { return std::max<double>(tables.units_per_em(), 1); }

// A font that is no sfnt program at all is treated like an absent one.
bool usable(std::optional<FontProgram> font) { return font && !sfnt_header_problem(*font); }

}  // namespace

std::string_view script_tag(ScriptFont script) {
    switch (script) {
        case ScriptFont::Arabic:
            return "Arab";
        case ScriptFont::Hebrew:
            return "Hebr";
        case ScriptFont::Thai:
            return "Thai";
    }
    // Reached just for a value outside the enumerators; the empty view names no script.
    return {};
}

std::optional<FontProgram> builtin_script_font(ScriptFont script) {
    switch (script) {
        case ScriptFont::Arabic:
            return FontProgram(embedded::arabic_script_font_data,
                               embedded::arabic_script_font_size);
        case ScriptFont::Hebrew:
            return FontProgram(embedded::hebrew_script_font_data,
                               embedded::hebrew_script_font_size);
        case ScriptFont::Thai:
            break;
    }
    return std::nullopt;
}

namespace {

// The built-in faces' character maps, opened once: text-box layout asks
// about every character it measures. HarfBuzz lookups are safe from any
// thread.
bool builtin_has_glyph(ScriptFont script, char32_t c) {
    // A local static is initialized once even when threads race to the first call. Slots are
    // indexed by enumerator value, 0 to 2, so a new script needs a larger array and a place in the
    // loop below. Thai's slot stays empty and answers false.
    static const std::array<std::optional<CharMap>, 3> maps = [] {
        std::array<std::optional<CharMap>, 3> out;
        for (const ScriptFont s : {ScriptFont::Arabic, ScriptFont::Hebrew, ScriptFont::Thai}) {
            const auto font = builtin_script_font(s);
            if (usable(font)) out[static_cast<std::size_t>(s)] = CharMap::open(*font);
        }
        return out;
    }();
    const std::optional<CharMap>& map = maps[static_cast<std::size_t>(script)];
    // Glyph 0 is the font's "missing glyph" entry, so a map returning it does not cover the
    // character.
    return map && map->glyph(c) != 0;
}

}  // namespace

bool arabic_font_has_glyph(char32_t c) { return builtin_has_glyph(ScriptFont::Arabic, c); }
bool hebrew_font_has_glyph(char32_t c) { return builtin_has_glyph(ScriptFont::Hebrew, c); }
bool thai_font_has_glyph(char32_t c) { return builtin_has_glyph(ScriptFont::Thai, c); }

std::expected<std::vector<ShapedCluster>, ScriptFontError> shape_with_script_font(
    std::string_view text, bool right_to_left, ScriptFont script) {
    return shape_with_script_font(builtin_script_font(script), text, right_to_left, script);
}

std::expected<GlyphOutline, ScriptFontError> script_font_glyph(ScriptFont script,
                                                               std::uint32_t glyph) {
    return script_font_glyph(builtin_script_font(script), glyph);
}

bool script_font_has_glyph(std::optional<FontProgram> font, char32_t c) {
    if (!usable(font)) return false;
    // The map is opened anew on each call, unlike those of the built-in fonts.
    const auto char_map = CharMap::open(*font);
    return char_map && char_map->glyph(c) != 0;
}

std::expected<std::vector<ShapedCluster>, ScriptFontError> shape_with_script_font(
    std::optional<FontProgram> font, std::string_view text, bool right_to_left, ScriptFont script) {
    // This must come before the next line, which dereferences `font`.
    if (!usable(font)) return std::unexpected(ScriptFontError::NoFont);
    const double units = em_units(SfntTables(*font));
    ShapeOptions options;
    options.right_to_left = right_to_left;
    options.script = script_tag(script);
    // Arabic keeps every character its own cluster, so that each letter's
    // contextual form can be placed and measured alone.
    options.character_clusters = script == ScriptFont::Arabic;
    const auto glyphs = HbShaper(*font).shape(text, options);
    // Glyphs come in visual order, so for right-to-left text the cluster offsets run downwards and
    // the next glyph does not tell where a cluster's text ends. The sorted distinct offsets do:
    // each cluster ends at the next larger one, or at the end of the text. With three two-byte
    // characters in clusters 4, 0, 0 the starts are {0, 4}, giving bytes 4 to 6 and then 0 to 4.
    std::vector<std::uint32_t> cluster_starts;
    cluster_starts.reserve(glyphs.size());
    for (const HbGlyph& g : glyphs) cluster_starts.push_back(g.cluster);
    std::ranges::sort(cluster_starts);
    cluster_starts.erase(std::unique(cluster_starts.begin(), cluster_starts.end()),
                         cluster_starts.end());

    std::vector<ShapedCluster> clusters;
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        const HbGlyph& g = glyphs[i];
        // One uncovered character fails the whole text; the clusters gathered so far are
        // discarded.
        if (g.glyph == 0) return std::unexpected(ScriptFontError::MissingGlyph);
        // A change of cluster value opens a new entry. The first glyph opens one too, so
        // `clusters.back()` below exists.
        if (i == 0 || g.cluster != glyphs[i - 1].cluster) {
            const auto next = std::ranges::upper_bound(cluster_starts, g.cluster);
            const std::size_t end = next != cluster_starts.end() ? *next : text.size();
            clusters.push_back(
                {{}, std::string(text.substr(g.cluster, end - g.cluster)), 0, script});
        }
        ShapedCluster& cluster = clusters.back();
        // The glyph is placed before its own advance is added. At 1000 units per em, after a glyph
        // of advance 600, one with x offset -100 sits at 0.6 - 0.1 = 0.5 em from the cluster's
        // start.
        cluster.glyphs.push_back(
            {g.glyph, cluster.advance + g.x_offset / units, g.y_offset / units});
        cluster.advance += g.x_advance / units;
    }
    return clusters;
}

std::expected<GlyphOutline, ScriptFontError> script_font_glyph(std::optional<FontProgram> font,
                                                               std::uint32_t glyph) {
    if (!usable(font)) return std::unexpected(ScriptFontError::NoFont);
    const SfntTables tables(*font);
    // Without a readable glyph count the limit is 0, so each id is refused.
    if (glyph >= tables.maxp_glyph_count().value_or(0)) {
        return std::unexpected(ScriptFontError::MissingGlyph);
    }
    const auto face = FreetypeFace::open(*font);
    if (!face) return std::unexpected(ScriptFontError::MissingGlyph);
    // An advance that cannot be read counts as 0 and passes the check below; the divisor is at
    // least 1.
    const double advance = static_cast<double>(face->advance(glyph).value_or(0)) / em_units(tables);
    if (!std::isfinite(advance) || advance < 0 || advance > kMaxScriptGlyphAdvance) {
        return std::unexpected(ScriptFontError::MissingGlyph);
    }
    auto outline = glyph_outline(*face, glyph, advance);
    // Just the complexity limit keeps an error of its own; other outline failures are reported as
    // a missing glyph.
    if (!outline) {
        return std::unexpected(outline.error() == GlyphOutlineError::TooComplex
                                   ? ScriptFontError::TooComplex
                                   : ScriptFontError::MissingGlyph);
    }
    return std::move(*outline);
}

}  // namespace ts::fonts
