/*
 * Makes a complete DigitalId for a test: each helper obtains a key, and identity_with_key issues a
 * certificate for it. A failed step aborts the test program, so callers get a usable identity
 * without checking.
 */
#pragma once
// Test helpers: new self-signed digital IDs for signing tests, an RSA one, a
// P-256 one and a P-384 one read from a key openssl made.
#include <cstdlib>
#include <string>

#include "sign/private_key.hpp"
#include "sign/self_signed.hpp"
#include "sign/test_openssl.hpp"

namespace ts::sign::testing {

// The validity, serial and other name parts are fixed; only the key and common name vary.
inline DigitalId identity_with_key(SigningKey key, const std::string& common_name) {
    SignResult<Certificate> certificate = build_self_signed_certificate(
        build_subject_name(common_name, "", "Tessolan Tests", "", "NL"), key,
        UtcDateTime{2024, 1, 1, 0, 0, 0}, 30, ByteBuffer{0x11, 0x22});
    if (!certificate) std::abort();
    // The key is moved only now, as building the certificate still needed it.
    return DigitalId{std::move(key), std::move(*certificate), {}, std::nullopt};
}

inline DigitalId rsa_identity(const std::string& common_name = "Ann Signer") {
    SignResult<SigningKey> key = generate_rsa_key(2048);
    if (!key) std::abort();
    return identity_with_key(std::move(*key), common_name);
}

inline DigitalId p256_identity(const std::string& common_name = "Pat Signer") {
    SignResult<SigningKey> key = generate_ec_key();
    if (!key) std::abort();
    return identity_with_key(std::move(*key), common_name);
}

inline DigitalId p384_identity(const std::string& common_name = "Lou Signer") {
    // Removed with the key file on return; by then the key has been parsed into memory.
    ScratchDir dir;
    const std::string path = dir.file("p384.der");
    const CommandResult made = run_command(
        "openssl genpkey -algorithm EC -pkeyopt ec_paramgen_curve:P-384 2>/dev/null | "
        "openssl pkcs8 -topk8 -nocrypt -outform DER -out " +
        path + " 2>/dev/null");
    // A shell pipeline reports its last command's status, here that of pkcs8.
    if (made.status != 0) std::abort();
    SignResult<SigningKey> key = parse_private_key(read_file_bytes(path));
    if (!key) std::abort();
    return identity_with_key(std::move(*key), common_name);
}

}  // namespace ts::sign::testing
