#pragma once
// The whole of an opened file in memory, each byte written there once.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace ts::engine {

// Reads `fd` from its start until end of file or until `limit` bytes
// arrived, or gives the system's error text. `expected` is the size the file
// had when it was looked at: it sizes the buffer, and the file may have
// grown or shrunk since.
std::expected<std::vector<std::uint8_t>, std::string> read_file_bytes(int fd,
                                                                      std::uint64_t expected,
                                                                      std::uint64_t limit);

}  // namespace ts::engine
