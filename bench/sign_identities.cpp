// Opening a digital ID and signing with its key: reading the PKCS#12 file
// that `openssl pkcs12 -export` writes by default (PBES2 AES-256-CBC with
// PBKDF2-HMAC-SHA-256, MAC SHA-256, 2048 rounds each) beside PKCS12_parse
// of the same bytes, and a P-256 signature of 1 KiB with SHA-256 (our RFC
// 6979 nonce) beside OpenSSL's randomised ECDSA through EVP_DigestSign.
#include <benchmark/benchmark.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <string>

#include "sign/digital_id_file.hpp"
#include "sign/sign_with_key.hpp"
#include "sign/test_openssl.hpp"

namespace {

using namespace ts::sign;

// Runs the two openssl commands in one shell line joined by &&, so the export starts only once the
// key and certificate exist. The finished file is returned as bytes in memory, so callers need no
// path.
ByteBuffer default_export() {
    testing::ScratchDir dir;
    testing::run_command(
        "openssl req -x509 -newkey ec -pkeyopt ec_paramgen_curve:P-256 -nodes -subj /CN=bench "
        "-days 30 -keyout " +
        dir.file("k.pem") + " -out " + dir.file("c.pem") + " 2>/dev/null && " +
        "openssl pkcs12 -export -passout pass:pw -inkey " + dir.file("k.pem") + " -in " +
        dir.file("c.pem") + " -out " + dir.file("id.p12"));
    return testing::read_file_bytes(dir.file("id.p12"));
}

// The export runs on the first call and its bytes are kept until the program ends. Each openssl
// run makes a new key, so sharing one result is what lets both readers work on identical input.
const ByteBuffer& p12_file() {
    static const ByteBuffer file = default_export();
    return file;
}

const DigitalId& identity() {
    // The password has to match the -passout value in default_export.
    static const DigitalId id = *read_digital_id_file(p12_file(), "pw");
    return id;
}

void BM_ReadDigitalIdFile(benchmark::State& state) {
    for (auto _ : state) {
        auto id = read_digital_id_file(p12_file(), "pw");
        if (!id) state.SkipWithError("read failed");
        benchmark::DoNotOptimize(id);
    }
}

void BM_ReadDigitalIdFile_OpenSslPkcs12Parse(benchmark::State& state) {
    const ByteBuffer& file = p12_file();
    for (auto _ : state) {
        // d2i_PKCS12 moves the pointer it is given past what it read, so each pass starts from a
        // new copy of the buffer's address.
        const unsigned char* p = file.data();
        PKCS12* p12 = d2i_PKCS12(nullptr, &p, static_cast<long>(file.size()));
        EVP_PKEY* key = nullptr;
        X509* cert = nullptr;
        STACK_OF(X509)* ca = nullptr;
        if (PKCS12_parse(p12, "pw", &key, &cert, &ca) != 1) state.SkipWithError("parse failed");
        // The caller owns what PKCS12_parse hands out. The three pointers start as null and these
        // free functions accept null, so an output that was not filled in needs no separate
        // branch.
        EVP_PKEY_free(key);
        X509_free(cert);
        sk_X509_pop_free(ca, X509_free);
        PKCS12_free(p12);
    }
}

const ByteBuffer kMessage(1024, 'a');

void BM_SignP256(benchmark::State& state) {
    // Fetched before the loop, so making and opening the ID stays out of the signing time.
    const SigningKey& key = identity().key;
    for (auto _ : state) {
        auto value = sign_with_private_key(key, DigestAlgorithm::Sha256, kMessage);
        if (!value) state.SkipWithError("signing failed");
        benchmark::DoNotOptimize(value);
    }
}

void BM_SignP256_OpenSslDigestSign(benchmark::State& state) {
    const ByteView der = identity().key.pkcs8_der.view();
    const unsigned char* p = der.data();
    EVP_PKEY* key = d2i_AutoPrivateKey(nullptr, &p, static_cast<long>(der.size()));
    // A DER-encoded P-256 signature is at most 72 bytes: two integers of up to 33 bytes with 2
    // header bytes each make 70, and the sequence header adds 2.
    unsigned char value[80];
    for (auto _ : state) {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        // EVP_DigestSign reads size as the room available and overwrites it with the length
        // written, so it is reset on each pass. Left at 70 by one signature, it would refuse a
        // following one of 71.
        std::size_t size = sizeof value;
        if (EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) != 1 ||
            EVP_DigestSign(ctx, value, &size, kMessage.data(), kMessage.size()) != 1) {
            state.SkipWithError("signing failed");
        }
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(value);
    }
    EVP_PKEY_free(key);
}

BENCHMARK(BM_ReadDigitalIdFile)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadDigitalIdFile_OpenSslPkcs12Parse)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SignP256)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SignP256_OpenSslDigestSign)->Unit(benchmark::kMicrosecond);

}  // namespace
