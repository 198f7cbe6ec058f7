// Certificate parsing beside OpenSSL's d2i_X509 of the same bytes, and the
// digest of a large file in the ranges of a signed PDF beside one EVP_Digest
// of the whole buffer.
#include <benchmark/benchmark.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <random>
#include <string>
#include <vector>

#include "sign/certificate.hpp"
#include "sign/digest.hpp"
#include "sign/test_certificates.hpp"

namespace {

using namespace ts::sign;

// Returns one number of the key as big-endian bytes without leading zeros, so a 2048-bit modulus
// gives 256 bytes. OpenSSL allocates the BIGNUM because bn starts as null, and it has to be freed
// here. BN_bn2bin does not check the room it is given, so the buffer is sized first.
ByteBuffer big_number(const EVP_PKEY* pkey, const char* name) {
    BIGNUM* bn = nullptr;
    EVP_PKEY_get_bn_param(pkey, name, &bn);
    ByteBuffer bytes(static_cast<std::size_t>(BN_num_bytes(bn)));
    BN_bn2bin(bn, bytes.data());
    BN_free(bn);
    return bytes;
}

// 10,000 distinct certificates of an RSA 2048 key with the usual extensions
// of a signing certificate.
const std::vector<ByteBuffer>& certificates() {
    // Both parsing benchmarks fetch this list before their loops, so making the key and the
    // certificates is not timed.
    static const std::vector<ByteBuffer> all = [] {
        EVP_PKEY* pkey = EVP_RSA_gen(2048);
        // The modulus and exponent are copied out, so the OpenSSL key can be freed before the
        // loop. Making one key for all certificates avoids 10,000 slow key generations.
        const key::Rsa rsa{big_number(pkey, OSSL_PKEY_PARAM_RSA_N),
                           big_number(pkey, OSSL_PKEY_PARAM_RSA_E)};
        EVP_PKEY_free(pkey);
        std::vector<ByteBuffer> out;
        // The fixed seed repeats the signature bytes from run to run; the key itself is new in
        // each run.
        std::mt19937 random(1);
        for (int i = 0; i < 10000; ++i) {
            testing::CertificateParts parts;
            const std::string n = std::to_string(i);
            // The number comes first, so every serial differs: 7 gives the 14 bytes of
            // "7serial-number", and 9999 gives 17. The first byte is an ASCII digit with its high
            // bit clear, so the integer is positive.
            parts.serial = der_integer(testing::bytes_of(n + "serial-number"));
            parts.subject = testing::name_der(
                {{"2.5.4.3", "Signer " + n},
                 {"2.5.4.10", "Acme Corporation"},
                 {"2.5.4.6", "DE", tag::kPrintableString},
                 {"1.2.840.113549.1.9.1", "signer" + n + "@example.com", tag::kIa5String}});
            parts.public_key_info = encode_subject_public_key_info(rsa);
            parts.outer_algorithm =
                der_algorithm_identifier("1.2.840.113549.1.1.11", testing::hex("05 00"));
            // X.509 names the signature algorithm twice, inside the signed part and beside the
            // signature, and the two have to agree.
            parts.inner_algorithm = parts.outer_algorithm;
            // An RSA 2048 signature is 256 bytes long. These are random, so the certificates can
            // be parsed but would not verify.
            ByteBuffer signature(256);
            for (auto& b : signature) b = static_cast<std::uint8_t>(random());
            parts.signature = der_bit_string(signature);
            // Only the low byte of i is kept, so certificates 0 and 256 share a key identifier;
            // serial and subject are what keep the certificates distinct.
            const ByteBuffer key_id(20, static_cast<std::uint8_t>(i));
            // The first two extensions are marked critical. The others leave the flag out, since
            // DER omits a value equal to its default, here false.
            parts.after_key = {testing::extensions_container({
                testing::extension("2.5.29.19", testing::kTrue, der_sequence({})),
                testing::extension("2.5.29.15", testing::kTrue, testing::hex("03 02 06 c0")),
                testing::extension("2.5.29.14", std::nullopt, der_tlv(tag::kOctetString, key_id)),
                testing::extension("2.5.29.35", std::nullopt,
                                   der_sequence({der_tlv(0x80, key_id)})),
                testing::extension("2.5.29.37", std::nullopt,
                                   der_sequence({der_oid("1.3.6.1.5.5.7.3.4")})),
                testing::extension(
                    "2.5.29.31", std::nullopt,
                    der_sequence({der_sequence({der_tlv(
                        0xA0, der_tlv(0xA0, der_tlv(0x86, testing::bytes_of(
                                                              "http://crl.example/ca.crl"))))})})),
                testing::extension(
                    "1.3.6.1.5.5.7.1.1", std::nullopt,
                    der_sequence({der_sequence(
                        {der_oid("1.3.6.1.5.5.7.48.1"),
                         der_tlv(0x86, testing::bytes_of("http://ocsp.example/"))})})),
            })};
            out.push_back(parts.der());
        }
        return out;
    }();
    return all;
}

void BM_ParseCertificate(benchmark::State& state) {
    const auto& all = certificates();
    for (auto _ : state) {
        for (const ByteBuffer& der : all) {
            // The result is dropped at the end of each pass, so freeing it is timed, as X509_free
            // is in the OpenSSL loop.
            auto cert = parse_certificate(der);
            if (!cert) state.SkipWithError("a certificate did not parse");
            benchmark::DoNotOptimize(cert);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_ParseCertificate)->Unit(benchmark::kMillisecond);

void BM_OpensslD2iX509(benchmark::State& state) {
    const auto& all = certificates();
    for (auto _ : state) {
        for (const ByteBuffer& der : all) {
            // d2i_X509 moves the pointer it is given past the bytes it read, so it gets a copy and
            // not the buffer's own pointer.
            const unsigned char* p = der.data();
            X509* x = d2i_X509(nullptr, &p, static_cast<long>(der.size()));
            if (!x) state.SkipWithError("OpenSSL refused a certificate");
            benchmark::DoNotOptimize(x);
            X509_free(x);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_OpensslD2iX509)->Unit(benchmark::kMillisecond);

const ByteBuffer& file_bytes() {
    static const ByteBuffer bytes = [] {
        // 64 << 20 is 67,108,864 bytes, or 64 MiB, filled once and shared by both digest
        // benchmarks.
        ByteBuffer b(64 << 20);
        std::mt19937 random(2);
        for (auto& x : b) x = static_cast<std::uint8_t>(random());
        return b;
    }();
    return bytes;
}

void BM_ComputeDigestSha256FourRanges(benchmark::State& state) {
    const ByteView all(file_bytes());
    const std::size_t quarter = all.size() / 4;
    // The ranges are views into the one buffer, 16 MiB each, and follow each other without a gap,
    // so the same bytes are hashed in the same order as in the whole-buffer run. The last has no
    // length and takes whatever remains, which would include the rest of an uneven division.
    const std::vector<ByteView> ranges = {all.first(quarter), all.subspan(quarter, quarter),
                                          all.subspan(2 * quarter, quarter),
                                          all.subspan(3 * quarter)};
    for (auto _ : state) benchmark::DoNotOptimize(compute_digest(DigestAlgorithm::Sha256, ranges));
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_ComputeDigestSha256FourRanges)->Unit(benchmark::kMillisecond);

void BM_EvpDigestSha256Whole(benchmark::State& state) {
    const ByteBuffer& all = file_bytes();
    // EVP_MAX_MD_SIZE has room for the largest digest OpenSSL offers; SHA-256 fills 32 bytes of it
    // and sets size to 32.
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    for (auto _ : state) {
        EVP_Digest(all.data(), all.size(), out, &size, EVP_sha256(), nullptr);
        benchmark::DoNotOptimize(out);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(all.size()));
}
BENCHMARK(BM_EvpDigestSha256Whole)->Unit(benchmark::kMillisecond);

}  // namespace
