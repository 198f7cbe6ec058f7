// The end-to-end checks' signed file: signs <in> with a new P-256 ID on page
// 1 inside [150 40 450 170], with a stroke graphic and the signer's name;
// with <cert.pem>, the ID's self-signed certificate is written there too.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "cos/open.hpp"
#include "sign/certificate_file.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"

int main(int argc, char** argv) {
    using namespace ts;
    if (argc != 3 && argc != 4) {
        std::fprintf(stderr, "usage: tessolan_e2e_sign <in.pdf> <out.pdf> [<cert.pem>]\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    cos::Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto document = cos::load_document(cos::share_bytes(std::move(bytes)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 1;
    sign::SignOptions options;
    options.date = "D:20260101120000Z";
    options.rect = std::array<double, 4>{150, 40, 450, 170};
    options.graphic = sign::graphic::Strokes{{{{0, 0}, {10, 20}, {20, 0}, {30, 20}}}};
    const sign::DigitalId identity = sign::testing::p256_identity("E2E Signer");
    auto signed_file = sign::sign_pdf(*document, identity, options);
    if (!signed_file) {
        std::fprintf(stderr, "%s\n", signed_file.error().message().c_str());
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary);
    out.write(reinterpret_cast<const char*>(signed_file->data()),
              static_cast<std::streamsize>(signed_file->size()));
    if (argc == 4) {
        std::ofstream pem(argv[3], std::ios::binary);
        pem << sign::certificate_pem(identity.certificate);
        if (!pem) return 1;
    }
    return out ? 0 : 1;
}
