// Validating a 50 MB file with three signatures (one P-256 signer, trusted):
// the first validation with an empty cache (also with the signatures listed
// opposite to their signing order), and the validation after a
// document-information edit with the cache of the previous one (only a
// dictionary changed, so the timestamp search is rescanned incrementally and
// the range digests are remembered), handed the document's own file buffer,
// so signed versions are read in place; and the same edit checked over the
// bytes it writes, as the engine checks an edit. The floor beside them is
// what any validation has to do: OpenSSL digesting each signature's ranges
// and checking its CMS signature.
//
// Then the check a change of the trusted certificates runs on every open
// signed document: a 15,000-page file of about 100 MB signed eight times in
// incremental updates, checked again with the cache of its last check while
// the trusted list flips between the signer's certificate and none; and
// the same file's edit check, which no verdict of the last check answers.
#include <benchmark/benchmark.h>
#include <openssl/cms.h>
#include <openssl/evp.h>
#include <openssl/x509.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "cos/incremental_save.hpp"
#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "organize/document_info.hpp"
#include "sign/sign_pdf.hpp"
#include "sign/test_bytes.hpp"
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

// The names of the empty signature fields a file is made with.
const std::vector<std::string> kFieldNames = {"A", "B", "C"};

// One page and a 50 MB stream of noise the catalog refers to; with
// `empty_fields`, the page also holds kFieldNames' fields, unsigned.
cos::Bytes large_pdf(bool empty_fields = false) {
    const std::string data = sign::testing::noise(kDataBytes);
    std::string fields;
    std::string annots;
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    for (std::size_t i = 0; empty_fields && i < kFieldNames.size(); ++i) {
        const std::string ref = std::to_string(6 + i) + " 0 R ";
        fields += ref;
        pdf.object(static_cast<int>(6 + i),
                   "<< /Type /Annot /Subtype /Widget /FT /Sig /T (" + kFieldNames[i] + ") /Rect [" +
                       std::to_string(20 + 90 * i) + " 20 " + std::to_string(100 + 90 * i) +
                       " 60] /P 3 0 R /F 4 >>");
    }
    const std::string form = empty_fields ? "/AcroForm << /Fields [" + fields + "] >> " : "";
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R " + form + "/Data 5 0 R >>");
    pdf.object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    pdf.object(3, "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 300 200] /Contents 4 0 R " +
                      (empty_fields ? "/Annots [" + fields + "] " : std::string()) + ">>");
    pdf.object(4, "<< /Length 23 >>\nstream\n0 0 1 rg 0 0 10 10 re f\nendstream");
    pdf.object(
        5, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "\nendstream");
    const std::string size = std::to_string(empty_fields ? 6 + kFieldNames.size() : 6);
    pdf.startxref(pdf.table(pdf.all_objects(), "/Size " + size + " /Root 1 0 R"));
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

// The fields made empty, signed last to first: the form lists first the
// signature that covers the most.
const SignedFile& file_signed_in_reverse() {
    static const SignedFile file = [] {
        SignedFile out;
        out.bytes = large_pdf(true);
        for (auto name = kFieldNames.rbegin(); name != kFieldNames.rend(); ++name) {
            sign::SignOptions options;
            options.date = "D:20260101000000Z";
            options.field_name = *name;
            auto signed_bytes = sign::sign_pdf(load(out.bytes), out.identity, options);
            if (!signed_bytes) std::abort();
            out.bytes = std::move(*signed_bytes);
        }
        return out;
    }();
    return file;
}

bool all_of_status(const std::vector<sign::SignatureInfo>& records, std::size_t count,
                   sign::SignatureStatus status) {
    return records.size() == count && std::ranges::all_of(records, [&](const auto& record) {
               return record.status == status;
           });
}

// The first check of `file`, with an empty cache, as an open runs it.
void first_check(benchmark::State& state, const SignedFile& file, std::size_t signatures) {
    const cos::Document document = load(file.bytes);
    const std::vector<sign::Certificate> trusted = {file.identity.certificate};
    for (auto _ : state) {
        sign::SignatureValidationCache cache;
        auto records = sign::verify_signatures(document, *document.file_bytes, trusted, cache);
        if (!all_of_status(records, signatures, sign::SignatureStatus::Valid)) {
            state.SkipWithError("not every signature valid");
        }
        benchmark::DoNotOptimize(records);
    }
}

// What an information edit is checked over: the document's own file buffer
// (signed versions read in place), or the bytes the edit writes (the file
// with an update appended), as the engine checks an edit, whose cache
// entries come from the file's own buffer and are matched to the new one by
// their bytes.
enum class CheckedOver { OwnBytes, WrittenBytes };

// An information edit checked with the cache of the last check.
void edit_check(benchmark::State& state, const SignedFile& file, std::size_t signatures,
                CheckedOver over) {
    cos::Document document = load(file.bytes);
    const std::vector<sign::Certificate> trusted = {file.identity.certificate};
    sign::SignatureValidationCache cache;
    if (!all_of_status(sign::verify_signatures(document, *document.file_bytes, trusted, cache),
                       signatures, sign::SignatureStatus::Valid)) {
        std::abort();
    }
    int edit = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!organize::set_document_info_fields(document, "Title", std::to_string(++edit))) {
            state.SkipWithError("edit failed");
        }
        cos::SharedBytes bytes = document.file_bytes;
        if (over == CheckedOver::WrittenBytes) {
            auto written = cos::save_update(document, {});
            if (!written) std::abort();
            bytes = cos::share_bytes(std::move(*written));
        }
        state.ResumeTiming();
        auto records = sign::verify_signatures(document, bytes, trusted, cache);
        if (!all_of_status(records, signatures, sign::SignatureStatus::Valid)) {
            state.SkipWithError("not every signature valid");
        }
        benchmark::DoNotOptimize(records);
    }
}

