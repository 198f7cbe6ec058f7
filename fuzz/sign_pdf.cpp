// Hostile PDFs signed with a fixed P-256 digital ID: signing either fails
// with an error or gives a file that loads again and whose signature parses.
#include "sign/sign_pdf.hpp"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "cos/open.hpp"
#include "sign/cms_signed_data.hpp"
#include "sign/private_key.hpp"
#include "sign/self_signed.hpp"

namespace {

using namespace ts;

// Parses the key and builds the certificate on the first call only; later inputs get a reference
// to the same static ID, so signing starts from one identity in every run.
const sign::DigitalId& fixed_identity() {
    static const sign::DigitalId id = [] {
        constexpr std::string_view kPkcs8 =
            "308187020100301306072a8648ce3d020106082a8648ce3d030107046d306b0201010420d86c08d1beaf"
            "396039a8c6c902734c2a4ae215223abe00ede47d0e41437357efa144034200045f3da8fcedda17887521"
            "0201b7db1d64361241e913cc2819b6f5448efa8aeb133606435436e69d0fbc8239c3c519806e049fe34c"
            "c376260474d1e10b22d72185";
        sign::ByteBuffer der;
        // Two hex digits make one byte, so "30" gives 48; the text must keep an even length, or
        // its last digit would be read as a byte of its own.
        for (std::size_t i = 0; i < kPkcs8.size(); i += 2) {
            der.push_back(static_cast<std::uint8_t>(
                std::stoi(std::string(kPkcs8.substr(i, 2)), nullptr, 16)));
        }
        auto key = sign::parse_private_key(der);
        // The key is a constant, so a failure here cannot come from the fuzz input and stops the
        // run at once.
        if (!key) std::abort();
        auto certificate = sign::build_self_signed_certificate(
            sign::build_subject_name("Fuzz", "", "", "", ""), *key,
            sign::UtcDateTime{2025, 1, 1, 0, 0, 0}, 5, sign::ByteBuffer{1});
        if (!certificate) std::abort();
        return sign::DigitalId{std::move(*key), std::move(*certificate), {}, std::nullopt};
    }();
    return id;
}

// The DER signature between the /Contents brackets the byte range names.
// The range is the one that covers the whole signed file: the input's own
// text, which the update may copy after it, can hold "/ByteRange [" too.
sign::ByteBuffer written_cms(const cos::Bytes& bytes) {
    const std::string text(bytes.begin(), bytes.end());
    std::size_t range[4] = {};
    // Fills range by reference and accepts it only when the two spans start at 0 and end at the
    // end of the file. In a 1000-byte file, 0 400 600 400 passes: 402 <= 600, 600 <= 1000 and 400
    // = 1000 - 600. A rejected candidate may leave numbers behind, which count only after a match.
    const auto covers_the_file = [&](std::size_t at) {
        return std::sscanf(text.c_str() + at, "/ByteRange [%zu %zu %zu %zu", &range[0],
                           &range[1], &range[2], &range[3]) == 4 &&
               range[0] == 0 && range[1] + 2 <= range[2] && range[2] <= text.size() &&
               range[3] == text.size() - range[2];
    };
    std::size_t at = text.rfind("/ByteRange [");
    // Walks from the last match towards the first. A match at 0 ends the search, because at - 1
    // would wrap to npos and start again from the end, without ever finishing.
    while (at != std::string::npos && !covers_the_file(at))
        at = at == 0 ? std::string::npos : text.rfind("/ByteRange [", at - 1);
    if (at == std::string::npos) std::abort();
    sign::ByteBuffer cms;
    // Skips the bracket at each end of the gap: with 400 and 600, the digits run from 401 to 598
    // and give 99 bytes.
    for (std::size_t i = range[1] + 1; i + 2 < range[2]; i += 2) {
        cms.push_back(static_cast<std::uint8_t>(std::stoi(text.substr(i, 2), nullptr, 16)));
    }
    return cms;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    auto document = cos::load_document(cos::share_bytes(cos::Bytes(data, data + size)),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    sign::SignOptions options;
    options.date = "D:20250101000000Z";
    options.rect = std::array<double, 4>{10, 10, 120, 50};
    auto signed_file = sign::sign_pdf(*document, fixed_identity(), options);
    // A refusal is a valid outcome; its message is still built, so that code runs too.
    if (!signed_file) {
        (void)signed_file.error().message();
        return 0;
    }
    auto reloaded = cos::load_document(cos::share_bytes(*signed_file),
                                       cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    // From here signing has reported success, so a file that does not load is a failure.
    if (!reloaded) std::abort();
    if (!sign::parse_signed_data(written_cms(*signed_file))) std::abort();
    return 0;
}
