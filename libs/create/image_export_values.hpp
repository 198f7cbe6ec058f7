#pragma once
// What the image export reads of image dictionaries, shared by its steps.
#include <cstdint>
#include <optional>
#include <string_view>

#include "cos/document.hpp"

namespace ts::create {

// Images and masks above this are refused before anything is decoded.
inline constexpr std::uint64_t kMaxExportPixels = 100'000'000;

// An integral number under `key` (a reference is not followed); 0 otherwise.
std::int64_t export_integral(const cos::Dictionary& dict, std::string_view key);

// /ImageMask is true, directly or through a reference.
bool export_is_image_mask(const cos::Document& document, const cos::Dictionary& dict);

// /Decode swaps its first pair: [1 0] inverts, [0 1] does not.
bool export_decode_inverts(const cos::Document& document, const cos::Dictionary& dict);

// 1, 2, 4, 8 or 16 from /BitsPerComponent, 8 when it is absent or not an
// integral number; nothing for another integral value (`stated` gets it).
std::optional<std::uint64_t> export_bits(const cos::Dictionary& dict, std::int64_t& stated);

// The names' positions in the filter chain that stop a decode here.
enum class ExportFilter { Plain, Jpeg, JpegInsideOthers, Jpeg2000, Jbig2, Fax };
ExportFilter export_filter_kind(const cos::Dictionary& dict);

}  // namespace ts::create
