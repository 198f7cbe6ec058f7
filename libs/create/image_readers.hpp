#pragma once
// The readers behind prepare_image_file, one per format. Their errors are
// the bare messages; prepare_image_file puts the file's name before them.
#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "create/prepared_image.hpp"

namespace ts::create {

// Decoded output of one image may not pass this ("image too large").
inline constexpr std::uint64_t kMaxDecodedImageBytes = std::uint64_t{1} << 31;

// The soft mask of a picture: its dictionary and one alpha byte per pixel.
PreparedMask soft_mask_of(std::uint32_t width, std::uint32_t height, cos::Bytes alpha);

// A JPEG turned upright by its Exif orientation and encoded again, or
// nothing when it needs no turning or any step fails.
std::optional<cos::Bytes> upright_jpeg(std::span<const std::uint8_t> jpeg);
// The JPEG embedded as it is, from this library's own header parse.
std::expected<PreparedImage, std::string> prepare_jpeg(std::span<const std::uint8_t> jpeg);

std::expected<PreparedImage, std::string> prepare_png(std::span<const std::uint8_t> png);

// Each page of the TIFF, in order; stops when `sink` returns false.
std::expected<void, std::string> for_each_tiff_image(
    std::span<const std::uint8_t> tiff, const std::function<bool(PreparedImage&&)>& sink);

std::expected<PreparedImage, std::string> prepare_gif(std::span<const std::uint8_t> gif);
std::expected<PreparedImage, std::string> prepare_bmp(std::span<const std::uint8_t> bmp);

std::expected<PreparedImage, std::string> prepare_jp2(std::span<const std::uint8_t> jp2);
std::expected<PreparedImage, std::string> prepare_j2k(std::span<const std::uint8_t> j2k);

}  // namespace ts::create
