#pragma once
// Fonts of the system for scripts the built-in interface fonts lack
// (Devanagari, Telugu, Sinhala, Tamil, Arabic, Chinese, Japanese and
// Korean): the first face fontconfig offers that has a glyph for a sample
// letter of the script, read once per process and aligned vertically with
// Inter. TESSOLAN_SYSTEM_FONTS=0 turns them off.
#include <cstdint>
#include <optional>
#include <span>

#include "ui/toolkit/font_definitions.hpp"

namespace ts::ui {

struct FontMetrics {
    float ascent = 0;   // in ems
    float descent = 0;  // negative below the baseline
    float line_gap = 0;
};

// The face's vertical metrics in ems; none when it cannot be read.
std::optional<FontMetrics> read_font_metrics(std::span<const std::uint8_t> bytes, int face_index);

// How far (a fraction of the font size, down positive) to move the fallback's
// glyphs so that they sit on the primary face's line.
float fallback_offset_factor(const FontMetrics& primary, const FontMetrics& fallback);

// The first installed face with a glyph for `sample`, preferring faces for
// `language` (a fontconfig language tag, or null), whose file is at most
// `size_limit` bytes; its bytes stay for the whole process.
std::optional<FontData> load_system_fallback_font(char32_t sample, const char* language,
                                                  std::uint64_t size_limit);

}  // namespace ts::ui
