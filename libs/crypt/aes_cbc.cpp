/*
 * Encrypts and decrypts byte strings with AES-CBC through OpenSSL's EVP interface. Both directions
 * copy key and IV into fixed arrays with select and hand whole blocks to run_cbc. The library's
 * own padding is switched off there, so padding is added before encryption and removed after
 * decryption in this code. Ciphers are fetched once and shared, while each thread reuses one
 * context.
 */
#include "crypt/aes_cbc.hpp"

#include <openssl/evp.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <memory>

#include "crypt/openssl_failure.hpp"

namespace ts::crypt {
namespace {

constexpr std::size_t kBlock = 16;
// EVP takes int lengths; feed large data in block-aligned slices.
constexpr std::size_t kSlice = std::size_t{1} << 28;

// Null when the library does not offer it; handlers check that before use.
const EVP_CIPHER* fetched(const char* name) { return EVP_CIPHER_fetch(nullptr, name, nullptr); }

struct ContextDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// The arrays start as zeros, which supplies the zero fill for a short key or IV. Being copies,
// they stay valid when the caller's buffers move. `cipher` may be null, which run_cbc turns into a
// failure.
struct KeyAndIv {
    const EVP_CIPHER* cipher;
    std::array<unsigned char, 32> key{};
    std::array<unsigned char, kBlock> iv{};
};

KeyAndIv select(std::string_view key, std::string_view iv) {
    // Initialised on the first call and kept from then on; a failed fetch is remembered as null
    // too.
    static const EVP_CIPHER* const aes128 = fetched("AES-128-CBC");
    static const EVP_CIPHER* const aes256 = fetched("AES-256-CBC");
    // A 20-byte key selects AES-128: 20 bytes are copied, but the cipher reads only 16. A 10-byte
    // key leaves bytes 10 to 15 zero.
    KeyAndIv out{key.size() >= 32 ? aes256 : aes128};
    std::copy_n(key.begin(), std::min<std::size_t>(key.size(), 32), out.key.begin());
    std::copy_n(iv.begin(), std::min(iv.size(), kBlock), out.iv.begin());
    return out;
}

// Runs CBC over `n` bytes (a multiple of the block size) from `src` to
// `dst`, which may be the same buffer.
void run_cbc(const KeyAndIv& params, const char* src, char* dst, std::size_t n, bool encrypt) {
    thread_local std::unique_ptr<EVP_CIPHER_CTX, ContextDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) openssl_failure("EVP_CIPHER_CTX_new");
    if (!params.cipher) openssl_failure("cipher fetch");
    // Sets cipher, key, IV and direction anew on each call, so no chaining state carries over from
    // the thread's previous run.
    require_openssl(EVP_CipherInit_ex2(ctx.get(), params.cipher, params.key.data(),
                                       params.iv.data(), encrypt ? 1 : 0, nullptr),
                    "EVP_CipherInit_ex2");
    // With padding on, decryption would hold back the last block until a final call. With it off,
    // each update writes out all the whole blocks it is given, so the loop needs no final call.
    require_openssl(EVP_CIPHER_CTX_set_padding(ctx.get(), 0), "EVP_CIPHER_CTX_set_padding");
    // The CBC chain continues in the context from slice to slice. A run of 600 MiB goes through as
    // 256, 256 and 88 MiB; zero bytes make no update call.
    for (std::size_t done = 0; done < n;) {
        const std::size_t slice = std::min(kSlice, n - done);
        int written = 0;
        require_openssl(
            EVP_CipherUpdate(ctx.get(), reinterpret_cast<unsigned char*>(dst + done), &written,
                             reinterpret_cast<const unsigned char*>(src + done),
                             static_cast<int>(slice)),
            "EVP_CipherUpdate");
        done += static_cast<std::size_t>(written);
    }
}

}  // namespace

void aes_cbc_encrypt_append(std::string& out, std::string_view key, std::string_view iv,
                            std::string_view data, bool pad) {
    const KeyAndIv params = select(key, iv);  // before `out` grows: the views may point into it
    const std::size_t rem = data.size() % kBlock;
    // With padding, 15 bytes get 1 and 16 bytes get 16; without it, they get 1 and 0.
    const std::size_t fill = pad ? kBlock - rem : (rem == 0 ? 0 : kBlock - rem);
    const std::size_t start = out.size();
    // This may move the buffer, so `data`, unlike key and IV, must not point into `out`.
    out.reserve(start + data.size() + fill);
    out.append(data);
    out.append(fill, pad ? static_cast<char>(fill) : '\0');
    run_cbc(params, out.data() + start, out.data() + start, out.size() - start, true);
}

std::string aes_cbc_encrypt_data(std::string_view key, std::string_view iv, std::string_view data,
                                 bool pad) {
    std::string out;
    aes_cbc_encrypt_append(out, key, iv, data, pad);
    return out;
}

std::string aes_cbc_decrypt_data(std::string_view key, std::string_view iv, std::string_view data,
                                 bool unpad) {
    const std::size_t whole = data.size() - data.size() % kBlock;
    std::string out(whole, '\0');
    run_cbc(select(key, iv), data.data(), out.data(), whole, false);
    if (unpad && !out.empty()) {
        // The last byte gives the padding length: a block ending in 03 03 03 loses three bytes.
        // The range tests come first so that out.end() - d stays inside the string.
        const auto d = static_cast<std::uint8_t>(out.back());
        if (d >= 1 && d <= kBlock && d <= out.size() &&
            std::all_of(out.end() - d, out.end(),
                        [d](char c) { return static_cast<std::uint8_t>(c) == d; })) {
            out.erase(out.size() - d);  // erase, not resize: GCC 12 warns falsely on a shrinking resize
        }
    }
    return out;
}

}  // namespace ts::crypt
