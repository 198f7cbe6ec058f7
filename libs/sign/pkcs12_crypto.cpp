/*
 * Decrypts the password-protected parts of a PKCS#12 file and supplies the key derivation, HMAC
 * and password encoding that such files need. decrypt_pkcs12_content picks a PBES2 or a legacy
 * path by OID; both read salt and iterations, charge the budget, derive a key and end in
 * cbc_decrypt. The budget is a counter the caller owns and passes by reference, so several parts
 * of one file can draw on the same allowance. Charging has to come before deriving, since the file
 * itself states the iteration count.
 */
#include "sign/pkcs12_crypto.hpp"

#include <fmt/format.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/params.h>
#include <openssl/provider.h>

#include <algorithm>
#include <limits>
#include <memory>

#include "base/utf8.hpp"

namespace ts::sign {

namespace {

constexpr std::string_view kPbes2Oid = "1.2.840.113549.1.5.13";
constexpr std::string_view kPbkdf2Oid = "1.2.840.113549.1.5.12";

// The hash's input block in bytes, the unit in which pkcs12_kdf lays out diversifier, salt and
// password.
std::size_t block_size(DigestAlgorithm digest) {
    return digest == DigestAlgorithm::Sha384 || digest == DigestAlgorithm::Sha512 ? 128 : 64;
}

std::size_t output_size(DigestAlgorithm digest) { return compute_digest(digest, {}).size(); }

// RC2 lives in OpenSSL's legacy provider; it is loaded into a context of our
// own so the process-wide default stays as it is.
OSSL_LIB_CTX* legacy_context() {
    // Built on the first RC2 request and kept for the life of the process; a static's initialiser
    // runs once even with several threads. If the legacy provider does not load, the RC2 fetch in
    // cbc_decrypt yields null and reports "cipher unavailable".
    static OSSL_LIB_CTX* context = [] {
        OSSL_LIB_CTX* ctx = OSSL_LIB_CTX_new();
        if (ctx != nullptr) {
            OSSL_PROVIDER_load(ctx, "default");
            OSSL_PROVIDER_load(ctx, "legacy");
        }
        return ctx;
    }();
    return context;
}

struct CipherInfo {
    const char* name;
    std::size_t key_length;  // 0: any (RC2)
    std::size_t block;
};

CipherInfo cipher_info(Pkcs12Cipher cipher) {
    switch (cipher) {
        case Pkcs12Cipher::Aes128Cbc:
            return {"AES-128-CBC", 16, 16};
        case Pkcs12Cipher::Aes192Cbc:
            return {"AES-192-CBC", 24, 16};
        case Pkcs12Cipher::Aes256Cbc:
            return {"AES-256-CBC", 32, 16};
        case Pkcs12Cipher::DesEde3Cbc:
            return {"DES-EDE3-CBC", 24, 8};
        case Pkcs12Cipher::Rc2Cbc:
            break;
    }
    // RC2 leaves the switch to reach this return; its length of 0 tells cbc_decrypt to accept any
    // key that is not empty.
    return {"RC2-CBC", 0, 8};
}

struct ParsedSaltIterations {
    ByteBuffer salt;
    std::uint64_t iterations;
};

// Both scheme families open their parameters with salt and iteration count, so they share this
// reader; later elements are left to the caller. The count stays 64 bits wide because
// charge_kdf_budget does the range check.
SignResult<ParsedSaltIterations> salt_and_iterations(const std::vector<DerElement>& elements) {
    if (elements.empty()) return std::unexpected(pkcs12_error("salt"));
    auto salt = read_octet_string(elements[0], "salt");
    if (!salt) return std::unexpected(salt.error());
    if (elements.size() < 2) return std::unexpected(pkcs12_error("iterations"));
    auto iterations = read_small_integer(elements[1]);
    if (!iterations) return std::unexpected(iterations.error());
    ByteView bytes = salt->bytes();
    return ParsedSaltIterations{ByteBuffer(bytes.begin(), bytes.end()), *iterations};
}

SignResult<ByteBuffer> decrypt_pbes2(const DerElement& parameters, std::string_view password,
                                     ByteView ciphertext, std::uint64_t& kdf_budget) {
    auto parts = der_children(parameters);
    if (!parts) return std::unexpected(parts.error());
    if (parts->size() != 2) return std::unexpected(pkcs12_error("PBES2 parameters"));
    auto kdf = der_children((*parts)[0]);
    if (!kdf) return std::unexpected(kdf.error());
    if (kdf->empty()) {
        return std::unexpected(SignError::unsupported("PBES2 key derivation other than PBKDF2"));
    }
    auto kdf_oid = read_oid((*kdf)[0]);
    if (!kdf_oid) return std::unexpected(kdf_oid.error());
    if (*kdf_oid != kPbkdf2Oid) {
        return std::unexpected(SignError::unsupported("PBES2 key derivation other than PBKDF2"));
    }
    if (kdf->size() < 2) return std::unexpected(pkcs12_error("PBKDF2 parameters"));
    auto pbkdf2 = der_children((*kdf)[1]);
    if (!pbkdf2) return std::unexpected(pbkdf2.error());
    auto salted = salt_and_iterations(*pbkdf2);
    if (!salted) return std::unexpected(salted.error());

    // HMAC-SHA-1 is the PBKDF2 default when no PRF is given. The scan starts after salt and
    // iterations and passes over an optional key length, which is an INTEGER and not a SEQUENCE;
    // the cipher chosen below settles the length.
    DigestAlgorithm prf = DigestAlgorithm::Sha1;
    for (std::size_t i = 2; i < pbkdf2->size(); ++i) {
        if ((*pbkdf2)[i].tag != tag::kSequence) continue;
        auto prf_parts = der_children((*pbkdf2)[i]);
        if (!prf_parts || prf_parts->empty()) break;
        auto prf_oid = read_oid((*prf_parts)[0]);
        if (!prf_oid) break;
        if (*prf_oid == "1.2.840.113549.2.7") {
            prf = DigestAlgorithm::Sha1;
        } else if (*prf_oid == "1.2.840.113549.2.9") {
            prf = DigestAlgorithm::Sha256;
        } else if (*prf_oid == "1.2.840.113549.2.10") {
            prf = DigestAlgorithm::Sha384;
        } else if (*prf_oid == "1.2.840.113549.2.11") {
            prf = DigestAlgorithm::Sha512;
        } else {
            return std::unexpected(SignError::unsupported(fmt::format("PBKDF2 PRF {}", *prf_oid)));
        }
        break;
    }

    auto scheme = der_children((*parts)[1]);
    if (!scheme) return std::unexpected(scheme.error());
    if (scheme->empty()) return std::unexpected(SignError::unsupported("PBES2 cipher ?"));
    auto cipher_oid = read_oid((*scheme)[0]);
    if (!cipher_oid) return std::unexpected(cipher_oid.error());
    Pkcs12Cipher cipher;
    if (*cipher_oid == "2.16.840.1.101.3.4.1.2") {
        cipher = Pkcs12Cipher::Aes128Cbc;
    } else if (*cipher_oid == "2.16.840.1.101.3.4.1.22") {
        cipher = Pkcs12Cipher::Aes192Cbc;
    } else if (*cipher_oid == "2.16.840.1.101.3.4.1.42") {
        cipher = Pkcs12Cipher::Aes256Cbc;
    } else if (*cipher_oid == "1.2.840.113549.3.7") {
        cipher = Pkcs12Cipher::DesEde3Cbc;
    } else {
        return std::unexpected(SignError::unsupported(fmt::format("PBES2 cipher {}", *cipher_oid)));
    }
    if (scheme->size() < 2) return std::unexpected(pkcs12_error("IV"));
    auto iv = read_octet_string((*scheme)[1], "IV");
    if (!iv) return std::unexpected(iv.error());

    const std::size_t key_length = cipher_info(cipher).key_length;
    // Charged before PBKDF2 runs, so an excessive count is refused without doing the work. A
    // 32-byte key with SHA-1 needs two 20-byte blocks and so costs twice the iterations.
    auto iterations = charge_kdf_budget(kdf_budget, prf, salted->iterations, key_length);
    if (!iterations) return std::unexpected(iterations.error());
    ByteBuffer key(key_length);
    // The password goes in as the bytes given, not in the UTF-16 form of the legacy schemes. A
    // count of 0 is raised to 1, matching the one round charged for it.
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salted->salt.data(),
                          static_cast<int>(salted->salt.size()),
                          static_cast<int>(std::max<std::uint32_t>(*iterations, 1)),
                          EVP_get_digestbyname(openssl_digest_name(prf)),
                          static_cast<int>(key_length), key.data()) != 1) {
        return std::unexpected(SignError::crypto("PBKDF2 failed"));
    }
    auto plain = cbc_decrypt(cipher, 0, key, iv->bytes(), ciphertext);
    OPENSSL_cleanse(key.data(), key.size());
    return plain;
}

