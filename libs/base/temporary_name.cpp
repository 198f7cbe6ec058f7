/*
 * Builds names for temporary files from a readable part of the target's name and a keyed hash of
 * the attempt number. Each thread holds its own key pair, seeded from the kernel on first use and
 * stepped on each call, so no lock is needed. One key serves a whole series of attempts, and the
 * attempt number alone changes the digits. Hashing shares one fetched algorithm but makes a new
 * context per call, and failures come back as IoError values.
 */
#include "base/temporary_name.hpp"

#include <fmt/format.h>
#include <openssl/evp.h>
#include <sys/random.h>

#include <array>
#include <cerrno>
#include <memory>

#include "base/siphash13.hpp"
#include "base/utf8.hpp"

namespace ts::base {

namespace {

// A name built on a part of this size has 31 bytes more, 159 in all, under the 255 that common
// Linux file systems allow.
constexpr std::size_t kMaxNamePart = 128;

struct ThreadKey {
    bool filled = false;
    TemporaryNameKey key;
};

thread_local ThreadKey thread_key;

struct MacDeleter {
    void operator()(EVP_MAC* mac) const { EVP_MAC_free(mac); }
    void operator()(EVP_MAC_CTX* context) const { EVP_MAC_CTX_free(context); }
};

// Fetched once: a fetched algorithm may be shared by threads.
EVP_MAC* siphash_mac() {
    // A failed fetch is kept as null too, so later calls report the error without trying again.
    static const std::unique_ptr<EVP_MAC, MacDeleter> mac(
        EVP_MAC_fetch(nullptr, "SIPHASH", nullptr));
    return mac.get();
}

// Shifts fix the byte order whatever the machine's own: 0x0102 is stored as 02 01 and six zeros.
void put_le64(std::uint8_t* out, std::uint64_t value) {
    for (int i = 0; i < 8; ++i) out[i] = static_cast<std::uint8_t>(value >> (8 * i));
}

std::uint64_t get_le64(const std::uint8_t* in) {
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | in[i];
    return value;
}

IoError unavailable() { return IoError::other("the temporary file name could not be made"); }

}  // namespace

std::expected<TemporaryNameKey, IoError> next_temporary_name_key() {
    if (!thread_key.filled) {
        std::array<std::uint8_t, 16> seed{};
        std::size_t filled = 0;
        // getrandom may give fewer bytes than asked or be interrupted by a signal, so the loop
        // goes on from what is already filled. Any other error leaves thread_key unfilled, and the
        // next call seeds again.
        while (filled < seed.size()) {
            const ssize_t got = ::getrandom(seed.data() + filled, seed.size() - filled, 0);
            if (got < 0 && errno == EINTR) continue;
            if (got < 0) return std::unexpected(IoError::from_errno(errno));
            filled += static_cast<std::size_t>(got);
        }
        thread_key = {true, {get_le64(seed.data()), get_le64(seed.data() + 8)}};
    }
    // Copied before the step: with {5, 7} stored, the caller gets {5, 7} and {6, 7} remains.
    const TemporaryNameKey key = thread_key.key;
    ++thread_key.key.first;  // wraps; two calls on one thread never share a key
    return key;
}

void set_temporary_name_key_for_testing(TemporaryNameKey key) { thread_key = {true, key}; }

std::expected<std::uint64_t, IoError> siphash13_bytes(TemporaryNameKey key,
                                                      std::span<const std::uint8_t> bytes) {
    EVP_MAC* mac = siphash_mac();
    if (mac == nullptr) return std::unexpected(unavailable());
    const std::unique_ptr<EVP_MAC_CTX, MacDeleter> context(EVP_MAC_CTX_new(mac));
    if (!context) return std::unexpected(unavailable());
    std::array<std::uint8_t, 16> key_bytes{};
    put_le64(key_bytes.data(), key.first);
    put_le64(key_bytes.data() + 8, key.second);
    std::array<std::uint8_t, 8> digest{};
    std::size_t written = 0;
    // The order is fixed: init, update, final. The length check matters because get_le64 reads all
    // 8 bytes of the digest.
    if (!init_siphash13(context.get(), key_bytes) ||
        EVP_MAC_update(context.get(), bytes.data(), bytes.size()) != 1 ||
        EVP_MAC_final(context.get(), digest.data(), &written, digest.size()) != 1 || written != 8) {
        return std::unexpected(unavailable());
    }
    return get_le64(digest.data());
}

std::expected<std::uint64_t, IoError> siphash13(TemporaryNameKey key, std::uint64_t value) {
    std::array<std::uint8_t, 8> message{};
    put_le64(message.data(), value);
    return siphash13_bytes(key, message);
}

std::string temporary_name_part(const std::filesystem::path& target) {
    const std::string name = target.filename().string();
    if (name.empty() || !is_valid_utf8(name)) return "save";
    if (name.size() <= kMaxNamePart) return name;
    // Valid UTF-8: back off continuation bytes to end on a whole character.
    std::size_t end = kMaxNamePart;
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    // name[end] is the first byte dropped. For 43 three-byte characters, name[128] is a
    // continuation byte, so end moves back to 126, where the last character starts.
    return name.substr(0, end);
}

std::expected<std::string, IoError> temporary_file_name(std::string_view name_part,
                                                        TemporaryNameKey key,
                                                        std::uint64_t attempt) {
    const auto random = siphash13(key, attempt);
    if (!random) return std::unexpected(random.error());
    return fmt::format(".{}.tessolan-{:016x}.tmp", name_part, *random);
}

}  // namespace ts::base
