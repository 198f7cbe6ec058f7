// Hostile OCSP responses: parsing, and the answer for the responder's own
// certificate (which exercises the responder, signature and entry checks).
#include "sign/ocsp_response.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const auto response = parse_ocsp_response(ByteView(data, size));
    if (!response) {
        (void)response.error().message();
        return 0;
    }
    const Certificate carried = response->responder_certificate.value_or(Certificate{});
    for (const SingleOcspResponse& single : response->responses) {
        (void)ocsp_revocation_status(*response, carried, carried, single.this_update);
    }
    (void)ocsp_revocation_status(*response, Certificate{}, carried, UtcDateTime{});
    return 0;
}
