// Validating a 50 MB file with three signatures (one P-256 signer, trusted):
// the first validation with an empty cache, and the validation after a
// document-information edit with the cache of the previous one (only a
// dictionary changed, so the timestamp search is rescanned incrementally and
// the range digests are remembered). The floor beside them is what any
// validation has to do: OpenSSL digesting each signature's ranges and
// checking its CMS signature. Validation is handed the document's own file
// buffer, as the engine does, so signed versions are read in place.
#include <benchmark/benchmark.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "organize/document_info.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_identity.hpp"
#include "sign/verify_signatures.hpp"

namespace {

using namespace ts;

constexpr std::size_t kDataBytes = 50'000'000;
constexpr int kSignatures = 3;

cos::Document load(const cos::Bytes& bytes) {
    auto document =
        cos::load_document(cos::share_bytes(cos::Bytes(bytes)),
                           cos::OpenCredentials::password(std::nullopt), cos::kFullDecodeLimit);
    if (!document) std::abort();
    return std::move(*document);
}

// One page and a 50 MB stream of noise the catalog refers to.
cos::Bytes large_pdf() {
    std::string data(kDataBytes, '\0');
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    for (char& c : data) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        c = static_cast<char>(state);
    }
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R /Data 5 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R >>");
    pdf.object(4, "<< /Length 23 >>\nstream\n0 0 1 rg 0 0 10 10 re f\nendstream");
    pdf.object(
        5, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size 6 /Root 1 0 R"));
    const std::string text = pdf.str();
    return cos::Bytes(text.begin(), text.end());
}

struct SignedFile {
    sign::DigitalId identity = sign::testing::p256_identity("Bench Signer");
    cos::Bytes bytes;
};

const SignedFile& signed_file() {
    static const SignedFile file = [] {
        SignedFile out;
        out.bytes = large_pdf();
        for (int i = 0; i < kSignatures; ++i) {
            sign::SignOptions options;
            options.date = "D:20260101000000Z";
            options.rect = std::array<double, 4>{20.0 + 90 * i, 20, 100.0 + 90 * i, 60};
            auto signed_bytes = sign::sign_pdf(load(out.bytes), out.identity, options);
            if (!signed_bytes) std::abort();
            out.bytes = std::move(*signed_bytes);
        }
        return out;
    }();
    return file;
}

bool all_valid(const std::vector<sign::SignatureInfo>& records) {
    if (records.size() != kSignatures) return false;
    for (const sign::SignatureInfo& record : records) {
        if (record.status != sign::SignatureStatus::Valid) return false;
    }
    return true;
}

void BM_FirstValidation(benchmark::State& state) {
    const SignedFile& file = signed_file();
    const cos::Document document = load(file.bytes);
    const std::vector<sign::Certificate> trusted = {file.identity.certificate};
    for (auto _ : state) {
        sign::SignatureValidationCache cache;
        auto records = sign::verify_signatures(document, *document.file_bytes, trusted, cache);
        if (!all_valid(records)) state.SkipWithError("not three valid signatures");
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_FirstValidation)->Unit(benchmark::kMillisecond);

void BM_ValidationAfterInfoEdit(benchmark::State& state) {
    const SignedFile& file = signed_file();
    cos::Document document = load(file.bytes);
    const std::vector<sign::Certificate> trusted = {file.identity.certificate};
    sign::SignatureValidationCache cache;
    if (!all_valid(sign::verify_signatures(document, *document.file_bytes, trusted, cache)))
        std::abort();
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!organize::set_document_info_fields(document, "Title", std::to_string(++edit))) {
            state.SkipWithError("edit failed");
        }
        state.ResumeTiming();
        auto records = sign::verify_signatures(document, *document.file_bytes, trusted, cache);
        if (!all_valid(records)) state.SkipWithError("not three valid signatures");
        benchmark::DoNotOptimize(records);
    }
}
BENCHMARK(BM_ValidationAfterInfoEdit)->Unit(benchmark::kMillisecond);

// Each signature's two signed ranges and its CMS value, read off the file.
struct Placed {
    long ranges[4];
    std::vector<unsigned char> cms;
};

std::vector<Placed> placed_signatures(const cos::Bytes& bytes) {
    const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    std::vector<Placed> out;
    for (std::size_t at = text.find("/ByteRange ["); at != std::string_view::npos;
         at = text.find("/ByteRange [", at + 1)) {
        Placed placed{};
        const std::string numbers(text.substr(at + 12, 64));
        if (std::sscanf(numbers.c_str(), "%ld %ld %ld %ld", &placed.ranges[0], &placed.ranges[1],
                        &placed.ranges[2], &placed.ranges[3]) != 4) {
            std::abort();
        }
        for (long i = placed.ranges[1] + 1; i + 1 < placed.ranges[2] - 1; i += 2) {
            const std::string pair(text.substr(static_cast<std::size_t>(i), 2));
            placed.cms.push_back(static_cast<unsigned char>(std::stoul(pair, nullptr, 16)));
        }
        out.push_back(std::move(placed));
    }
    return out;
}

// The digest of the ranges compared with the signed messageDigest, and the
// signature over the signed attributes: CMS_verify's own work once the
// content digest is known, without hashing the 50 MB a second time.
bool openssl_check(const cos::Bytes& bytes, const Placed& placed) {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    EVP_DigestInit_ex(context, EVP_sha256(), nullptr);
    EVP_DigestUpdate(context, bytes.data() + placed.ranges[0], placed.ranges[1]);
    EVP_DigestUpdate(context, bytes.data() + placed.ranges[2], placed.ranges[3]);
    EVP_DigestFinal_ex(context, digest, &length);
    EVP_MD_CTX_free(context);

    const unsigned char* p = placed.cms.data();
    CMS_ContentInfo* cms = d2i_CMS_ContentInfo(nullptr, &p, static_cast<long>(placed.cms.size()));
    if (cms == nullptr) return false;
    CMS_set1_signers_certs(cms, nullptr, 0);
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(CMS_get0_SignerInfos(cms), 0);
    const auto* signed_digest = static_cast<ASN1_OCTET_STRING*>(CMS_signed_get0_data_by_OBJ(
        signer, OBJ_nid2obj(NID_pkcs9_messageDigest), -3, V_ASN1_OCTET_STRING));
    const bool ok = signed_digest != nullptr &&
                    ASN1_STRING_length(signed_digest) == static_cast<int>(length) &&
                    std::memcmp(ASN1_STRING_get0_data(signed_digest), digest, length) == 0 &&
                    CMS_SignerInfo_verify(signer) == 1;
    CMS_ContentInfo_free(cms);
    return ok;
}

void BM_OpensslDigestAndCmsFloor(benchmark::State& state) {
    const SignedFile& file = signed_file();
    const std::vector<Placed> placed = placed_signatures(file.bytes);
    if (placed.size() != kSignatures) state.SkipWithError("not three signatures");
    for (auto _ : state) {
        for (const Placed& one : placed) {
            if (!openssl_check(file.bytes, one)) state.SkipWithError("OpenSSL check failed");
        }
    }
}
BENCHMARK(BM_OpensslDigestAndCmsFloor)->Unit(benchmark::kMillisecond);

}  // namespace
