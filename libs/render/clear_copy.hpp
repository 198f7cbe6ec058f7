#pragma once
// MuPDF refuses some encrypted files that the object layer opens with the
// same password: an AES-256 file whose owner password is empty, for one. It
// draws them from the object layer's decrypted copy instead, which lives in
// memory only, beside the engine that reads it.
#include <cstddef>
#include <optional>

#include "cos/object.hpp"

namespace ts::render {

// Nothing when the object layer refuses the bytes with that password too,
// or finds them not encrypted.
std::optional<cos::SharedBytes> clear_copy_for_renderer(const unsigned char* bytes,
                                                        std::size_t size, const char* password);

}  // namespace ts::render
