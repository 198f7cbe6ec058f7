// Hostile files split into a signed prefix and a later update: the signed
// version is loaded through the validation cache and the changes after it
// classified under a certification level taken from the input.
#include "sign/changes_since_signing.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/open.hpp"
#include "sign/validation_cache.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    if (size < 3) return 0;
    // Two bytes choose where the signed prefix ends, one the certification.
    const std::size_t split = (std::size_t{data[0]} << 8 | data[1]) * (size - 3) / 65535;
    const bool certifying = (data[2] & 4) != 0;
    const std::uint8_t level = static_cast<std::uint8_t>(data[2] % 3 + 1);
    const sign::ByteView file(data + 3, size - 3);

    auto current =
        cos::load_document(cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                           cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    if (!current) return 0;
    sign::SignatureValidationCache cache;
    const sign::ChangeVerdict verdict = sign::classify_changes_since_signing(
        *current, sign::cached_signed_version(cache, *current, file, split), certifying, level);
    if (verdict.kind == sign::ChangeVerdict::Kind::NotModified) std::abort();
    return 0;
}
