#pragma once
// AES in CBC mode with the padding rules PDF encryption uses.
//
// Key rule for every call: a key of 32 bytes or more selects AES-256 with its
// first 32 bytes; a shorter key selects AES-128 with its first 16 bytes,
// filled up with zero bytes when shorter than 16.
#include <string>
#include <string_view>

namespace ts::crypt {

// The all-zero initialisation vector the AES-256 key wraps use.
inline constexpr std::string_view kZeroIv("\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0\0", 16);

// The ciphertext alone (no IV in front). With `pad`, PKCS#7 padding (a whole
// block when the length is already a multiple of 16); without it, zero bytes
// up to the next multiple of 16. `iv` is used up to its first 16 bytes and
// filled with zeros when shorter.
std::string aes_cbc_encrypt_data(std::string_view key, std::string_view iv, std::string_view data,
                                 bool pad);

// The same ciphertext appended to `out`, which saves copies of large stream
// bodies. `key` and `iv` may point into `out`.
void aes_cbc_encrypt_append(std::string& out, std::string_view key, std::string_view iv,
                            std::string_view data, bool pad);

// Decrypts the whole 16-byte blocks of `data`; a trailing partial block is
// ignored. With `unpad`, valid PKCS#7 padding is removed; padding that does
// not check out stays in the output and is not an error.
std::string aes_cbc_decrypt_data(std::string_view key, std::string_view iv, std::string_view data,
                                 bool unpad);

}  // namespace ts::crypt
