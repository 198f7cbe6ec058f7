#pragma once
// Text and number conversions every export writer shares.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "export/export_model.hpp"

namespace ts::export_ {

inline constexpr double kEmuPerPoint = 12700;
// Table columns narrower than this are widened to it.
inline constexpr double kMinColumnPoints = 20;

// Escaped for XML element content and double-quoted attributes: & < > "
// become entities, the apostrophe stays; characters XML 1.0 cannot carry
// (controls other than tab, line feed and carriage return, U+007F, U+FFFE,
// U+FFFF) are dropped, and invalid UTF-8 becomes U+FFFD.
std::string xml_escape(std::string_view text);

// The DrawingML description attribute of a picture with alternate text
// (" descr=\"...\"", escaped); empty without one.
std::string description_attribute(const ExportImage& image);

// Six uppercase hexadecimal digits, red first; nothing for black.
std::optional<std::string> hex_color(const RgbColor& color);

// One channel as an 8-bit value: clamped to 0..1, times 255, rounded half
// away from zero; NaN and infinities give 0.
std::uint8_t color_channel(double value);

// Rounded half away from zero; NaN gives 0 and values past the range
// saturate.
std::int64_t round_saturating(double value);

// Held between low and high; NaN gives `nan`.
double clamp_or(double value, double low, double high, double nan);

}  // namespace ts::export_
