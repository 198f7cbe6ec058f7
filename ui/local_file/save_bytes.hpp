#pragma once
// The one way the interface writes a whole file: the local path policy,
// then a temporary file beside the target, flushed and renamed over it.
#include <sys/types.h>

#include <cstdint>
#include <expected>
#include <span>
#include <string>

#include "base/io_error.hpp"

namespace ts::ui {

// Blocks until the bytes are on disk; callable from any thread. A refused
// or failed save leaves the target as it was and no temporary file behind.
// A new file gets `new_file_mode` less the umask.
std::expected<void, base::IoError> save_bytes_atomically(const std::string& path,
                                                         std::span<const std::uint8_t> bytes,
                                                         mode_t new_file_mode = 0666);

// The same for a file that must be new: an entry already at the path (also
// one made while this ran) is never replaced but reported as AlreadyExists.
std::expected<void, base::IoError> save_new_file_atomically(const std::string& path,
                                                            std::span<const std::uint8_t> bytes,
                                                            mode_t new_file_mode = 0666);

}  // namespace ts::ui
