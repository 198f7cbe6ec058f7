// The optimizer over a 1,000-page file as the engine runs it (images left
// alone, identical resources merged, a full compressed save), beside MuPDF's
// own clean-up save (garbage collection level 3 and compression) of the
// same file; and the space audit of that file.
extern "C" {
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
}

#include <benchmark/benchmark.h>

#include "cos/full_save.hpp"
#include "cos/open.hpp"
#include "optimize/driver.hpp"
#include "optimize/space_audit.hpp"
#include "optimize/testing/many_pages.hpp"
#include "organize/dedupe.hpp"

namespace {

using namespace ts;

// The three benchmarks in this file share this page count, so their times and byte counts describe
// the same input.
constexpr int kPages = 1000;

// The file is generated at the first call and kept in a function-local static. Later calls return
// a reference to the same bytes, so the pointers taken from it below stay valid until the program
// ends.
const cos::SharedBytes& file() {
    static const cos::SharedBytes bytes = optimize::testing::many_page_pdf(kPages);
    return bytes;
}

// The result is dereferenced directly, so this relies on the generated file opening without a
// password.
cos::Document load() {
    return *cos::load_document(file(), cos::OpenCredentials::password(std::nullopt),
                               cos::kFullDecodeLimit);
}

// Going through pointers applies the same change to the color and gray options in place; a loop
// over copies would leave settings untouched. Fields not named here keep their defaults.
optimize::OptimizeSettings images_off() {
    optimize::OptimizeSettings settings;
    for (optimize::ImageOptions* options : {&settings.color_images, &settings.gray_images}) {
        options->downsample = false;
        options->compression = optimize::ImageCompression::RetainExisting;
    }
    settings.merge_image_fragments = false;
    return settings;
}

void BM_OptimizeMergeAndSave(benchmark::State& state) {
    std::size_t size = 0;
    for (auto _ : state) {
        // The optimizer and the merge both change the document, so each round starts from a fresh
        // one. Opening the file is therefore part of the measured time.
        cos::Document document = load();
        // The callback ignores the progress it is given and answers true each time.
        auto report = optimize::run_optimizer(
            document, images_off(), [](const optimize::OptimizeProgress&) { return true; });
        if (!report) state.SkipWithError("the optimizer failed");
        std::vector<cos::Reference> live;
        // The list is collected after the optimizer has run, so it names the objects the document
        // holds at that point, each with its current generation.
        for (std::uint32_t n : cos::object_numbers(document)) {
            live.push_back({n, cos::object_generation(document, n)});
        }
        organize::merge_duplicate_resources(document, live, false);
        cos::SaveOptions options;
        options.compress = true;
        auto bytes = cos::save_document(document, options);
        if (!bytes) state.SkipWithError("the save failed");
        // Declared outside the loop so that the last round's size survives for the counter.
        size = bytes->size();
    }
    state.counters["bytes_before"] = static_cast<double>(file()->size());
    state.counters["bytes_after"] = static_cast<double>(size);
}
BENCHMARK(BM_OptimizeMergeAndSave)->Unit(benchmark::kMillisecond);

void BM_MupdfGarbageCompressSave(benchmark::State& state) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // An empty callback keeps MuPDF's warnings out of the benchmark's output.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::size_t size = 0;
    for (auto _ : state) {
        // The stream reads the shared bytes in place and does not copy them.
        fz_stream* stream = fz_open_memory(ctx, file()->data(), file()->size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_write_options options = pdf_default_write_options;
        // Level 3 also merges identical objects, the counterpart of merge_duplicate_resources
        // above.
        options.do_garbage = 3;
        options.do_compress = 1;
        // One mebibyte (1,048,576 bytes) is only the starting capacity; the buffer grows as the
        // output is written.
        fz_buffer* buffer = fz_new_buffer(ctx, 1 << 20);
        fz_output* out = fz_new_output_with_buffer(ctx, buffer);
        pdf_write_document(ctx, doc, out, &options);
        // Closing flushes what is still pending, so the length is read after this and before the
        // buffer is dropped.
        fz_close_output(ctx, out);
        fz_drop_output(ctx, out);
        size = buffer->len;
        fz_drop_buffer(ctx, buffer);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.counters["bytes_after"] = static_cast<double>(size);
}
BENCHMARK(BM_MupdfGarbageCompressSave)->Unit(benchmark::kMillisecond);

void BM_AuditSpaceUsage(benchmark::State& state) {
    // The audit takes a const document, so one load before the loop serves every round and the
    // time covers the audit alone.
    const cos::Document document = load();
    for (auto _ : state) {
        benchmark::DoNotOptimize(optimize::audit_space_usage(document, file()->size()));
    }
}
BENCHMARK(BM_AuditSpaceUsage)->Unit(benchmark::kMillisecond);

}  // namespace
