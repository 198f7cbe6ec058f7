/*
 * Restarts the one MAC context made in the constructor on each call, feeds it the text and an end
 * byte, and gives 0 as soon as a step fails; calls on one keyer share that context and must not
 * overlap.
 */
#include "compare/token_key.hpp"

#include <openssl/evp.h>

#include <array>

#include "base/siphash13.hpp"

namespace ts::compare {

struct TokenKeyer::Context {
    EVP_MAC* mac = nullptr;
    EVP_MAC_CTX* mac_context = nullptr;
    // Both free functions accept null, so a failed fetch needs no check here.
    ~Context() {
        EVP_MAC_CTX_free(mac_context);
        EVP_MAC_free(mac);
    }
};

TokenKeyer::TokenKeyer() : context_(std::make_unique<Context>()) {
    context_->mac = EVP_MAC_fetch(nullptr, "SIPHASH", nullptr);
    if (context_->mac) context_->mac_context = EVP_MAC_CTX_new(context_->mac);
}

TokenKeyer::~TokenKeyer() = default;

std::uint64_t TokenKeyer::key(std::string_view text) {
    EVP_MAC_CTX* context = context_->mac_context;
    if (context == nullptr || !base::init_siphash13(context, {})) return 0;
    static constexpr unsigned char kEnd = 0xFF;
    std::array<unsigned char, 8> digest{};
    std::size_t written = 0;
    if (EVP_MAC_update(context, reinterpret_cast<const unsigned char*>(text.data()), text.size()) !=
            1 ||
        EVP_MAC_update(context, &kEnd, 1) != 1 ||
        EVP_MAC_final(context, digest.data(), &written, digest.size()) != 1 || written != 8)
        return 0;
    std::uint64_t value = 0;
    // Little-endian: digest[0] lands in the lowest byte, so 01 02 followed by zeros gives 0x0201.
    for (int i = 7; i >= 0; --i) value = (value << 8) | digest[static_cast<std::size_t>(i)];
    return value;
}

}  // namespace ts::compare
