#pragma once
// Direct lookups in the subtables of a font's `cmap` table, in the order of
// its encoding records. Unlike CharMap, which reads one preferred Unicode
// subtable, this answers from whichever subtable maps a code first; subset
// fonts in PDFs often reach their glyphs only through a symbol or Macintosh
// subtable keyed by the PDF's own byte codes.
#include <cstdint>
#include <span>
#include <vector>

namespace ts::fonts {

class CmapSubtables {
  public:
    // `cmap` is the whole table; records that point outside it are ignored.
    explicit CmapSubtables(std::span<const std::uint8_t> cmap);

    // The glyph of the first subtable (formats 0, 4, 6, 10, 12 and 13) that
    // maps the value to a glyph other than 0; 0 when none does.
    std::uint32_t glyph(std::uint32_t value) const;

  private:
    std::uint32_t lookup(std::size_t offset, std::uint32_t value) const;

    std::span<const std::uint8_t> cmap_;
    std::vector<std::size_t> subtables_;  // offsets, each distinct, in record order
};

// True when an encoding record names a Unicode subtable: the Unicode platform,
// or Windows with encoding 1 (BMP) or 10 (full repertoire). Symbol and
// Macintosh subtables are keyed by byte codes, not characters.
bool has_unicode_subtable(std::span<const std::uint8_t> cmap);

}  // namespace ts::fonts
