#pragma once
// The vertical metrics of one face of an OpenType file or collection, read
// from its "head", "hhea" and "OS/2" tables with every offset checked
// against the bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace ts::ui {

struct FontMetrics {
    float ascent = 0;   // in ems
    float descent = 0;  // negative below the baseline
    float line_gap = 0;
    friend bool operator==(const FontMetrics&, const FontMetrics&) = default;
};

// The bytes of the table `tag` of face `face_index` (a collection's
// member, or 0 for a single face); none when the face or the table is
// missing or does not lie inside the bytes.
std::optional<std::span<const std::uint8_t>> font_table(std::span<const std::uint8_t> bytes,
                                                        int face_index, std::string_view tag);

// None without a usable units-per-em or when a quotient is not finite.
std::optional<FontMetrics> read_font_metrics(std::span<const std::uint8_t> bytes, int face_index);

// How far (a fraction of the font size, down positive) to move the fallback's
// glyphs so that they sit on the primary face's line.
float fallback_offset_factor(const FontMetrics& primary, const FontMetrics& fallback);

}  // namespace ts::ui
