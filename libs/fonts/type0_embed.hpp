#pragma once
// Embedding a whole TrueType or OpenType program into a document as a
// composite (Type0) font, so that new or edited text set in it stays editable
// and searchable. The glyph record at position i is shown by the two-byte
// code i + 1. A program already stored by an earlier embedding is shared, and
// a font identical to the one asked for is reused under its resource name.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "cos/document.hpp"
#include "fonts/sfnt_tables.hpp"
#include "fonts/type0_tables.hpp"

namespace ts::fonts {

// Adds the font to the document and enters it into `font_resources` (the
// Font dictionary of the resources the caller will use it in) under a new
// name "TSFull{n}", which is returned. On refusal nothing has been added to
// either. `name` is the font's PostScript name.
// `stored_program`, when given, names the program's stream if an earlier
// embedding of this caller stored it, and is set to the stream used: a
// caller that embeds one program on many pages spares the search of the
// whole document for it.
std::expected<std::string, std::string> embed_shaped_font(
    cos::Document& document, cos::Dictionary& font_resources, FontProgram program,
    std::string_view name, std::span<const ShapedGlyph> glyphs,
    std::optional<cos::Reference>* stored_program = nullptr);

// Like embed_shaped_font, with the program cut down to the glyphs given
// (subset_program) and its name tagged as a subset's ("ABCDEF+Name"); the
// whole program where it cannot be cut. A subset is never shared with an
// embedding of the whole program.
std::expected<std::string, std::string> embed_subset_font(cos::Document& document,
                                                          cos::Dictionary& font_resources,
                                                          FontProgram program,
                                                          std::string_view name,
                                                          std::span<const ShapedGlyph> glyphs);

// One glyph record per character of the font's character map, so that any
// text the font covers can be written. `stored_program` as above.
std::expected<std::string, std::string> embed_font_program(
    cos::Document& document, cos::Dictionary& font_resources, FontProgram program,
    std::string_view name, std::optional<cos::Reference>* stored_program = nullptr);

}  // namespace ts::fonts
