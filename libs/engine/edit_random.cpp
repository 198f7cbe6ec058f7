/*
 * Draws two kinds of values from the seed and counter of an EditContext: identifiers that repeat
 * for the same seed and counter, and 32 bytes that also take in fresh system randomness. Both run
 * splitmix64 over a local state and move the shared counter on, so the order of calls affects what
 * each one returns.
 */
#include "engine/edit_random.hpp"

#include <fmt/format.h>

#include "crypt/protection.hpp"

namespace ts::engine {
namespace {

constexpr std::uint64_t kSplitMixStep = 0x9E3779B97F4A7C15ULL;

// Steps the caller's state before mixing it, so calls in a row give different outputs; the
// unsigned arithmetic wraps modulo 2^64.
std::uint64_t splitmix64(std::uint64_t& state) {
    state += kSplitMixStep;
    std::uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

}  // namespace

InstanceId new_instance_id(EditContext& context) {
    // Two SplitMix64 outputs of the state the counter selects; the fixed
    // nibbles make it read as a version-4 UUID with the RFC 4122 variant.
    std::uint64_t state = context.seed + context.counter * kSplitMixStep;
    // From counter 0 the outputs use steps 1 and 2, and the next identifier 3 and 4; advancing by
    // 1 would make this b the next a.
    context.counter += 2;
    const std::uint64_t a = splitmix64(state);
    const std::uint64_t b = splitmix64(state);
    std::string id =
        fmt::format("{:08x}-{:04x}-4{:03x}-{:04x}-{:012x}", a >> 32, (a >> 16) & 0xFFFF, a & 0xFFF,
                    ((b >> 48) & 0x3FFF) | 0x8000, b & 0xFFFFFFFFFFFFULL);
    return {std::move(id), context.now_pdf_date};
}

std::expected<std::array<std::uint8_t, 32>, EngineError> random_bytes_32(EditContext& context) {
    std::optional<crypt::ProtectionSeed> secret = crypt::draw_protection_seed();
    if (!secret) {
        return std::unexpected(EngineError::with_text(EngineError::Kind::Failed,
                                                      "the system's random number source failed"));
    }
    // A failed draw has already returned, so it leaves the counter unchanged.
    std::uint64_t state = context.seed ^ (context.counter * 0xD1B54A32D192ED03ULL);
    context.counter += 1;
    std::array<std::uint8_t, 32> out = *secret;
    for (std::size_t i = 0; i < out.size(); i += 8) {
        std::uint64_t mix = splitmix64(state);
        // Spreads one output over eight bytes, lowest first; four rounds cover all 32.
        for (std::size_t b = 0; b < 8; ++b) out[i + b] ^= static_cast<std::uint8_t>(mix >> (8 * b));
    }
    return out;
}

}  // namespace ts::engine
