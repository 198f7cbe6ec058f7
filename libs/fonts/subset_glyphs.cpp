/*
 * Finds which one-byte codes of a simple subset font lead to a glyph with contours. The entry
 * point takes the embedded program from the font descriptor, and the key it was found under picks
 * the path: FontFile2 goes through the raw sfnt tables, FontFile3 and FontFile through FreeType's
 * character maps. Both paths first turn a code into a glyph index, where 0 means none, and then
 * test that glyph's outline. An empty set can mean that nothing is drawn or that nothing could be
 * read.
 */
#include "fonts/subset_glyphs.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>

#include "fonts/char_codes.hpp"
#include "fonts/cmap_subtables.hpp"
#include "fonts/font_dict_values.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/program_cache.hpp"
#include "fonts/tounicode.hpp"
#include "fonts/truetype_glyphs.hpp"

namespace ts::fonts {

namespace {

constexpr std::uint32_t kCodes = 256;

std::optional<char32_t> code_char(const PdfFont& font, std::uint32_t code) {
    const auto text = tounicode_lookup(font.to_unicode, code);
    return text ? single_char(*text) : std::nullopt;
}

// TrueType: the glyph of the first subtable that maps the code (or the
// symbol-area code, or the character), with data in `loca`.
CidBitSet truetype_drawn_codes(const PdfFont& font, FontProgram program) {
    const SfntTables tables(program);
    const auto offsets = read_glyph_offsets(tables);
    const auto cmap = tables.data(sfnt_tag("cmap"));
    if (!offsets || !cmap) return {};
    const CmapSubtables subtables(*cmap);
    CidBitSet drawn;
    for (std::uint32_t code = 0; code < kCodes; ++code) {
        std::uint32_t glyph = subtables.glyph(code);
        // Each step runs only while the glyph is still 0. Code 0x41 is tried as 0x41, then as
        // 0xF041, then as the character ToUnicode gives for it.
        if (glyph == 0) glyph = subtables.glyph(0xF000 + code);
        if (glyph == 0) {
            if (const auto c = code_char(font, code)) glyph = subtables.glyph(*c);
        }
        // A glyph that is found but has no outline, such as a space, ends the search; the later
        // lookups are not tried for it.
        if (glyph != 0 && glyph_has_outline(*offsets, glyph)) bit_set_insert(drawn, code);
    }
    return drawn;
}

bool has_outline(FT_Face face, FT_UInt glyph) {
    // FT_LOAD_NO_SCALE loads in font units, so no size has to be set on the face first.
    if (glyph == 0 || FT_Load_Glyph(face, glyph, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING) != 0) {
        return false;
    }
    // The face has one glyph slot that the next load overwrites, so it is read straight after the
    // load.
    return face->glyph->format == FT_GLYPH_FORMAT_OUTLINE && face->glyph->outline.n_contours > 0;
}

// Type 1 and CFF: FreeType's maps of the font's own encoding (by code) and
// of its glyph names (by character).
CidBitSet named_glyph_drawn_codes(const PdfFont& font, FontProgram program) {
    const auto face = FreetypeFace::open(program);
    if (!face) return {};
    // Borrowed from `face`, which must outlive each use of it.
    FT_Face ft = face->get();
    // Starts at 0, which marks a code still without a glyph through both passes below.
    std::array<FT_UInt, kCodes> glyphs{};
    // The PDF's encoding names the glyphs: by character (from the glyph
    // names) first, the program's built-in encoding only for codes left.
    for (const bool by_char : {true, false}) {
        for (FT_Int i = 0; i < ft->num_charmaps; ++i) {
            const FT_Encoding encoding = ft->charmaps[i]->encoding;
            const bool fits = by_char ? encoding == FT_ENCODING_UNICODE
                                      : encoding == FT_ENCODING_ADOBE_CUSTOM ||
                                            encoding == FT_ENCODING_ADOBE_STANDARD ||
                                            encoding == FT_ENCODING_ADOBE_EXPERT;
            // FT_Get_Char_Index reads the face's current map, so the map must be selected before
            // the codes are looked up.
            if (!fits || FT_Set_Charmap(ft, ft->charmaps[i]) != 0) continue;
            for (std::uint32_t code = 0; code < kCodes; ++code) {
                // The first map to give a glyph wins, so the second pass cannot replace what a
                // character lookup found.
                if (glyphs[code] != 0) continue;
                if (!by_char) {
                    glyphs[code] = FT_Get_Char_Index(ft, code);
                } else if (const auto c = code_char(font, code)) {
                    glyphs[code] = FT_Get_Char_Index(ft, *c);
                }
            }
        }
    }
    CidBitSet drawn;
    for (std::uint32_t code = 0; code < kCodes; ++code) {
        if (has_outline(ft, glyphs[code])) bit_set_insert(drawn, code);
    }
    return drawn;
}

}  // namespace

CidBitSet simple_subset_drawn_codes(const cos::Document& document, const cos::Dictionary& dict,
                                    const PdfFont& font) {
    if (font.composite || !font.subset) return {};
    const auto descriptor = resolve_dictionary(document, cos::dict_get(dict, "FontDescriptor"));
    if (!descriptor) return {};
    if (const auto data = decode_font_program(descriptor->entry(document, "FontFile2"))) {
        // A FontFile2 with a bad header ends the search; the other two keys are not tried after
        // it.
        if (sfnt_header_problem(*data)) return {};
        return truetype_drawn_codes(font, *data);
    }
    for (const char* key : {"FontFile3", "FontFile"}) {
        // The first key whose data decodes decides the result, even when that result is empty.
        if (const auto data = decode_font_program(descriptor->entry(document, key))) {
            return named_glyph_drawn_codes(font, *data);
        }
    }
    return {};
}

}  // namespace ts::fonts