// key_length is what the KDF must yield, not always what the cipher takes: the second triple DES
// row derives 16 bytes for a 24-byte key.
struct LegacyScheme {
    std::string_view oid;
    Pkcs12Cipher cipher;
    std::size_t key_length;
    unsigned rc2_bits;
};

constexpr LegacyScheme kLegacySchemes[] = {
    {"1.2.840.113549.1.12.1.3", Pkcs12Cipher::DesEde3Cbc, 24, 0},
    {"1.2.840.113549.1.12.1.4", Pkcs12Cipher::DesEde3Cbc, 16, 0},
    {"1.2.840.113549.1.12.1.5", Pkcs12Cipher::Rc2Cbc, 16, 128},
    {"1.2.840.113549.1.12.1.6", Pkcs12Cipher::Rc2Cbc, 5, 40},
};

// Key and IV both come from the same password and salt, kept apart by the KDF's id byte, so the
// parameters hold no IV.
SignResult<ByteBuffer> decrypt_legacy(const LegacyScheme& scheme, const DerElement& parameters,
                                      std::string_view password, ByteView ciphertext,
                                      std::uint64_t& kdf_budget) {
    auto elements = der_children(parameters);
    if (!elements) return std::unexpected(elements.error());
    auto salted = salt_and_iterations(*elements);
    if (!salted) return std::unexpected(salted.error());
    auto iterations =
        charge_kdf_budget(kdf_budget, DigestAlgorithm::Sha1, salted->iterations, scheme.key_length);
    if (!iterations) return std::unexpected(iterations.error());
    // The IV is a second derivation and is charged too. With 2048 iterations, a 24-byte key costs
    // two SHA-1 blocks or 4096 rounds and the 8-byte IV another 2048, 6144 in total.
    auto iv_iterations = charge_kdf_budget(kdf_budget, DigestAlgorithm::Sha1, *iterations, 8);
    if (!iv_iterations) return std::unexpected(iv_iterations.error());
    ByteBuffer bmp = bmp_password(password);
    ByteBuffer key =
        pkcs12_kdf(DigestAlgorithm::Sha1, bmp, salted->salt, 1, *iterations, scheme.key_length);
    if (scheme.key_length == 16 && scheme.cipher == Pkcs12Cipher::DesEde3Cbc) {
        key.insert(key.end(), key.begin(), key.begin() + 8);
    }
    const ByteBuffer iv = pkcs12_kdf(DigestAlgorithm::Sha1, bmp, salted->salt, 2, *iterations, 8);
    OPENSSL_cleanse(bmp.data(), bmp.size());
    auto plain = cbc_decrypt(scheme.cipher, scheme.rc2_bits, key, iv, ciphertext);
    OPENSSL_cleanse(key.data(), key.size());
    return plain;
}

}  // namespace

