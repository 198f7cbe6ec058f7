#pragma once
// What a file given to open, combine or convert is, by its first bytes and
// its name: a PDF, an image or a text file (both made into PDFs), or
// something else.
#include <cstdint>
#include <span>
#include <string_view>

namespace ts::create {

enum class InputKind : std::uint8_t { Pdf = 0, Image = 1, Text = 2, Unknown = 3 };

// Pdf when "%PDF-" lies wholly within the first 1024 bytes; Image by the
// signature of a format prepare_image_file reads (JPEG, PNG, TIFF and
// BigTIFF, GIF87a/89a, JPEG 2000 file or codestream, BMP with a known
// information-header size); Text when the name ends in ".txt" or ".text" in
// any case of ASCII letters; else Unknown. The content decides before the
// name.
InputKind classify_input_file(std::string_view name, std::span<const std::uint8_t> data);

}  // namespace ts::create
