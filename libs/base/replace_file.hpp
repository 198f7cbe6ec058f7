#pragma once
// Writing a whole file so that readers see the old bytes or the new ones,
// never a half-written file: a temporary file beside it, flushed to disk,
// then renamed over it.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace ts::base {

// Writes everything or reports false; interrupted writes are retried.
bool write_all(int fd, std::string_view bytes);

// `mode` applies when the temporary file is created (before the umask).
std::expected<void, std::string> replace_file(const std::filesystem::path& file, std::string_view bytes,
                                              mode_t mode);

}  // namespace ts::base
