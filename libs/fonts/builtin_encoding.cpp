/*
 * Reads the glyph names that an embedded Type1 or CFF font program assigns to its one-byte codes.
 * embedded_builtin_encoding finds and decodes the program through the font's descriptor, and
 * program_builtin_encoding opens it with FreeType, selects a charmap and asks for the name at each
 * code.
 */
#include "fonts/builtin_encoding.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include "fonts/font_dict_values.hpp"
#include "fonts/freetype_face.hpp"
#include "fonts/program_cache.hpp"

namespace ts::fonts {

std::optional<GlyphNameTable> program_builtin_encoding(FontProgram program) {
    const std::optional<FreetypeFace> face = FreetypeFace::open(program);
    // TrueType and OpenType programs map codes through their cmap tables.
    if (!face || FT_IS_SFNT(face->get()) || !FT_HAS_GLYPH_NAMES(face->get())) return std::nullopt;
    FT_Face f = face->get();
    // FreeType offers a Type1 or CFF program's own encoding as one of the
    // Adobe charmaps, indexed by the one-byte code.
    bool selected = false;
    // The font's custom encoding is tried first; the first charmap that can be selected is used
    // alone.
    for (const FT_Encoding encoding :
         {FT_ENCODING_ADOBE_CUSTOM, FT_ENCODING_ADOBE_STANDARD, FT_ENCODING_ADOBE_EXPERT}) {
        if (FT_Select_Charmap(f, encoding) == 0) {
            selected = true;
            break;
        }
    }
    if (!selected) return std::nullopt;
    GlyphNameTable names;
    for (FT_ULong code = 0; code < names.size(); ++code) {
        const FT_UInt glyph = FT_Get_Char_Index(f, code);
        // Glyph 0 means the charmap has nothing at this code, so its name stays empty.
        if (glyph == 0) continue;
        char name[128] = {};
        if (FT_Get_Glyph_Name(f, glyph, name, sizeof name) == 0 && name[0] != 0) names[code] = name;
    }
    return names;
}

std::optional<GlyphNameTable> embedded_builtin_encoding(const cos::Document& document,
                                                        const cos::Dictionary& font) {
    const auto descriptor = resolve_dictionary(document, cos::dict_get(font, "FontDescriptor"));
    if (!descriptor) return std::nullopt;
    for (const char* key : {"FontFile", "FontFile3"}) {
        // The first program that decodes settles the result: if it has no encoding, the next key
        // is not tried.
        if (const auto data = decode_font_program(descriptor->entry(document, key)))
            return program_builtin_encoding(*data);
    }
    return std::nullopt;
}

}  // namespace ts::fonts
