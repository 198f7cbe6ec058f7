// Hostile PDFs opened by the object layer and validated against one trusted
// certificate: every record comes back, nothing fails.
#include "sign/verify_signatures.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "cos/open.hpp"
#include "sign/private_key.hpp"
#include "sign/self_signed.hpp"

namespace {

const ts::sign::Certificate& trusted_certificate() {
    // The key and certificate are made on the first call and kept for the life of the process, so
    // later inputs don't pay for key generation. A failure here aborts, because it doesn't depend
    // on the input.
    static const ts::sign::Certificate certificate = [] {
        auto key = ts::sign::generate_ec_key();
        if (!key) std::abort();
        auto made = ts::sign::build_self_signed_certificate(
            ts::sign::build_subject_name("Fuzz Root", "", "", "", ""), *key,
            ts::sign::UtcDateTime{2025, 1, 1, 0, 0, 0}, 5, ts::sign::ByteBuffer{1});
        if (!made) std::abort();
        return *made;
    }();
    return certificate;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts;
    auto bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt), 16 << 20);
    if (!document) return 0;
    sign::SignatureValidationCache cache;
    const sign::Certificate trusted[] = {trusted_certificate()};
    // Both rounds share one cache, so the second validates the same document with whatever the
    // first left there.
    for (int round = 0; round < 2; ++round) {
        for (const sign::SignatureInfo& record :
             sign::verify_signatures(*document, *bytes, trusted, cache)) {
            // A signed record must explain its result with at least one message; an unsigned one
            // may have none.
            if (record.is_signed && record.messages.empty()) std::abort();
        }
    }
    return 0;
}
