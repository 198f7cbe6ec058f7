#pragma once
// The gate for outside font programs: whether a TrueType/OpenType file can be
// embedded as an editable font, its family and PostScript names, the asset
// policy (open licence, excluded families and vendors), family keys, the
// built-in font list and text coverage.
//
// Refusals are owned English texts for the user; callers show them unchanged.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

// The family and PostScript names of a font, each 1 to 128 bytes of UTF-8.
struct FontNames {
    std::string family;
    std::string postscript;
    bool operator==(const FontNames&) const = default;
};

// One font built into the system.
struct FontAsset {
    std::string family;
    std::string style;
    std::vector<std::string> scripts;  // ISO 15924 tags such as "Jpan"
    std::vector<std::uint8_t> data;    // the complete font program
};

// Largest font program that is admitted (16 MiB).
inline constexpr std::size_t kMaxFontProgramSize = 16u * 1024 * 1024;

// Whether the program can be embedded as an editable composite font.
std::expected<void, std::string> validate_font_program(FontProgram program);

// Validates, then reads the family name (name ID 1) and the PostScript name
// (name ID 6, else the family without spaces).
std::expected<FontNames, std::string> read_font_family_name(FontProgram program);

// Validation, names and the asset policy. Callers that pass it read the names
// with read_font_family_name and keep the bytes themselves.
std::expected<void, std::string> load_font_file(FontProgram program);

// The family key of a name: the part after the last "+", reduced to its
// ASCII letters (lower-cased) and digits.
std::string normalize_font_name(std::string_view name);

// The built-in font list; this build ships it empty.
std::span<const FontAsset> builtin_font_assets();

// The built-in fonts whose family, or family and style, have the key of the
// name, in list order.
std::vector<const FontAsset*> bundled_fonts_named(std::string_view name);

// True when every character of the text other than LF and CR has a glyph.
bool font_covers_text(FontProgram program, std::string_view text);

}  // namespace ts::fonts