// Parameters are demanded before the scheme is looked up, so a bare OID fails as malformed even
// when the OID is unknown.
SignResult<ByteBuffer> decrypt_pkcs12_content(const DerElement& algorithm,
                                              std::string_view password, ByteView ciphertext,
                                              std::uint64_t& kdf_budget) {
    auto elements = der_children(algorithm);
    if (!elements) return std::unexpected(elements.error());
    if (elements->empty()) return std::unexpected(pkcs12_error("algorithm"));
    auto oid = read_oid((*elements)[0]);
    if (!oid) return std::unexpected(oid.error());
    if (elements->size() < 2) return std::unexpected(pkcs12_error("algorithm parameters"));
    const DerElement& parameters = (*elements)[1];
    if (*oid == kPbes2Oid) return decrypt_pbes2(parameters, password, ciphertext, kdf_budget);
    for (const LegacyScheme& scheme : kLegacySchemes) {
        if (*oid == scheme.oid) {
            return decrypt_legacy(scheme, parameters, password, ciphertext, kdf_budget);
        }
    }
    return std::unexpected(SignError::unsupported(fmt::format("PKCS #12 encryption {}", *oid)));
}

// Checks and pays in one step: the budget changes only when the request is accepted.
SignResult<std::uint32_t> charge_kdf_budget(std::uint64_t& kdf_budget, DigestAlgorithm digest,
                                            std::uint64_t iterations, std::size_t length) {
    const std::uint64_t u = output_size(digest);
    // Output is made in whole digests, so the length is rounded up: 24 bytes of SHA-1 give (24 +
    // 19) / 20 = 2 blocks. A length of 0 still counts as one.
    const std::uint64_t blocks = std::max<std::uint64_t>((length + u - 1) / u, 1);
    const std::uint64_t rounds = std::max<std::uint64_t>(iterations, 1);
    // Dividing first keeps the product from wrapping: 2^63 rounds times 2 blocks would come out as
    // 0 and cost nothing, so such a cost is pinned to the maximum.
    const std::uint64_t cost = rounds > std::numeric_limits<std::uint64_t>::max() / blocks
                                   ? std::numeric_limits<std::uint64_t>::max()
                                   : rounds * blocks;
    // The first test makes the cast to 32 bits below lossless. A cost equal to the remaining
    // budget is still accepted.
    if (iterations >= (std::uint64_t{1} << 32) || cost > kdf_budget) {
        return std::unexpected(SignError::unsupported(fmt::format(
            "PKCS #12 files that need more than {} rounds of key derivation ({} asked for)",
            kKdfBudget, iterations)));
    }
    kdf_budget -= cost;
    return static_cast<std::uint32_t>(iterations);
}

