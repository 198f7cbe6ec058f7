// Font programs from outside (user files, font folders, PDFs) through every
// reader of the font layer that takes one.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fonts/font_asset.hpp"
#include "fonts/glyph_outline.hpp"
#include "fonts/script_fonts.hpp"
#include "fonts/shaping.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::fonts;
    const FontProgram program(data, size);
    (void)validate_font_program(program);
    (void)read_font_family_name(program);
    (void)load_font_file(program);
    (void)font_covers_text(program, "Ab\u00e9\u05d0");
    (void)char_glyph_outline(program, 'A');
    (void)char_glyph_outline(program, 0xE9);
    (void)shape_text_row(program,
                         "Af\u0301 \u05e9\u05dc\u05d5\u05dd \u0645\u0631\u062d\u0628\u0627");
    (void)shape_with_script_font(program, "\u0645\u0631\u062d", true, ScriptFont::Arabic);
    for (std::uint32_t glyph = 0; glyph < 4; ++glyph) (void)script_font_glyph(program, glyph);
    return 0;
}
