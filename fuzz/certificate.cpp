// Hostile certificate bytes: parsing, the subject lookup of bytes that do
// not parse, the texts, and a PEM round trip of whatever parses.
#include "sign/certificate.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "sign/certificate_file.hpp"
#include "sign/certificate_texts.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace ts::sign;
    const ByteView input(data, size);
    const auto subject = subject_name_of_der(input);
    if (subject) (void)format_distinguished_name(*subject);
    const auto cert = parse_certificate(input);
    if (!cert) {
        (void)cert.error().message();
        return 0;
    }
    // What parses has a subject, and the quick lookup finds the same one.
    if (!subject || !(*subject == cert->subject)) std::abort();
    (void)certificate_common_name(cert->issuer);
    (void)hex_bytes_text(*cert);
    (void)key_algorithm_name(cert->public_key);
    (void)subject_public_key_bytes(*cert);
    (void)encode_subject_public_key_info(cert->public_key);
    const std::string pem = certificate_pem(*cert);
    const auto back = parse_certificate_file(
        ByteView(reinterpret_cast<const std::uint8_t*>(pem.data()), pem.size()));
    if (!back || back->size() != 1 || !(back->front() == *cert)) std::abort();
    return 0;
}
