#pragma once
// Encryption and decryption of the data of one indirect object (a string's
// bytes or a stream's raw body). The walk over an object's parts lives in the
// object layer; it calls these for each piece.
#include <cstdint>
#include <string>
#include <string_view>

#include "crypt/encrypt_params.hpp"
#include "crypt/security_handler.hpp"

namespace ts::crypt {

// The kind of data whose crypt filter is asked for.
struct CryptTarget {
    enum class Kind {
        Streams,        // /StmF
        EmbeddedFiles,  // /EFF, or /StmF when /EFF is absent
        Named,          // a stream's own Crypt filter: `name` is its /Name
        Strings,        // /StrF
    };
    Kind kind = Kind::Streams;
    std::string name;  // only for Named

    static CryptTarget streams() { return {Kind::Streams, {}}; }
    static CryptTarget embedded_files() { return {Kind::EmbeddedFiles, {}}; }
    static CryptTarget named(std::string name) { return {Kind::Named, std::move(name)}; }
    static CryptTarget strings() { return {Kind::Strings, {}}; }
};

// The method that applies to `target`: always V2 below V 4; otherwise the
// method of the crypt filter named for it, None for "Identity", an empty
// name or a name not under /CF.
CryptMethod crypt_method_for(const SecurityHandler& handler, const CryptTarget& target);

// The key for one object: the file key itself for AESV3, otherwise MD5 over
// the file key, the low 3 bytes of the object number, the generation (and
// "sAlT" for AESV2), cut to min(file key length + 5, 16) bytes.
std::string object_key(std::string_view file_key, CryptMethod method, std::uint32_t number,
                       std::uint16_t generation);

// Encrypts or decrypts one piece of data; never fails. AES data is the IV
// followed by the ciphertext. Decrypting keeps bad padding and ignores a
// trailing partial block; data shorter than the IV decrypts to nothing.
// Encrypting derives the IV from the key, the object's number and
// generation and the plaintext, so equal input gives equal output.
std::string crypt_object_data(std::string_view file_key, CryptMethod method, std::uint32_t number,
                              std::uint16_t generation, std::string_view data, bool encrypt);

}  // namespace ts::crypt
