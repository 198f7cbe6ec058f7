#pragma once
// Ids and failure texts of identities held in a certificate store.
#include <cstdint>
#include <string>

#include "sign/certificate.hpp"

namespace ts::sign {

// What a certificate store, its key provider or the key checks reported.
struct StoreFailure {
    enum class Kind { WindowsCode, InvalidHashLength, UnsupportedKeyGroup };
    Kind kind = Kind::WindowsCode;
    std::uint32_t code = 0;  // for `WindowsCode`
};

enum class KeyGroup { Rsa, Ecdsa, Ecdh };

std::string store_error_text(const StoreFailure& failure);
// "an RSA", "an ECDSA", "a Ecdh".
std::string key_group_phrase(KeyGroup group);
// "windows:" and the SHA-256 of the certificate's DER in lowercase hex.
std::string store_identity_id(const Certificate& certificate);

}  // namespace ts::sign