// Produces one digest per turn until length is reached, and between turns alters the salt and
// password input so that the next digest differs. The callers pass the password in bmp_password's
// form, terminator included.
ByteBuffer pkcs12_kdf(DigestAlgorithm digest, ByteView password, ByteView salt, std::uint8_t id,
                      std::uint32_t iterations, std::size_t length) {
    const std::size_t v = block_size(digest);
    auto stretch = [v](ByteView bytes) {
        ByteBuffer out;
        if (bytes.empty()) return out;
        // Repeats the bytes up to the next multiple of v: a 70-byte salt with v = 64 becomes 128
        // bytes. Empty input has to return earlier, as the modulo below would divide by zero.
        const std::size_t size = (bytes.size() + v - 1) / v * v;
        out.reserve(size);
        for (std::size_t i = 0; i < size; ++i) out.push_back(bytes[i % bytes.size()]);
        return out;
    };
    ByteBuffer input = stretch(salt);
    ByteBuffer stretched_password = stretch(password);
    input.insert(input.end(), stretched_password.begin(), stretched_password.end());
    OPENSSL_cleanse(stretched_password.data(), stretched_password.size());
    const ByteBuffer diversifier(v, id);

    ByteBuffer out;
    while (out.size() < length) {
        ByteBuffer a = compute_digest(digest, {diversifier, input});
        // The digest above was the first round, so counting starts at 1, and 0 and 1 iterations
        // give the same result.
        for (std::uint32_t i = 1; i < iterations; ++i) a = compute_digest(digest, {a});
        out.insert(out.end(), a.begin(), a.end());
        if (out.size() >= length) break;
        ByteBuffer b(v);
        for (std::size_t i = 0; i < v; ++i) b[i] = a[i % a.size()];
        // Adds b + 1 to each v-byte block, read as a big-endian number, modulo 2^(8v). The
        // starting carry is the + 1; the carry out of the first byte is dropped and does not reach
        // the neighbouring block. With a last byte of 0xFF and 0x01 in b the sum is 0x101: 0x01 is
        // stored and 1 carried on.
        for (std::size_t start = 0; start < input.size(); start += v) {
            unsigned carry = 1;
            for (std::size_t i = v; i-- > 0;) {
                const unsigned sum = input[start + i] + b[i] + carry;
                input[start + i] = static_cast<std::uint8_t>(sum);
                carry = sum >> 8;
            }
        }
    }
    OPENSSL_cleanse(input.data(), input.size());
    out.resize(length);
    return out;
}