void BM_FirstValidation(benchmark::State& state) { first_check(state, signed_file(), kSignatures); }
BENCHMARK(BM_FirstValidation)->Unit(benchmark::kMillisecond);

// The same first check with the signatures listed opposite to their signing.
void BM_FirstValidationOfFieldsSignedInReverse(benchmark::State& state) {
    first_check(state, file_signed_in_reverse(), kFieldNames.size());
}
BENCHMARK(BM_FirstValidationOfFieldsSignedInReverse)->Unit(benchmark::kMillisecond);

void BM_ValidationAfterInfoEdit(benchmark::State& state) {
    edit_check(state, signed_file(), kSignatures, CheckedOver::OwnBytes);
}
BENCHMARK(BM_ValidationAfterInfoEdit)->Unit(benchmark::kMillisecond);

// The same edit checked over the bytes it writes.
void BM_ValidationOfAnEditsBytes(benchmark::State& state) {
    edit_check(state, signed_file(), kSignatures, CheckedOver::WrittenBytes);
}
BENCHMARK(BM_ValidationOfAnEditsBytes)->Unit(benchmark::kMillisecond);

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

// 15,000 pages in 150 page-tree nodes of 100, each page with a content
// stream of about 6 KB and the one font of the file: about 100 MB.
constexpr int kManyPages = 15'000;
constexpr int kPagesPerNode = 100;
constexpr int kManySignatures = 8;
constexpr std::size_t kManyPageContentBytes = 6'400;

