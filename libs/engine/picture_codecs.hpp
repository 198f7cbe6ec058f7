#pragma once
// Rendered pages (premultiplied RGBA) as PNG, JPEG and TIFF files, and
// picture files decoded upright under limits. The one place in the engine
// that encodes pictures: the writers underneath are the creation library's
// PNG writer, the filters' JPEG encoder and libtiff.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "cos/object.hpp"
#include "render/colour.hpp"
#include "render/picture_decoder.hpp"

namespace ts::engine {

// Straight RGBA: every channel undone from its premultiplied alpha.
cos::Bytes unpremultiplied_rgba(std::span<const render::Rgba> pixels);

// RGB laid over white, c + 255 − a per channel.
cos::Bytes rgb_over_white(std::span<const render::Rgba> pixels);

// An 8-bit RGBA PNG of premultiplied pixels (rows from the top).
std::expected<cos::Bytes, std::string> encode_png(std::uint32_t width, std::uint32_t height,
                                                  std::span<const render::Rgba> pixels);

// A JPEG of the pixels over white with a JFIF density in dots per inch;
// quality 0 counts as 1, above 100 as 100.
std::expected<cos::Bytes, std::string> encode_jpeg(std::uint32_t width, std::uint32_t height,
                                                   std::span<const render::Rgba> pixels,
                                                   std::uint8_t quality, double resolution);

// A little-endian LZW TIFF of the pixels over white, with the resolution in
// dots per inch to two decimals.
std::expected<cos::Bytes, std::string> encode_tiff(std::uint32_t width, std::uint32_t height,
                                                   std::span<const render::Rgba> pixels,
                                                   double resolution);

// The decoded picture turned and mirrored as its orientation tag says (the
// tag is then cleared).
render::DecodedPicture upright_picture(render::DecodedPicture picture);

}  // namespace ts::engine
