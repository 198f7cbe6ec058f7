#pragma once
// MuPDF rewriting page 1's content through its sanitizing filter, timed
// alone (opening and dropping the document are left out): the reference
// the content-rewriting benchmarks are read beside.
#include <benchmark/benchmark.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>

namespace ts::bench {

inline void time_mupdf_filter_page_contents(benchmark::State& state, const std::string& file) {
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    for (auto _ : state) {
        state.PauseTiming();
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        fz_drop_stream(ctx, stream);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        state.ResumeTiming();
        pdf_filter_options options{};
        options.sanitize = 1;
        pdf_filter_page_contents(ctx, doc, page, &options);
        state.PauseTiming();
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        state.ResumeTiming();
    }
    fz_drop_context(ctx);
}

}  // namespace ts::bench
