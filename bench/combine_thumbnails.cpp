// The Combine picture service: 50 page pictures of one file made through
// the service (one-worker pools, parked and reused, results taken per
// pass) beside MuPDF drawing the same 50 pages at the same scale on one
// thread; and one service pass over 2,000 files whose pictures are all
// cached, the work every frame does while the grid is shown.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>

#include <chrono>
#include <thread>

#include "render/testing/pdf_builder.hpp"
#include "ui/combine_grid/thumbnail_service.hpp"

namespace {

using namespace ts::ui;

constexpr int kPages = 50;
constexpr float kScale = 0.5f;

// Every page has the same filled rectangle and a text with its own number, \"Page 1\" for index 0,
// so no two pages have the same content.
std::vector<std::uint8_t> pages_pdf(int count) {
    std::vector<ts::render::fixtures::TestPage> pages;
    for (int i = 0; i < count; ++i) {
        ts::render::fixtures::TestPage page;
        page.entries = "/MediaBox [0 0 612 792]";
        page.resources =
            "<< /Font << /F1 << /Type /Font /Subtype /Type1 /BaseFont /Helvetica >> >> >>";
        page.content = "0.8 0.1 0.1 rg 50 50 512 300 re f BT /F1 48 Tf 100 500 Td (Page " +
                       std::to_string(i + 1) + ") Tj ET";
        pages.push_back(page);
    }
    return ts::render::fixtures::make_pdf(pages);
}

// Stands in for the texture side of the service: pictures are neither copied nor kept, so the
// benchmarks need no graphics device and leave upload cost out.
class NullTextures final : public TextureStore {
  public:
    ImTextureID upload(const ts::render::RenderResult&) override {
        // Counting up before the handle is returned makes the first one 1, so no picture gets 0,
        // which could be taken for no texture.
        return reinterpret_cast<ImTextureID>(++next_);
    }
    void release(ImTextureID) override {}

  private:
    std::uintptr_t next_ = 0;
};

CombineEntry bench_entry(std::uint64_t id, ts::cos::SharedBytes bytes, std::uint64_t pages) {
    CombineEntry entry;
    entry.id = entry.render_key = id;
    entry.pdf_bytes = std::move(bytes);
    entry.page_count = pages;
    return entry;
}

// The second member, render key and page, is the key under which the benchmark looks for the
// finished picture in the cache. The third ties the request to the buffer's address and the
// entry's revision. The scale is the one the MuPDF benchmark draws at.
ThumbnailRequest page_request(const CombineEntry& entry, std::uint64_t page) {
    return {entry.pdf_bytes,
            {entry.render_key, page},
            {bytes_address_of(entry.pdf_bytes), entry.revision, page, pixel_size_word(320, 400)},
            std::nullopt,
            kScale,
            true};
}

void BM_ServiceFiftyThumbnails(benchmark::State& state) {
    const std::vector<std::uint8_t> pdf = pages_pdf(kPages);
    for (auto _ : state) {
        // State, grid and textures are built anew inside the loop, so each pass starts with an
        // empty cache and has to make all the pictures.
        CombineState combine;
        CombineGridState grid;
        NullTextures textures;
        combine.combine_files.push_back(
            bench_entry(0, std::make_shared<const ts::cos::Bytes>(pdf.begin(), pdf.end()), kPages));
        combine.expanded_files = {0};
        double now = 0.0;
        // Each round asks again for every page still missing, lets the service run once, then
        // sleeps briefly so the workers can draw. The loop ends only when all 50 pages are in the
        // cache, so a page that never arrived would keep it running.
        while (grid.thumbnail_store.cache.size() < static_cast<std::size_t>(kPages)) {
            for (std::uint64_t page = 0; page < kPages; ++page)
                if (!grid.thumbnail_store.cache.contains({0, page}))
                    grid.thumbnail_store.requests.push_back(
                        page_request(combine.combine_files[0], page));
            // The service is given its time as an argument, so the benchmark moves a clock of its
            // own forward by 0.001 each round, whatever the real time spent.
            now += 0.001;
            service_combine_thumbnails(combine, grid, textures, {true, now});
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
    }
}
BENCHMARK(BM_ServiceFiftyThumbnails)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MupdfFiftyPages(benchmark::State& state) {
    const std::vector<std::uint8_t> pdf = pages_pdf(kPages);
    for (auto _ : state) {
        fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
        fz_register_document_handlers(ctx);
        // The stream reads straight from this memory without copying it, so pdf has to outlive the
        // document.
        fz_stream* stream = fz_open_memory(ctx, pdf.data(), pdf.size());
        fz_document* doc = fz_open_document_with_stream(ctx, "pdf", stream);
        // The document holds its own reference to the stream, so ours can go at once.
        fz_drop_stream(ctx, stream);
        for (int i = 0; i < kPages; ++i) {
            // At half scale a 612 x 792 page becomes a pixmap of 306 x 396. The final 1 asks for
            // an alpha channel.
            fz_pixmap* pixmap = fz_new_pixmap_from_page_number(
                ctx, doc, i, fz_scale(kScale, kScale), fz_device_rgb(ctx), 1);
            benchmark::DoNotOptimize(fz_pixmap_samples(ctx, pixmap));
            fz_drop_pixmap(ctx, pixmap);
        }
        // The context goes last because every other drop call needs it.
        fz_drop_document(ctx, doc);
        fz_drop_context(ctx);
    }
}
BENCHMARK(BM_MupdfFiftyPages)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ServicePassOverCachedCards(benchmark::State& state) {
    CombineState combine;
    CombineGridState grid;
    NullTextures textures;
    // All 2,000 entries share one buffer, so the address stored with each cached picture is also
    // that of its entry's bytes.
    const auto bytes = std::make_shared<const ts::cos::Bytes>(64);
    for (std::uint64_t id = 0; id < 2000; ++id) {
        combine.combine_files.push_back(bench_entry(id, bytes, 3));
        // The cache key uses the id because bench_entry makes the render key equal to it. Filling
        // the cache by hand means no picture has to be drawn before the timing starts.
        grid.thumbnail_store.cache[{id, 0}] = {
            textures.upload({}), std::nullopt, {bytes_address_of(bytes), 0, 0, 0}, 0, 4096, 32, 32};
    }
    double now = 0.0;
    for (auto _ : state) {
        now += 0.016;
        benchmark::DoNotOptimize(service_combine_thumbnails(combine, grid, textures, {true, now}));
    }
}
BENCHMARK(BM_ServicePassOverCachedCards)->Unit(benchmark::kMicrosecond);

}  // namespace
