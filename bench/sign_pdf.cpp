// Signing a 50 MB file with an RSA-2048 ID: sign_pdf whole, beside the same
// steps done plainly (save_update of the update, the digest of the file,
// OpenSSL's CMS_sign of a detached signature over that digest).
#include "sign/sign_pdf.hpp"

#include <benchmark/benchmark.h>
#include <openssl/bio.h>
#include <openssl/cms.h>
#include <openssl/x509.h>

#include <string>

#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "sign/test_identity.hpp"

namespace {

using namespace ts;

// Sizes the data and is also written as the stream's /Length, so the two agree: 52,428,800 bytes.
constexpr std::size_t kStreamSize = 50 * 1024 * 1024;

// Writes a one-page PDF by hand, noting where each object starts as the text grows, because the
// cross-reference table at the end needs those byte offsets.
cos::Bytes large_pdf() {
    std::string head =
        "%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"
        "2 0 obj\n<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n"
        "3 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] /Contents 4 0 R >>\n"
        "endobj\n";
    // Object 1 follows the header line, which is 9 bytes with its newline. The searches below look
    // for "obj", so references such as "2 0 R" do not match, and object 4 starts where head ends.
    std::vector<std::size_t> offsets = {9};
    offsets.push_back(head.find("2 0 obj"));
    offsets.push_back(head.find("3 0 obj"));
    offsets.push_back(head.size());
    std::string out = head + "4 0 obj\n<< /Length " + std::to_string(kStreamSize) + " >>\nstream\n";
    // Varied bytes, so nothing along the way can shortcut them.
    std::string data(kStreamSize, ' ');
    // A fixed seed gives the same file on every run. The first step makes x 3554416254; its upper
    // 16 bits are 54236, which is 0 modulo 26, so the first letter is 'a'.
    std::uint32_t x = 12345;
    for (char& c : data) {
        x = x * 1103515245 + 12345;
        c = static_cast<char>('a' + (x >> 16) % 26);
    }
    out += data + "\nendstream\nendobj\n";
    const std::size_t xref = out.size();
    out += "xref\n0 5\n0000000000 65535 f \n";
    for (std::size_t o : offsets) {
        // A cross-reference entry is exactly 20 bytes: 10 digits, a space, 5 digits, a space, "n",
        // a space and a newline. The 21st is for snprintf's terminator. Object 1 gives "0000000009
        // 00000 n ".
        char line[21];
        std::snprintf(line, sizeof line, "%010zu 00000 n \n", o);
        out += line;
    }
    out += "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return cos::Bytes(out.begin(), out.end());
}

struct Fixture {
    cos::Document document;
    sign::DigitalId id = sign::testing::rsa_identity();
    sign::SignOptions options;
};

// Built once and shared by both benchmarks, so they start from the same document and ID. It is
// handed out by mutable reference, so a benchmark that edits the document has to work on a copy.
Fixture& fixture() {
    static Fixture f = [] {
        auto loaded = cos::load_document(cos::share_bytes(large_pdf()),
                                         cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        if (!loaded) std::abort();
        Fixture made{std::move(*loaded), sign::testing::rsa_identity(), {}};
        made.options.date = "D:20260101000000Z";
        return made;
    }();
    return f;
}

void BM_SignPdf(benchmark::State& state) {
    Fixture& f = fixture();
    for (auto _ : state) {
        auto bytes = sign::sign_pdf(f.document, f.id, f.options);
        if (!bytes) state.SkipWithError("signing failed");
        benchmark::DoNotOptimize(bytes);
    }
}
BENCHMARK(BM_SignPdf)->Unit(benchmark::kMillisecond);

void BM_SameStepsPlainly(benchmark::State& state) {
    Fixture& f = fixture();
    const unsigned char* cert_der = f.id.certificate.der.data();
    X509* cert = d2i_X509(nullptr, &cert_der, static_cast<long>(f.id.certificate.der.size()));
    const sign::ByteView key_view = f.id.key.pkcs8_der.view();
    const unsigned char* key_der = key_view.data();
    EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &key_der, static_cast<long>(key_view.size()));
    for (auto _ : state) {
        // A copy for each pass, so signature dictionaries do not pile up in the shared document
        // and make later updates larger.
        cos::Document copy = cos::copy_document(f.document);
        cos::Dictionary sig;
        cos::dict_set(sig, "Type", cos::name_object("Sig"));
        // These zero bytes only give the update a realistic size; the CMS value made below is not
        // written into them.
        cos::dict_set(sig, "Contents", cos::Object::string(std::string(9192, '\0'), true));
        cos::add_object(copy, std::move(sig));
        auto bytes = cos::save_update(copy, cos::SaveOptions{});
        if (!bytes) state.SkipWithError("save failed");
        const std::span<const std::uint8_t> all(*bytes);
        // Two ranges that skip one byte in the middle, like the gap a signature leaves. For 100
        // bytes they are 0 to 49 and 51 to 99, so 99 bytes are digested.
        const sign::ByteBuffer digest =
            sign::compute_digest(sign::DigestAlgorithm::Sha256,
                                 {all.subspan(0, all.size() / 2), all.subspan(all.size() / 2 + 1)});
        // The memory BIO reads digest in place without copying it, so digest has to outlive the
        // BIO. CMS_BINARY keeps OpenSSL from translating line endings in these raw bytes.
        BIO* in = BIO_new_mem_buf(digest.data(), static_cast<int>(digest.size()));
        CMS_ContentInfo* cms = CMS_sign(cert, key, nullptr, in, CMS_DETACHED | CMS_BINARY);
        benchmark::DoNotOptimize(cms);
        CMS_ContentInfo_free(cms);
        BIO_free(in);
    }
    EVP_PKEY_free(key);
    X509_free(cert);
}
BENCHMARK(BM_SameStepsPlainly)->Unit(benchmark::kMillisecond);

}  // namespace