ByteBuffer bmp_password(std::string_view password) {
    ByteBuffer out;
    auto unit = [&out](std::uint32_t u) {
        out.push_back(static_cast<std::uint8_t>(u >> 8));
        out.push_back(static_cast<std::uint8_t>(u));
    };
    for (char32_t c : base::code_points(password)) {
        std::uint32_t cp = c;
        if (cp > 0xFFFF) {
            // Code points above U+FFFF need a surrogate pair: U+1F600 less 0x10000 is 0xF600,
            // whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
            cp -= 0x10000;
            unit(0xD800 | (cp >> 10));
            unit(0xDC00 | (cp & 0x3FF));
        } else {
            unit(cp);
        }
    }
    // The KDF hashes the terminator as part of the password, so leaving it out would change the
    // derived keys.
    out.push_back(0);
    out.push_back(0);
    return out;
}

ByteBuffer compute_hmac(DigestAlgorithm digest, ByteView key, ByteView data) {
    ByteBuffer out(EVP_MAX_MD_SIZE);
    unsigned length = 0;
    HMAC(EVP_get_digestbyname(openssl_digest_name(digest)), key.data(),
         static_cast<int>(key.size()), data.data(), data.size(), out.data(), &length);
    out.resize(length);
    return out;
}

// Turns off OpenSSL's padding check and examines the padding by hand. Success does not prove the
// password right: a wrong key gives a matching pad now and then, about once in 256 tries through a
// last byte of 1.
SignResult<ByteBuffer> cbc_decrypt(Pkcs12Cipher cipher, unsigned rc2_effective_bits, ByteView key,
                                   ByteView iv, ByteView ciphertext) {
    const auto wrong = [] { return std::unexpected(SignError::wrong_password()); };
    const CipherInfo info = cipher_info(cipher);
    // OpenSSL gets key and IV as bare pointers, so short ones have to be stopped here before it
    // reads past their ends.
    if ((info.key_length != 0 && key.size() != info.key_length) ||
        (info.key_length == 0 && key.empty()) || iv.size() != info.block || ciphertext.empty() ||
        ciphertext.size() % info.block != 0) {
        return wrong();
    }
    std::unique_ptr<EVP_CIPHER, decltype(&EVP_CIPHER_free)> evp(
        EVP_CIPHER_fetch(cipher == Pkcs12Cipher::Rc2Cbc ? legacy_context() : nullptr, info.name,
                         nullptr),
        EVP_CIPHER_free);
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(),
                                                                        EVP_CIPHER_CTX_free);
    if (!evp || !ctx) return std::unexpected(SignError::crypto("cipher unavailable"));
    // The cipher is set first without a key, because the key length and RC2's effective bits must
    // be in place before the second init computes the key schedule.
    if (EVP_DecryptInit_ex2(ctx.get(), evp.get(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_set_key_length(ctx.get(), static_cast<int>(key.size())) != 1) {
        return wrong();
    }
    if (cipher == Pkcs12Cipher::Rc2Cbc) {
        std::size_t bits = rc2_effective_bits;
        const OSSL_PARAM params[] = {
            OSSL_PARAM_construct_size_t(OSSL_CIPHER_PARAM_RC2_KEYBITS, &bits), OSSL_PARAM_END};
        if (EVP_CIPHER_CTX_set_params(ctx.get(), params) != 1) return wrong();
    }
    if (EVP_DecryptInit_ex2(ctx.get(), nullptr, key.data(), iv.data(), nullptr) != 1 ||
        EVP_CIPHER_CTX_set_padding(ctx.get(), 0) != 1) {
        return wrong();
    }
    ByteBuffer plain(ciphertext.size() + info.block);
    int written = 0;
    int final_written = 0;
    if (EVP_DecryptUpdate(ctx.get(), plain.data(), &written, ciphertext.data(),
                          static_cast<int>(ciphertext.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), plain.data() + written, &final_written) != 1) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return wrong();
    }
    plain.resize(static_cast<std::size_t>(written + final_written));
    // The last byte states the pad length, and that many bytes at the end must all equal it. With
    // 16-byte blocks, 13 data bytes end in 03 03 03; 0 or 17 is refused, and a whole block of 16s
    // leaves an empty plaintext.
    const std::size_t pad = plain.empty() ? 0 : plain.back();
    bool padded = pad >= 1 && pad <= info.block && pad <= plain.size();
    for (std::size_t i = 0; padded && i < pad; ++i) padded = plain[plain.size() - 1 - i] == pad;
    if (!padded) {
        OPENSSL_cleanse(plain.data(), plain.size());
        return wrong();
    }
    plain.resize(plain.size() - pad);
    return plain;
}

}  // namespace ts::sign
