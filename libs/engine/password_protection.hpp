#pragma once
// The choices of "Protect with password", as the edit carries them.
#include <cstdint>
#include <optional>
#include <string>

namespace ts::engine {

struct PasswordProtection {
    std::optional<std::string> open_password;
    std::optional<std::string> permissions_password;  // absent: no restrictions
    bool allow_copy = false;
    bool allow_screen_readers = false;
    bool encrypt_metadata = true;    // handed on to the encryption unchanged
    std::uint8_t printing = 0;       // 0 none, 1 low resolution, 2 high resolution
    std::uint8_t compatibility = 3;  // 0 RC4 40, 1 RC4 128, 2 AES 128, 3 AES 256
    std::uint8_t changes = 0;        // 0 none ... 4 any change except extracting pages
};

}  // namespace ts::engine
