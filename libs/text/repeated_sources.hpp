#pragma once
// Pages often draw a piece of text twice: once inside a replacement-text span
// and once more outside it (a shadow, a second pass). Further copies of a
// span's source glyphs at the same place stand for the replacement text too.
#include <vector>

#include "text/text_glyph.hpp"

namespace ts::text {

// Replaces every other copy of a replacement's source glyphs (same texts,
// each within a fifth of its height of the source) by the replacement text,
// or drops the copy when that text is blank of visible characters.
std::vector<TextGlyph> replace_repeated_sources(std::vector<TextGlyph> glyphs,
                                                const std::vector<TextReplacement>& replacements);

}  // namespace ts::text
