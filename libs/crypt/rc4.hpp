#pragma once
// The RC4 stream cipher; encryption and decryption are the same operation.
#include <string>
#include <string_view>

namespace ts::crypt {

// RC4 of `data` under `key` (any length; PDF keys are 5 to 16 bytes). An
// empty key returns the data unchanged.
std::string rc4(std::string_view key, std::string_view data);

}  // namespace ts::crypt
