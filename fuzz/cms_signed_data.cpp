// Hostile CMS signatures: parse, find the signer's certificate, and verify
// the signer's value with that certificate and with a fixed P-256 key.
#include "sign/cms_signed_data.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const auto signed_data = parse_signed_data(ByteView(data, size));
    if (!signed_data) {
        (void)signed_data.error().message();
        return 0;
    }
    const ByteBuffer content_digest =
        compute_digest(DigestAlgorithm::Sha256, {ByteView(data, size)});
    if (const Certificate* signer = find_signer_certificate(*signed_data)) {
        ReadingNotes notes;
        (void)verify_signer_signature(signed_data->signer, *signer, content_digest, notes);
    }
    // The generator of P-256 as a fixed key.
    static const Certificate fixed = [] {
        Certificate c;
        ByteBuffer point{0x04};
        for (const char* half :
             {"6b17d1f2e12c4247f8bce6e563a440f277037d812deb33a0f4a13945d898c296",
              "4fe342e2fe1a7f9b8ee7eb4a7c0f9e162bce33576b315ececbb6406837bf51f5"}) {
            for (int i = 0; half[i] != 0; i += 2) {
                point.push_back(static_cast<std::uint8_t>(
                    std::strtoul(std::string(half + i, 2).c_str(), nullptr, 16)));
            }
        }
        c.public_key = key::EcP256{point};
        return c;
    }();
    (void)verify_signer_signature_quietly(signed_data->signer, fixed, content_digest);
    return 0;
}
