#pragma once
// Opening and reading a file the user named or the program wrote: a Unicode
// path, the local path policy and a regular file of at most 128 MiB. Both
// take the path by value, so a caller may hand its buffer over.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "base/io_error.hpp"
#include "base/owned_fd.hpp"

namespace ts::ui {

inline constexpr std::string_view kNotRegularLocalFile =
    "Choose a regular local file up to 128 MiB";

// The file open for reading at its start, for callers that read it with a
// smaller limit of their own. Tested before opening (following links, so a
// link is judged by its target) and again on the open file; opened without
// blocking, so a FIFO swapped in meanwhile cannot hang the caller.
std::expected<base::OwnedFd, base::IoError> open_local_file(std::string path);

// At most `limit` bytes from the open file's current position.
std::expected<std::vector<std::uint8_t>, std::string> read_file_prefix(int fd, std::size_t limit);

// The bytes, or the error text shown after "Couldn't read {name}: ".
std::expected<std::vector<std::uint8_t>, std::string> read_local_file(std::string path);

}  // namespace ts::ui
