// Reading a form's field tree: a 10,000-field form on 100 pages read by
// read_form_fields and, beside it, MuPDF's widget walk of the same bytes;
// a flat /Fields of 100,000 fields; and one compressed bomb that every
// field names as its value and its format script.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>
#include <zlib.h>

#include <string>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "forms/field_tree.hpp"
#include "forms/stream_texts.hpp"

namespace {

using namespace ts;

// Catalog 1, pages 2, page objects from 3; fields from 1000, each its own
// widget on page (i / per_page) when there are pages.
std::string form_file(int fields, int pages, const std::string& extra_field_entries = "",
                      const std::string& extra_objects = "") {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    auto object = [&](int number, const std::string& body) {
        if (offsets.size() <= static_cast<std::size_t>(number)) offsets.resize(number + 1, 0);
        offsets[number] = out.size();
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    };
    std::string field_list;
    for (int i = 0; i < fields; ++i) field_list += fmt::format("{} 0 R ", 1000 + i);
    object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /DA (/Helv 0 "
                          "Tf 0 g) >> >>",
                          field_list));
    std::string kids;
    for (int p = 0; p < pages; ++p) kids += fmt::format("{} 0 R ", 3 + p);
    object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, pages));
    const int per_page = pages > 0 ? (fields + pages - 1) / pages : 0;
    for (int p = 0; p < pages; ++p) {
        std::string annots;
        for (int i = p * per_page; i < std::min(fields, (p + 1) * per_page); ++i) {
            annots += fmt::format("{} 0 R ", 1000 + i);
        }
        object(3 + p, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Tabs /R "
                                  "/Annots [{}] >>",
                                  annots));
    }
    out += extra_objects;
    for (int i = 0; i < fields; ++i) {
        const double y = 700 - (i % 100) * 6;
        object(1000 + i,
               fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (field{}) /V (value {}) "
                           "/Rect [{} {} {} {}] {} >>",
                           i, i, 50 + (i % 7) * 70, y, 110 + (i % 7) * 70, y + 5,
                           extra_field_entries));
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

cos::SharedBytes bytes_of(const std::string& text) {
    return cos::share_bytes(cos::Bytes(text.begin(), text.end()));
}

// With `count_load` the time includes opening the bytes (as MuPDF's walk
// below does); otherwise only reading the fields of a freshly opened document.
void read_fields(benchmark::State& state, const std::string& file, bool count_load) {
    const cos::SharedBytes bytes = bytes_of(file);
    std::size_t fields = 0;
    for (auto _ : state) {
        // A fresh document each time, so no object is read from a warm cache.
        if (!count_load) state.PauseTiming();
        cos::Document document =
            cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit)
                .value();
        if (!count_load) state.ResumeTiming();
        forms::FormFields read = forms::read_form_fields(document);
        fields = read.fields.size();
        benchmark::DoNotOptimize(read);
    }
    state.counters["fields"] = static_cast<double>(fields);
}

void BM_OpenAndReadFormFields(benchmark::State& state) {
    read_fields(state, form_file(static_cast<int>(state.range(0)), 100), true);
}
BENCHMARK(BM_OpenAndReadFormFields)->Arg(10'000)->Unit(benchmark::kMillisecond);

void BM_ReadFormFields(benchmark::State& state) {
    read_fields(state, form_file(static_cast<int>(state.range(0)), 100), false);
}
BENCHMARK(BM_ReadFormFields)->Arg(10'000)->Unit(benchmark::kMillisecond);

// MuPDF opens the same bytes and walks each page's widgets, reading every
// field's name and value.
void BM_MupdfWidgetWalk(benchmark::State& state) {
    const std::string file = form_file(static_cast<int>(state.range(0)), 100);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::size_t widgets = 0;
    for (auto _ : state) {
        widgets = 0;
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
            pdf_page* page = pdf_load_page(ctx, doc, i);
            for (pdf_annot* w = pdf_first_widget(ctx, page); w; w = pdf_next_widget(ctx, w)) {
                pdf_obj* obj = pdf_annot_obj(ctx, w);
                char* name = pdf_field_name(ctx, obj);
                benchmark::DoNotOptimize(pdf_field_value(ctx, obj));
                fz_free(ctx, name);
                ++widgets;
            }
            fz_drop_page(ctx, &page->super);
        }
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
    }
    fz_drop_context(ctx);
    state.counters["fields"] = static_cast<double>(widgets);
}
BENCHMARK(BM_MupdfWidgetWalk)->Arg(10'000)->Unit(benchmark::kMillisecond);

// A flat /Fields on no page at all.
void BM_ReadFlatFields(benchmark::State& state) {
    read_fields(state, form_file(static_cast<int>(state.range(0)), 0), false);
}
BENCHMARK(BM_ReadFlatFields)->Arg(10'000)->Arg(100'000)->Unit(benchmark::kMillisecond);

// 300 MiB of blanks in one Flate stream (about 300 KiB), named by every
// field as /V, /DV and /AA /F script: past the decode budget, so it is
// inflated once up to the budget and then absent.
std::string bomb_file(int fields) {
    const std::size_t size = 300u << 20;
    z_stream z{};
    deflateInit(&z, 9);
    std::string packed;
    std::string chunk(1u << 20, ' ');
    char out[1 << 16];
    for (std::size_t done = 0; done < size; done += chunk.size()) {
        z.next_in = reinterpret_cast<Bytef*>(chunk.data());
        z.avail_in = static_cast<uInt>(chunk.size());
        const int flush = done + chunk.size() >= size ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(out);
            z.avail_out = sizeof out;
            deflate(&z, flush);
            packed.append(out, sizeof out - z.avail_out);
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    const std::string objects = fmt::format(
        "900 0 obj\n<< /Filter /FlateDecode /Length {} >>\nstream\n{}\nendstream\nendobj\n"
        "901 0 obj\n<< /S /JavaScript /JS 900 0 R >>\nendobj\n",
        packed.size(), packed);
    return form_file(fields, 100, "/DV 900 0 R /AA << /F 901 0 R /K 901 0 R >>", objects);
}

void BM_ReadBombNamedByEveryField(benchmark::State& state) {
    read_fields(state, bomb_file(static_cast<int>(state.range(0))), false);
}
BENCHMARK(BM_ReadBombNamedByEveryField)->Arg(10'000)->Unit(benchmark::kMillisecond)->Iterations(3);

// The floor under the bomb case: inflating the bomb once, up to the budget.
void BM_InflateBombToBudget(benchmark::State& state) {
    const cos::SharedBytes bytes = bytes_of(bomb_file(1));
    const cos::Document document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit).value();
    const cos::SharedObject bomb = cos::get_object(document, 900);
    for (auto _ : state) {
        benchmark::DoNotOptimize(cos::decode_stream(*bomb->as_stream(), forms::kStreamTextBudget));
    }
}
BENCHMARK(BM_InflateBombToBudget)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
