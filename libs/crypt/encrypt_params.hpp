#pragma once
// The values of a document's encryption dictionary and file identifier, as
// plain data. The object layer reads them from /Encrypt and /ID; this library
// never sees PDF objects.
#include <cstdint>
#include <string>
#include <vector>

namespace ts::crypt {

// How one crypt filter transforms data.
enum class CryptMethod : std::uint8_t {
    None = 0,   // no change; also "Identity" and unknown filters
    V2 = 1,     // RC4 with per-object keys
    AESV2 = 2,  // AES-128-CBC with per-object keys
    AESV3 = 3,  // AES-256-CBC with the file key
};

// One entry of /CF: the key under /CF and the method its /CFM names
// ("V2", "AESV2", "AESV3"; anything else is None).
struct CryptFilterEntry {
    std::string name;
    CryptMethod method = CryptMethod::None;

    friend bool operator==(const CryptFilterEntry&, const CryptFilterEntry&) = default;
};

// A default-constructed value is what an empty encryption dictionary gives.
// Byte fields hold raw bytes (names without "/", string values decoded).
struct EncryptParams {
    std::string filter;  // /Filter; empty when absent (the Standard handler is assumed)
    std::string o, u, oe, ue, perms;
    std::vector<CryptFilterEntry> crypt_filters;  // /CF in dictionary order
    std::string stream_filter = "Identity";       // /StmF
    std::string string_filter = "Identity";       // /StrF
    std::string embedded_file_filter;             // /EFF; empty: embedded files use /StmF
    std::int64_t v = 0;
    std::int64_t r = 0;
    // Key length in bits: 256 when V > 4; for V 4 the /Length of /CF/StdCF
    // (values 1..32 are bytes), 128 by default; below V 4 the top-level
    // /Length, 40 by default.
    std::int64_t length = 40;
    std::int32_t p = -1;           // /P, low 32 bits
    bool encrypt_metadata = true;  // false only for /EncryptMetadata false
    // The first element of the trailer's /ID when it is a direct, non-empty
    // string; otherwise empty.
    std::string file_id;

    friend bool operator==(const EncryptParams&, const EncryptParams&) = default;
};

// An independent copy of every field (the struct is plain data).
inline EncryptParams clone_encrypt_params(const EncryptParams& params) { return params; }

// The strength asked for when a document is protected anew.
enum class ProtectionLevel : std::uint8_t {
    Rc4_40 = 0,   // V 1, R 2
    Rc4_128 = 1,  // V 2, R 3
    Aes128 = 2,   // V 4, R 4, AESV2
    Aes256 = 3,   // V 5, R 6, AESV3
};

}  // namespace ts::crypt
