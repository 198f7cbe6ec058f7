/*
 * Finds a table inside raw font bytes and turns the vertical metrics it holds into fractions of an
 * em. Each lookup goes from the face's offset to its table directory and then to the table, with a
 * bounds check before each read. The resulting metrics of two faces can then be compared to line
 * up a fallback font with the primary one.
 */
#include "ui/system_fonts/font_metrics.hpp"

#include <cmath>

namespace ts::ui {

namespace {

// Big-endian, as OpenType stores its numbers; the readers check no bounds, so callers must do so
// first.
std::uint32_t u32(std::span<const std::uint8_t> bytes, std::size_t at) {
    return (std::uint32_t{bytes[at]} << 24) | (std::uint32_t{bytes[at + 1]} << 16) |
           (std::uint32_t{bytes[at + 2]} << 8) | bytes[at + 3];
}
std::uint16_t u16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>((bytes[at] << 8) | bytes[at + 1]);
}
std::int16_t i16(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::int16_t>(u16(bytes, at));
}

// Subtracting from the size, after checking the start, avoids the overflow that adding start and
// length could cause.
bool fits(std::span<const std::uint8_t> bytes, std::uint64_t at, std::uint64_t length) {
    return at <= bytes.size() && length <= bytes.size() - at;
}

// Where the face's table directory starts.
std::optional<std::size_t> face_offset(std::span<const std::uint8_t> bytes, int face_index) {
    if (face_index < 0 || !fits(bytes, 0, 12)) return std::nullopt;
    if (u32(bytes, 0) != 0x74746366) {  // "ttcf"
        if (face_index != 0) return std::nullopt;
        return 0;
    }
    const std::uint32_t faces = u32(bytes, 8);
    // The offsets follow a 12-byte header, 4 bytes each: face 2 has its entry at byte 20.
    const std::uint64_t entry = 12 + 4 * std::uint64_t(face_index);
    if (std::uint32_t(face_index) >= faces || !fits(bytes, entry, 4)) return std::nullopt;
    // This offset comes from the file unchecked; font_table tests it before reading there.
    return u32(bytes, static_cast<std::size_t>(entry));
}

}  // namespace

std::optional<std::span<const std::uint8_t>> font_table(std::span<const std::uint8_t> bytes,
                                                        int face_index, std::string_view tag) {
    const auto start = face_offset(bytes, face_index);
    if (!start || tag.size() != 4 || !fits(bytes, *start, 12)) return std::nullopt;
    const std::uint16_t tables = u16(bytes, *start + 4);
    // Checks the whole directory once, so the loop can read each 16-byte record freely.
    if (!fits(bytes, *start + 12, 16 * std::uint64_t(tables))) return std::nullopt;
    for (std::uint16_t i = 0; i < tables; ++i) {
        const std::size_t record = *start + 12 + 16 * std::size_t(i);
        if (std::string_view(reinterpret_cast<const char*>(&bytes[record]), 4) != tag) continue;
        const std::uint32_t at = u32(bytes, record + 8);
        const std::uint32_t length = u32(bytes, record + 12);
        if (!fits(bytes, at, length)) return std::nullopt;
        return bytes.subspan(at, length);
    }
    return std::nullopt;
}

std::optional<FontMetrics> read_font_metrics(std::span<const std::uint8_t> bytes, int face_index) {
    const auto head = font_table(bytes, face_index, "head");
    // A short or absent table gives 0 units, which ends in no result before the division.
    const float units = head && head->size() >= 54 ? u16(*head, 18) : 0;
    auto os2 = font_table(bytes, face_index, "OS/2");
    // 78 bytes reach to the end of the last field read below, the 16-bit value at offset 76.
    if (os2 && os2->size() < 78) os2.reset();
    float ascent = 0, descent = 0, gap = 0;
    const auto typographic = [&] {
        ascent = i16(*os2, 68);
        descent = i16(*os2, 70);
        gap = i16(*os2, 72);
    };
    if (os2 && (u16(*os2, 62) & (1u << 7)) != 0) {
        // The face asks for its typographic metrics.
        typographic();
    } else {
        if (const auto hhea = font_table(bytes, face_index, "hhea"); hhea && hhea->size() >= 36) {
            ascent = i16(*hhea, 4);
            descent = i16(*hhea, 6);
            gap = i16(*hhea, 8);
        }
        // Reached when "hhea" is missing, too short or all zero in ascent and descent.
        if (ascent == 0 && descent == 0 && os2) {
            if (i16(*os2, 68) == 0 && i16(*os2, 70) == 0) {
                ascent = u16(*os2, 74);
                // This field counts downwards as a positive number, so 400 becomes -400 to match
                // the other descents.
                descent = -float(u16(*os2, 76));
            } else {
                typographic();
            }
        }
    }
    if (units == 0) return std::nullopt;
    const FontMetrics metrics{ascent / units, descent / units, gap / units};
    if (!std::isfinite(metrics.ascent) || !std::isfinite(metrics.descent) ||
        !std::isfinite(metrics.line_gap))
        return std::nullopt;
    return metrics;
}

// Compares the centres of the two line boxes. With no gaps, a primary of 0.95 and -0.25 and a
// fallback of 1.1 and -0.3 give -0.5 * (0.8 - 0.7) = -0.05, a shift upwards by 5% of the size.
float fallback_offset_factor(const FontMetrics& primary, const FontMetrics& fallback) {
    return -0.5f * ((fallback.ascent + fallback.descent) - (primary.ascent + primary.descent) +
                    primary.line_gap - fallback.line_gap);
}

}  // namespace ts::ui
