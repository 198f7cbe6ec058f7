#pragma once
// Reading a file the user named: a Unicode path, the local path policy and
// a regular file of at most 128 MiB.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace ts::ui {

// The bytes, or the error text shown after "Couldn't read {name}: ".
std::expected<std::vector<std::uint8_t>, std::string> read_local_file(const std::string& path);

}  // namespace ts::ui
