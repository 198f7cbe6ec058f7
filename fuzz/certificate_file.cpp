// Hostile certificate files (DER or PEM text): reading never crashes, and
// every certificate read writes back to PEM that reads as itself.
#include "sign/certificate_file.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const auto certificates = parse_certificate_file(ByteView(data, size));
    if (!certificates) {
        (void)certificates.error().message();
        return 0;
    }
    if (certificates->empty()) std::abort();
    for (const Certificate& cert : *certificates) {
        const std::string pem = certificate_pem(cert);
        const auto back = parse_certificate_file(
            ByteView(reinterpret_cast<const std::uint8_t*>(pem.data()), pem.size()));
        if (!back || back->size() != 1 || !(back->front() == cert)) std::abort();
    }
    return 0;
}
