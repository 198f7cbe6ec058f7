#pragma once
// Shaping of one row of text with a caller's font program: bidirectional
// runs in visual order, each shaped into positioned glyphs tied to the
// characters they stand for.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fonts/sfnt_tables.hpp"

namespace ts::fonts {

class HbShaper;

struct PositionedGlyph {
    // The characters of the glyph's cluster on the first glyph of the cluster
    // within its run; empty on the cluster's other glyphs.
    std::string text;
    double x = 0;  // em from the row's start: pen position plus offset
    double y = 0;  // vertical offset, em
    std::uint32_t glyph = 0;
    bool operator==(const PositionedGlyph&) const = default;
};

struct ShapedRow {
    std::vector<PositionedGlyph> glyphs;  // visual order, left to right
    double advance = 0;                   // em
};

// Longest row shaped at once, in bytes.
inline constexpr std::size_t kMaxShapedRowBytes = 262144;

// Shapes a row (no CR or LF) as one line of one paragraph.
std::expected<ShapedRow, std::string> shape_text_row(FontProgram program, std::string_view row);

// shape_text_row for many rows in one font: the program's checks and the
// shaping face are made once. The program must outlive the shaper.
class RowShaper {
  public:
    explicit RowShaper(FontProgram program);
    ~RowShaper();
    RowShaper(RowShaper&&) noexcept;
    RowShaper& operator=(RowShaper&&) noexcept;

    std::expected<ShapedRow, std::string> shape(std::string_view row);

  private:
    std::optional<std::string> header_problem_;
    bool has_contextual_tables_ = false;
    double units_per_em_ = 1;
    std::unique_ptr<HbShaper> shaper_;
};

// True when the text holds combining diacritics, a script from Hebrew to
// Tibetan or Khmer, or a zero-width joiner or bidirectional control.
bool needs_shaping(std::string_view text);

}  // namespace ts::fonts
