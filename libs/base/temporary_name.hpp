#pragma once
// Names of the temporary files that saves write beside their target:
// "." + name part + ".tessolan-" + 16 hex digits + ".tmp", the digits the
// SipHash-1-3 of the attempt number under a per-call key, so concurrent
// saves into one folder rarely try the same name.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "base/io_error.hpp"

namespace ts::base {

struct TemporaryNameKey {
    std::uint64_t first = 0;
    std::uint64_t second = 0;
};

// The key for one save: the calling thread's pair (filled from getrandom(2)
// on first use), whose first word then steps by one.
std::expected<TemporaryNameKey, IoError> next_temporary_name_key();

// Sets the calling thread's pair, so a test knows the names a save will try.
void set_temporary_name_key_for_testing(TemporaryNameKey key);

// SipHash-1-3 of the 8 little-endian bytes of `value` (OpenSSL's SIPHASH
// MAC; an error only when the library cannot provide it).
std::expected<std::uint64_t, IoError> siphash13(TemporaryNameKey key, std::uint64_t value);
std::expected<std::uint64_t, IoError> siphash13_bytes(TemporaryNameKey key,
                                                      std::span<const std::uint8_t> bytes);

// The target's final component when it is valid UTF-8, else "save"; cut to
// whole characters within 128 bytes.
std::string temporary_name_part(const std::filesystem::path& target);

// The name of attempt `attempt` (0 to 15).
std::expected<std::string, IoError> temporary_file_name(std::string_view name_part,
                                                        TemporaryNameKey key,
                                                        std::uint64_t attempt);

}  // namespace ts::base
