// Checking a detached CMS signature (RSA-2048 and P-256, signed attributes,
// 1 KiB of content): our parse, signer lookup, content digest comparison
// and signature check beside OpenSSL's CMS_verify of the same bytes.
#include <benchmark/benchmark.h>
#include <openssl/bio.h>
#include <openssl/cms.h>

#include <string>

#include "sign/cms_signed_data.hpp"
#include "sign/test_openssl.hpp"

namespace {

using namespace ts::sign;

// Both verifiers run over the same bytes held in memory: the openssl command line makes a key, a
// self-signed certificate and a detached signature, once for each key type. That happens while the
// fixture argument is evaluated, before the timed loop starts. Each iteration then parses the DER
// afresh on either side, so parsing counts in both times.
struct Fixture {
    ByteBuffer cms;
    ByteBuffer content;
};

Fixture make_fixture(const std::string& newkey) {
    testing::ScratchDir dir;
    Fixture f;
    f.content.assign(1024, 'x');
    testing::write_file_bytes(dir.file("data"), f.content);
    // -nodes leaves the key unencrypted, so the signing command below can read it without a
    // passphrase.
    testing::run_command("openssl req -x509 " + newkey +
                         " -nodes -subj /CN=bench -days 30 -keyout " + dir.file("k.pem") +
                         " -out " + dir.file("c.pem") + " 2>/dev/null");
    // The signature is detached because -nodetach is absent, so the verifiers need `content`
    // beside `cms`; -binary signs the bytes as they are, without line-ending translation.
    testing::run_command("openssl cms -sign -binary -outform DER -in " + dir.file("data") +
                         " -signer " + dir.file("c.pem") + " -inkey " + dir.file("k.pem") +
                         " -out " + dir.file("s.der") + " 2>/dev/null");
    f.cms = testing::read_file_bytes(dir.file("s.der"));
    return f;
}

const Fixture& rsa_fixture() {
    // Built on the first call and then kept: the library may run a benchmark function several
    // times to settle its iteration count, and both RSA benchmarks must check the same signature.
    static const Fixture f = make_fixture("-newkey rsa:2048");
    return f;
}

const Fixture& p256_fixture() {
    static const Fixture f = make_fixture("-newkey ec -pkeyopt ec_paramgen_curve:P-256");
    return f;
}

void ours(benchmark::State& state, const Fixture& f) {
    for (auto _ : state) {
        auto signed_data = parse_signed_data(f.cms);
        if (!signed_data) state.SkipWithError("parse failed");
        const Certificate* signer = find_signer_certificate(*signed_data);
        const SignerInfo& info = signed_data->signer;
        const ByteBuffer digest = compute_digest(info.digest_algorithm, {ByteView(f.content)});
        // With signed attributes the signature covers the attributes, not the content. Only the
        // digest comparison ties the content to it, so both checks are needed; the null test must
        // come before `*signer`.
        const bool ok = signer != nullptr && info.message_digest == digest &&
                        verify_signer_signature_quietly(info, *signer, digest).value_or(false);
        if (!ok) state.SkipWithError("signature did not verify");
        benchmark::DoNotOptimize(ok);
    }
}

void openssl_cms_verify(benchmark::State& state, const Fixture& f) {
    for (auto _ : state) {
        // d2i moves the pointer it is given past the parsed bytes, so each iteration starts from a
        // fresh copy.
        const unsigned char* p = f.cms.data();
        CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(f.cms.size()));
        // A read-only view of the buffer; verifying reads it to its end, hence a new one for each
        // iteration.
        BIO* content = BIO_new_mem_buf(f.content.data(), static_cast<int>(f.content.size()));
        // Skipping the certificate chain check is what allows the null store here, as the bench
        // certificate is self-signed.
        const int ok = CMS_verify(cms, nullptr, nullptr, content, nullptr,
                                  CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY);
        if (ok != 1) state.SkipWithError("CMS_verify failed");
        BIO_free(content);
        CMS_ContentInfo_free(cms);
        benchmark::DoNotOptimize(ok);
    }
}

void BM_VerifyRsa2048(benchmark::State& state) { ours(state, rsa_fixture()); }
void BM_VerifyRsa2048_OpenSslCmsVerify(benchmark::State& state) {
    openssl_cms_verify(state, rsa_fixture());
}
void BM_VerifyP256(benchmark::State& state) { ours(state, p256_fixture()); }
void BM_VerifyP256_OpenSslCmsVerify(benchmark::State& state) {
    openssl_cms_verify(state, p256_fixture());
}

BENCHMARK(BM_VerifyRsa2048);
BENCHMARK(BM_VerifyRsa2048_OpenSslCmsVerify);
BENCHMARK(BM_VerifyP256);
BENCHMARK(BM_VerifyP256_OpenSslCmsVerify);

}  // namespace
