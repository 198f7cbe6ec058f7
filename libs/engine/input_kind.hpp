#pragma once
// What a file given to open is, by its bytes and its name: a PDF, an image
// or a text file (both converted to PDF), or something else.
#include <cstdint>
#include <span>
#include <string_view>

namespace ts::engine {

enum class InputKind : std::uint8_t { Pdf = 0, Image = 1, Text = 2, Unknown = 3 };

// Pdf when "%PDF-" occurs in the first 1024 bytes; Image by the signature of
// JPEG, PNG, TIFF (and BigTIFF), GIF87a/89a, JPEG 2000 or BMP; Text when the
// name ends in ".txt" or ".text" (letters in any case); else Unknown.
InputKind classify_input_file(std::string_view name, std::span<const std::uint8_t> bytes);

}  // namespace ts::engine