cos::Bytes many_page_pdf() {
    constexpr int nodes = kManyPages / kPagesPerNode;
    constexpr std::uint32_t font = 3;
    constexpr std::uint32_t first_node = 4;
    constexpr std::uint32_t first_page = first_node + nodes;
    cos::testing::PdfBuilder pdf("%PDF-1.7\n");
    pdf.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    std::string node_refs;
    for (int k = 0; k < nodes; ++k) node_refs += std::to_string(first_node + k) + " 0 R ";
    pdf.object(2, "<< /Type /Pages /Kids [" + node_refs + "] /Count " + std::to_string(kManyPages) +
                      " >>");
    pdf.object(font, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int k = 0; k < nodes; ++k) {
        std::string kids;
        for (int i = 0; i < kPagesPerNode; ++i) {
            kids += std::to_string(first_page + 2 * (k * kPagesPerNode + i)) + " 0 R ";
        }
        pdf.object(first_node + k, "<< /Type /Pages /Parent 2 0 R /Kids [" + kids + "] /Count " +
                                       std::to_string(kPagesPerNode) + " >>");
    }
    for (int i = 0; i < kManyPages; ++i) {
        const std::uint32_t page = first_page + 2 * i;
        pdf.object(page, "<< /Type /Page /Parent " +
                             std::to_string(first_node + i / kPagesPerNode) +
                             " 0 R /MediaBox [0 0 612 792] /Resources << /Font << /F1 " +
                             std::to_string(font) + " 0 R >> >> /Contents " +
                             std::to_string(page + 1) + " 0 R >>");
        std::string content;
        for (int line = 0; content.size() < kManyPageContentBytes; ++line) {
            content += "BT /F1 10 Tf 40 " + std::to_string(760 - 12 * (line % 60)) + " Td (Page " +
                       std::to_string(i + 1) + " line " + std::to_string(line) +
                       " of the long report) Tj ET\n";
        }
        pdf.stream(page + 1, "", content);
    }
    pdf.startxref(
        pdf.table(pdf.all_objects(),
                  "/Size " + std::to_string(first_page + 2 * kManyPages) + " /Root 1 0 R"));
    const std::string text = pdf.str();
    return cos::Bytes(text.begin(), text.end());
}

// Each signature is its own incremental update with a field shown on a
// page of its own, as eight signers one after another would leave it.
const SignedFile& many_page_signed_file() {
    static const SignedFile file = [] {
        SignedFile out;
        out.bytes = many_page_pdf();
        for (int i = 0; i < kManySignatures; ++i) {
            sign::SignOptions options;
            options.date = "D:20260101000000Z";
            options.page = static_cast<std::size_t>(i) * (kManyPages / kManySignatures);
            options.rect = std::array<double, 4>{40, 40, 240, 100};
            auto signed_bytes = sign::sign_pdf(load(out.bytes), out.identity, options);
            if (!signed_bytes) std::abort();
            out.bytes = std::move(*signed_bytes);
        }
        return out;
    }();
    return file;
}

// The document's last check ran with no trusted certificate (as an open
// does before any is added); each turn is one change of the list, checked
// over the same document, bytes and cache as the engine's check thread.
void BM_RecheckAfterTrustChange(benchmark::State& state) {
    const SignedFile& file = many_page_signed_file();
    const cos::Document document = load(file.bytes);
    const std::vector<sign::Certificate> signer = {file.identity.certificate};
    sign::SignatureValidationCache cache;
    if (!all_of_status(sign::verify_signatures(document, *document.file_bytes, {}, cache),
                       kManySignatures, sign::SignatureStatus::Unknown)) {
        std::abort();
    }
    bool trusting = false;
    for (auto _ : state) {
        trusting = !trusting;
        const std::span<const sign::Certificate> trusted =
            trusting ? std::span(signer) : std::span<const sign::Certificate>();
        auto records = sign::verify_signatures(document, *document.file_bytes, trusted, cache);
        if (!all_of_status(
                records, kManySignatures,
                trusting ? sign::SignatureStatus::Valid : sign::SignatureStatus::Unknown)) {
            state.SkipWithError("not eight signatures of the expected verdict");
        }
        benchmark::DoNotOptimize(records);
    }
    state.counters["file_MB"] = static_cast<double>(file.bytes.size()) / 1e6;
}
BENCHMARK(BM_RecheckAfterTrustChange)->Unit(benchmark::kMillisecond);

// The same file's first check, with an empty cache, as an open runs it.
void BM_FirstCheckOfManyPages(benchmark::State& state) {
    first_check(state, many_page_signed_file(), kManySignatures);
}
BENCHMARK(BM_FirstCheckOfManyPages)->Unit(benchmark::kMillisecond);

// An information edit on the same file checked over the bytes it writes,
// with the cache of the last check, as the engine checks an edit: the
// document has a change in memory, so every signature's later changes are
// classified again.
void BM_EditCheckOfManyPages(benchmark::State& state) {
    edit_check(state, many_page_signed_file(), kManySignatures, CheckedOver::WrittenBytes);
}
BENCHMARK(BM_EditCheckOfManyPages)->Unit(benchmark::kMillisecond);

}  // namespace
