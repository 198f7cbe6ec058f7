/*
 * Decides whether a font program from outside may be embedded, and answers name and coverage
 * questions about it. The checks are layered: load_font_file calls read_font_family_name, which
 * calls validate_font_program, and a refusal from an inner layer passes outward unchanged. Family
 * names are compared as normalized keys, both for the exclusion list and for the built-in font
 * lookup. No state is kept between calls.
 */
#include "fonts/font_asset.hpp"

#include <array>
#include <optional>

#include "base/utf8.hpp"
#include "fonts/char_map.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/name_table.hpp"

namespace ts::fonts {

namespace {

// A shorter fvar table does not make the font count as variable.
constexpr std::uint32_t kMinVariationsLength = 16;
constexpr std::uint32_t kMinOs2Length = 78;
// The union of the fsType bits 0x0002, 0x0004 and 0x0200; one of them is enough to refuse.
constexpr std::uint16_t kRefusedEmbeddingBits = 0x0206;
// The glyph budget of one composite PDF font.
constexpr std::size_t kMaxMappings = 65534;

// Matched against normalized keys, so entries must consist of lower-case ASCII letters and digits.
constexpr std::array<std::string_view, 5> kExcludedFamilyPrefixes = {
    "sourcehan", "sourcesans", "sourceserif", "notosanscjk", "notoserifcjk"};
// Searched with case kept, which is why two spellings of the SIL name are listed.
constexpr std::array<std::string_view, 6> kOpenLicenceKeywords = {
    "SIL OPEN FONT",       "SIL Open Font",  "Apache License",
    "Ubuntu Font Licence", "Bitstream Vera", "MIT License"};

std::unexpected<std::string> refuse(std::string_view message) {
    return std::unexpected(std::string(message));
}

bool has_outlines(const SfntTables& tables) {
    // A glyf table passes by being present; CFF data must also open in FreeType.
    if (tables.length(sfnt_tag("glyf"))) return true;
    // FreeType opens a bare CFF table as a font of its own.
    const auto cff = tables.data(sfnt_tag("CFF "));
    return cff && FreetypeFace::open(*cff).has_value();
}

bool has_metrics(const SfntTables& tables) {
    // A missing head or hhea counts as length 0 and so fails its minimum; hmtx need only exist.
    return tables.length(sfnt_tag("head")).value_or(0) >= kMinHeadLength &&
           tables.length(sfnt_tag("hhea")).value_or(0) >= kMinHheaLength &&
           tables.length(sfnt_tag("hmtx")).has_value();
}

bool embedding_refused(const SfntTables& tables) {
    // A missing or short OS/2 table states no restriction that is honoured here.
    if (tables.length(sfnt_tag("OS/2")).value_or(0) < kMinOs2Length) return false;
    const auto os2 = tables.data(sfnt_tag("OS/2"));
    return os2 && (read_u16(*os2, 8) & kRefusedEmbeddingBits) != 0;
}

std::string lower_ascii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

}  // namespace

// The order of the checks fixes which message a font with several faults gets. The header is
// checked before the table directory is used.
std::expected<void, std::string> validate_font_program(FontProgram program) {
    if (program.size() > kMaxFontProgramSize) return refuse("the selected font exceeds 16 MiB");
    if (sfnt_header_problem(program)) {
        return refuse("select a standalone TrueType/OpenType font (not a font collection)");
    }
    const SfntTables tables(program);
    if (tables.length(sfnt_tag("fvar")).value_or(0) >= kMinVariationsLength) {
        return refuse("select a static instance of this variable font before embedding");
    }
    if (!has_outlines(tables) || !has_metrics(tables)) {
        return refuse("the selected font has no usable TrueType/CFF outlines and metrics");
    }
    if (embedding_refused(tables)) {
        return refuse("this font's embedding permissions prohibit editable outline embedding");
    }
    // With zero units per em the map stays closed, so the mapping count stays 0 and both faults
    // share one message.
    const auto char_map = tables.units_per_em() != 0 ? CharMap::open(program) : std::nullopt;
    std::size_t mappings = 0;
    bool outside = false;
    if (char_map) {
        // Without a glyph count the limit is 0, which puts each mapped glyph outside.
        const std::uint32_t glyph_count = tables.maxp_glyph_count().value_or(0);
        char_map->for_each_mapping([&](char32_t, std::uint32_t glyph) {
            ++mappings;
            outside = outside || glyph >= glyph_count;
            // Turns false at mapping 65,535, when the count is already known to be too high.
            return mappings <= kMaxMappings;
        });
    }
    if (mappings == 0) {
        return refuse("the selected font has no Unicode mapping or valid units per em");
    }
    // Tested before `outside`, so a font with both faults is reported as having too many mappings.
    if (mappings > kMaxMappings) {
        return refuse("the selected font has too many Unicode mappings for one PDF font");
    }
    if (outside) return refuse("the selected font maps Unicode to a glyph outside its program");
    return {};
}

std::expected<FontNames, std::string> read_font_family_name(FontProgram program) {
    if (auto valid = validate_font_program(program); !valid) {
        return std::unexpected(std::move(valid.error()));
    }
    const NameTable names(SfntTables(program).data(sfnt_tag("name")));
    auto family = names.read_name(kNameFamily);
    if (!family) return refuse("the font has no family name");
    auto postscript = names.read_name(kNamePostScript);
    if (!postscript) {
        // "Noto Sans" becomes "NotoSans".
        postscript = *family;
        std::erase(*postscript, ' ');
    }
    return FontNames{std::move(*family), std::move(*postscript)};
}

// Family, vendor and licence are checked in that order, and the first failure is the one reported.
std::expected<void, std::string> load_font_file(FontProgram program) {
    const auto font_names = read_font_family_name(program);
    if (!font_names) return std::unexpected(font_names.error());
    const std::string key = normalize_font_name(font_names->family);
    for (const std::string_view prefix : kExcludedFamilyPrefixes) {
        if (key.starts_with(prefix)) {
            return refuse("this font family is excluded by the project's asset policy");
        }
    }
    const NameTable names(SfntTables(program).data(sfnt_tag("name")));
    // Folded to lower case so that one search finds "Adobe" and "ADOBE" alike; the licence text
    // below is not folded.
    const std::string vendor =
        lower_ascii(names.joined_texts(kNameCopyright) + names.joined_texts(kNameManufacturer));
    if (vendor.find("adobe") != std::string::npos) {
        return refuse("Adobe-authored font assets are excluded by the project's asset policy");
    }
    const std::string licence = names.joined_texts(kNameLicense);
    for (const std::string_view keyword : kOpenLicenceKeywords) {
        if (licence.find(keyword) != std::string::npos) return {};
    }
    return refuse(
        "select an openly licensed font whose name table declares its licence (OFL, Apache, "
        "Ubuntu, Bitstream Vera or MIT)");
}

// "ABCDEF+Open Sans-Bold" gives "opensansbold". Non-ASCII bytes are dropped, and a name that ends
// in "+" gives an empty key.
std::string normalize_font_name(std::string_view name) {
    if (const auto plus = name.rfind('+'); plus != std::string_view::npos) {
        name.remove_prefix(plus + 1);
    }
    std::string key;
    for (const char c : name) {
        if (c >= 'A' && c <= 'Z') {
            key.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
            key.push_back(c);
        }
    }
    return key;
}

std::span<const FontAsset> builtin_font_assets() { return {}; }

std::vector<const FontAsset*> bundled_fonts_named(std::string_view name) {
    const std::string key = normalize_font_name(name);
    std::vector<const FontAsset*> found;
    for (const FontAsset& asset : builtin_font_assets()) {
        // The space between family and style vanishes in the key, so "Family Style" and
        // "FamilyStyle" match alike.
        if (normalize_font_name(asset.family) == key ||
            normalize_font_name(asset.family + " " + asset.style) == key) {
            found.push_back(&asset);
        }
    }
    return found;
}

bool font_covers_text(FontProgram program, std::string_view text) {
    // Comes before the loop, so a malformed program fails even for an empty text.
    if (sfnt_header_problem(program)) return false;
    std::optional<CharMap> char_map;
    bool opened = false;
    // next_code_point moves `pos` forward, hence no increment here.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t c = base::next_code_point(text, pos);
        if (c == U'\n' || c == U'\r') continue;
        // The map is opened at the first character that needs a glyph; `opened` keeps a failed
        // attempt from being repeated.
        if (!opened) {
            char_map = CharMap::open(program);
            opened = true;
        }
        if (!char_map || char_map->glyph(c) == 0) return false;
    }
    return true;
}

}  // namespace ts::fonts
