#pragma once
// The one way the interface writes a whole file: the local path policy,
// then a temporary file beside the target, flushed and renamed over it.
#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "base/io_error.hpp"

namespace ts::ui {

// Blocks until the bytes are on disk; callable from any thread. A refused
// or failed save leaves the target as it was and no temporary file behind.
std::expected<void, base::IoError> save_bytes_atomically(const std::string& path,
                                                         std::span<const std::uint8_t> bytes);

}  // namespace ts::ui
