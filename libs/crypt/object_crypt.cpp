/*
 * Encrypts or decrypts the data of a single PDF object. crypt_method_for picks the method from the
 * handler's parameters and the kind of target; crypt_object_data then derives the key with
 * object_key and runs RC4 or AES. AES output carries its 16-byte IV in front, and decryption
 * expects it there.
 */
#include "crypt/object_crypt.hpp"

#include <algorithm>

#include "crypt/aes_cbc.hpp"
#include "crypt/digest.hpp"
#include "crypt/rc4.hpp"

namespace ts::crypt {
namespace {

constexpr std::size_t kIvSize = 16;

// The lowest `bytes` bytes of `value`, least significant first: 0x010203 in 3 bytes gives 03 02
// 01. Higher bytes are cut off.
std::string little_endian(std::uint64_t value, std::size_t bytes) {
    std::string out(bytes, '\0');
    for (std::size_t i = 0; i < bytes; ++i) out[i] = static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

const std::string& filter_name(const EncryptParams& params, const CryptTarget& target) {
    switch (target.kind) {
        case CryptTarget::Kind::Streams:
            return params.stream_filter;
        case CryptTarget::Kind::EmbeddedFiles:
            return params.embedded_file_filter.empty() ? params.stream_filter
                                                       : params.embedded_file_filter;
        case CryptTarget::Kind::Named:
            return target.name;
        case CryptTarget::Kind::Strings:
            break;
    }
    return params.string_filter;
}

}  // namespace

CryptMethod crypt_method_for(const SecurityHandler& handler, const CryptTarget& target) {
    const EncryptParams& params = handler.params;
    // Below V 4 the crypt filters are not consulted at all.
    if (params.v < 4) return CryptMethod::V2;
    const std::string& name = filter_name(params, target);
    // Tested before the lookup, so a /CF entry that is itself called "Identity" has no effect.
    if (name.empty() || name == "Identity") return CryptMethod::None;
    // With duplicate names, the first entry in dictionary order wins.
    const auto entry = std::find_if(params.crypt_filters.begin(), params.crypt_filters.end(),
                                    [&](const CryptFilterEntry& e) { return e.name == name; });
    return entry == params.crypt_filters.end() ? CryptMethod::None : entry->method;
}

std::string object_key(std::string_view file_key, CryptMethod method, std::uint32_t number,
                       std::uint16_t generation) {
    if (method == CryptMethod::AESV3) return std::string(file_key);
    const std::string hash = md5({file_key, little_endian(number, 3), little_endian(generation, 2),
                                  method == CryptMethod::AESV2 ? "sAlT" : ""});
    // A 5-byte file key gives a 10-byte object key; from 11 bytes up, all 16 bytes of the MD5 hash
    // are used.
    return hash.substr(0, std::min<std::size_t>(file_key.size() + 5, 16));
}

std::string crypt_object_data(std::string_view file_key, CryptMethod method, std::uint32_t number,
                              std::uint16_t generation, std::string_view data, bool encrypt) {
    if (method == CryptMethod::None) return std::string(data);
    const std::string key = object_key(file_key, method, number, generation);
    // RC4 is the same operation both ways, so `encrypt` does not matter here.
    if (method == CryptMethod::V2) return rc4(key, data);
    if (!encrypt) {
        // Too short to hold an IV: the result is empty, not an error.
        if (data.size() < kIvSize) return {};
        return aes_cbc_decrypt_data(key, data.substr(0, kIvSize), data.substr(kIvSize), true);
    }
    // The IV is a hash of key, object number, generation and data, so equal input always gives
    // equal output.
    std::string out = sha256({key, little_endian(number, 4), little_endian(generation, 2), data})
                          .substr(0, kIvSize);
    // `out` is both the IV and the destination: the ciphertext lands right behind the 16 IV bytes.
    aes_cbc_encrypt_append(out, key, out, data, true);
    return out;
}

}  // namespace ts::crypt
