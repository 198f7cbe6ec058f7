// Regenerating widget appearances: 1,000 fields (half text, half check
// boxes, none with /AP) on 10 pages, redrawn by regenerate_field_appearances
// from one read of the form and, beside it, by MuPDF's pdf_update_widget on
// the same bytes. Also one multiline text field holding 1 MB at automatic
// size, the case that wraps the value up to 17 times.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <optional>
#include <string>
#include <vector>

#include "cos/open.hpp"
#include "forms/field_regeneration.hpp"
#include "forms/field_tree.hpp"

namespace {

using namespace ts;

constexpr int kPages = 10;

// Catalog 1, pages 2, page objects from 3; fields from 1000, each its own
// widget. Even fields are text fields, odd ones check boxes.
std::string form_file(int fields, const std::string& text_value, std::uint32_t text_flags) {
    std::string out = "%PDF-1.7\n";
    std::vector<std::size_t> offsets;
    auto object = [&](int number, const std::string& body) {
        offsets.push_back(out.size());
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    };
    std::string field_list;
    for (int i = 0; i < fields; ++i) field_list += fmt::format("{} 0 R ", 1000 + i);
    object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /DA (/Helv 0 "
                          "Tf 0 g) >> >>",
                          field_list));
    std::string kids;
    for (int p = 0; p < kPages; ++p) kids += fmt::format("{} 0 R ", 3 + p);
    object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kPages));
    const int per_page = (fields + kPages - 1) / kPages;
    for (int p = 0; p < kPages; ++p) {
        std::string annots;
        for (int i = p * per_page; i < std::min(fields, (p + 1) * per_page); ++i) {
            annots += fmt::format("{} 0 R ", 1000 + i);
        }
        object(3 + p, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots "
                                  "[{}] >>",
                                  annots));
    }
    for (int i = 0; i < fields; ++i) {
        const double y = 700 - (i % 100) * 6;
        const std::string kind = i % 2 == 0
                                     ? fmt::format("/FT /Tx /Ff {} /V ({})", text_flags, text_value)
                                     : std::string("/FT /Btn /V /Yes /AS /Yes");
        object(1000 + i,
               fmt::format("<< /Type /Annot /Subtype /Widget /T (field{}) /Rect [{} {} {} {}] "
                           "/MK << /BC [0] >> {} >>",
                           i, 50 + (i % 7) * 70, y, 110 + (i % 7) * 70, y + 20, kind));
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

cos::Document open(const std::string& file) {
    return cos::load_document(cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

void regenerate_all(benchmark::State& state, const std::string& file) {
    std::size_t widgets = 0;
    std::optional<cos::Document> opened;
    for (auto _ : state) {
        // Opening and dropping the document are left out, as for MuPDF below.
        state.PauseTiming();
        opened.reset();
        opened = open(file);
        state.ResumeTiming();
        cos::Document& document = *opened;
        const forms::FormFields form = forms::read_form_fields(document);
        benchmark::DoNotOptimize(forms::regenerate_field_appearances(document, form.fields));
        widgets = 0;
        for (const forms::FormField& field : form.fields) widgets += field.widgets.size();
    }
    state.counters["widgets"] = static_cast<double>(widgets);
}

void BM_RegenerateFieldAppearances(benchmark::State& state) {
    regenerate_all(state, form_file(static_cast<int>(state.range(0)), "value", 0));
}
BENCHMARK(BM_RegenerateFieldAppearances)->Arg(1000)->Unit(benchmark::kMillisecond);

// MuPDF marks every widget of every page for a new appearance and builds it.
void BM_MupdfUpdateWidgets(benchmark::State& state) {
    const std::string file = form_file(static_cast<int>(state.range(0)), "value", 0);
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::size_t widgets = 0;
    for (auto _ : state) {
        state.PauseTiming();
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        state.ResumeTiming();
        widgets = 0;
        for (int i = 0, n = pdf_count_pages(ctx, doc); i < n; ++i) {
            pdf_page* page = pdf_load_page(ctx, doc, i);
            for (pdf_annot* w = pdf_first_widget(ctx, page); w; w = pdf_next_widget(ctx, w)) {
                pdf_dirty_annot(ctx, w);
                benchmark::DoNotOptimize(pdf_update_widget(ctx, w));
                ++widgets;
            }
            fz_drop_page(ctx, &page->super);
        }
        state.PauseTiming();
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        state.ResumeTiming();
    }
    fz_drop_context(ctx);
    state.counters["widgets"] = static_cast<double>(widgets);
}
BENCHMARK(BM_MupdfUpdateWidgets)->Arg(1000)->Unit(benchmark::kMillisecond);

// One multiline field of 1 MB of words that never fit: 17 wraps of the value.
void BM_RegenerateHugeMultiline(benchmark::State& state) {
    std::string words;
    while (words.size() < 1'000'000) words += "lorem ipsum dolor ";
    regenerate_all(state, form_file(1, words, 0x1000));
}
BENCHMARK(BM_RegenerateHugeMultiline)->Unit(benchmark::kMillisecond);

}  // namespace
