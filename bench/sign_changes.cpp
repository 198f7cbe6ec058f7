// Classifying the changes after a signature: a 20,000-object file with a
// 5,000-object update (every fourth object rewritten, with 2,000 pages and
// their content streams among them) beside MuPDF's own change check of the
// same bytes, both including the opening of the file; and a security store
// whose VRI entries hold arrays of 10,000 direct elements that an update
// extends, the worst case of the element-by-element comparison.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

#include "cos/open.hpp"
#include "cos/testing/pdf_builder.hpp"
#include "sign/changes_since_signing.hpp"

namespace {

using namespace ts;
using cos::testing::PdfBuilder;

constexpr std::uint32_t kObjects = 20'000;
constexpr std::uint32_t kPages = 2'000;

struct TwoRevisions {
    cos::SharedBytes file;
    std::uint64_t signed_length = 0;
};

// Objects 1 and 2 are the catalog and the page tree; 3 .. 2 + 2 * kPages
// pages and content streams in pairs; the rest small dictionaries.
std::string object_body(std::uint32_t n, int revision) {
    if (n == 1) return "<< /Type /Catalog /Pages 2 0 R >>";
    if (n == 2) {
        std::string kids;
        for (std::uint32_t p = 0; p < kPages; ++p) kids += fmt::format("{} 0 R ", 3 + 2 * p);
        return fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages);
    }
    if (n < 3 + 2 * kPages) {
        if ((n - 3) % 2 == 0) {
            return fmt::format(
                "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Contents {} 0 "
                "R /Rotate {} >>",
                n + 1, revision * 90);
        }
        const std::string data = fmt::format("0 0 1 rg {} 0 10 10 re f", revision);
        return fmt::format("<< /Length {} >>\nstream\n{}\nendstream", data.size(), data);
    }
    return fmt::format("<< /Kind /Filler /Index {} /Revision {} >>", n, revision);
}

TwoRevisions two_revisions(const std::function<std::string(std::uint32_t, int)>& body,
                           std::uint32_t objects, std::uint32_t every) {
    PdfBuilder pdf("%PDF-1.7\n");
    for (std::uint32_t n = 1; n <= objects; ++n) pdf.object(n, body(n, 0));
    const std::uint64_t first =
        pdf.table(pdf.all_objects(), fmt::format("/Size {} /Root 1 0 R", objects + 1));
    pdf.startxref(first);
    TwoRevisions out;
    out.signed_length = pdf.size();
    cos::testing::Entries entries;
    for (std::uint32_t n = 3; n <= objects; n += every) {
        entries.emplace_back(n, cos::XrefEntry::in_use(pdf.object(n, body(n, 1)), 0));
    }
    const std::uint64_t second =
        pdf.table(entries, fmt::format("/Size {} /Root 1 0 R /Prev {}", objects + 1, first));
    pdf.startxref(second);
    out.file = pdf.bytes();
    return out;
}

const TwoRevisions& large_update() {
    static const TwoRevisions revisions = two_revisions(object_body, kObjects, 4);
    return revisions;
}

// A security store of 9 VRI entries, each with a direct array of 10,000
// integers (the most whose elements the store's walk of 100,000 steps still
// reaches); the update rewrites each entry with the elements reversed and
// one more, so every element is looked for.
const TwoRevisions& hostile_vri() {
    static const TwoRevisions revisions = two_revisions(
        [](std::uint32_t n, int revision) -> std::string {
            if (n == 1) return "<< /Type /Catalog /Pages 2 0 R /DSS 3 0 R >>";
            if (n == 2) return "<< /Type /Pages /Kids [] /Count 0 >>";
            if (n == 3) {
                std::string vri;
                for (std::uint32_t i = 0; i < 9; ++i) vri += fmt::format("/K{} {} 0 R ", i, 4 + i);
                return "<< /VRI << " + vri + ">> >>";
            }
            // Descending in the update, so that no prefix of the arrays matches.
            std::string elements;
            for (int i = 0; i < 10'000 - 1 + revision; ++i) {
                elements += fmt::format("{} ", revision ? 9'999 - i : i);
            }
            return "<< /Cert [" + elements + "] >>";
        },
        12, 1);
    return revisions;
}

cos::Document load(const cos::SharedBytes& bytes) {
    return *cos::load_document(bytes, cos::OpenCredentials::password(std::nullopt),
                               cos::kFullDecodeLimit);
}

void classify(benchmark::State& state, const TwoRevisions& revisions,
              const sign::ChangeVerdict& expected) {
    const auto prefix = cos::share_bytes(
        cos::Bytes(revisions.file->begin(), revisions.file->begin() + revisions.signed_length));
    for (auto _ : state) {
        const cos::Document current = load(revisions.file);
        sign::ChangeVerdict verdict =
            sign::classify_changes_since_signing(current, load(prefix), false, 2);
        if (verdict != expected) state.SkipWithError("unexpected verdict");
        benchmark::DoNotOptimize(verdict);
    }
}

void BM_ClassifyLargeUpdate(benchmark::State& state) {
    classify(state, large_update(),
             {sign::ChangeVerdict::Kind::NotPermitted, {"page content", "other changes"}});
}
BENCHMARK(BM_ClassifyLargeUpdate)->Unit(benchmark::kMillisecond);

void BM_MupdfValidateChangesLargeUpdate(benchmark::State& state) {
    const TwoRevisions& revisions = large_update();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    for (auto _ : state) {
        fz_buffer* buffer =
            fz_new_buffer_from_shared_data(ctx, revisions.file->data(), revisions.file->size());
        fz_stream* stream = fz_open_buffer(ctx, buffer);
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        benchmark::DoNotOptimize(pdf_validate_changes(ctx, doc, 0));
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        fz_drop_buffer(ctx, buffer);
    }
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfValidateChangesLargeUpdate)->Unit(benchmark::kMillisecond);

void BM_ClassifyHostileVriArrays(benchmark::State& state) {
    classify(state, hostile_vri(),
             {sign::ChangeVerdict::Kind::Permitted, {"document security store"}});
}
BENCHMARK(BM_ClassifyHostileVriArrays)->Unit(benchmark::kMillisecond);

}  // namespace
