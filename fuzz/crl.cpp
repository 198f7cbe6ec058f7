// Hostile certificate revocation lists: parsing, and the answer for a
// certificate named like each listed entry.
#include "sign/crl.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const auto crl = parse_crl(ByteView(data, size));
    if (!crl) {
        (void)crl.error().message();
        return 0;
    }
    Certificate issuer;
    issuer.subject.der = crl->issuer_der;
    Certificate listed;
    listed.issuer.der = crl->issuer_der;
    for (const RevokedEntry& entry : crl->revoked) {
        listed.serial = entry.serial;
        (void)crl_revocation_status(*crl, listed, issuer, crl->this_update);
    }
    return 0;
}
