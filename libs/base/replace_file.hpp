#pragma once
// Writing a whole file so that readers see the old bytes or the new ones,
// never a half-written file: a temporary file beside it, flushed to disk,
// then renamed over it.
#include <sys/types.h>

#include <expected>
#include <filesystem>
#include <string_view>

#include "base/io_error.hpp"

namespace ts::base {

inline constexpr std::string_view kReadOnlyTargetText =
    "the file is read-only; save a copy with Save As";
inline constexpr std::string_view kNamesTakenText = "every temporary file name tried is taken";
inline constexpr std::string_view kWriteZeroText = "failed to write whole buffer";
inline constexpr std::string_view kNotRegularTargetText = "the target is not a regular file";

// Writes everything or reports false; interrupted writes are retried.
bool write_all(int fd, std::string_view bytes);

// Replaces `target` with `bytes`. An existing regular target without any
// write bit is refused (also for root, whom the rename would let through).
// The replacement keeps the old file's permission bits; a new file gets
// `new_file_mode` less the umask. A final symbolic link stays and its target
// is replaced. A device, FIFO or socket is never replaced. On failure the target is as it was and
// no temporary file is left (unless removing it failed too).
std::expected<void, IoError> replace_file(const std::filesystem::path& target,
                                          std::string_view bytes, mode_t new_file_mode = 0666);

// Writes `bytes` as the new file `target` the same way, but never replaces
// an entry already there (also one made meanwhile): that is AlreadyExists.
std::expected<void, IoError> create_new_file(const std::filesystem::path& target,
                                             std::string_view bytes, mode_t new_file_mode = 0666);

}  // namespace ts::base
