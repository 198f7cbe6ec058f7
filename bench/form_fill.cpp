// Filling a calculated form: 1,000 fill_field_by_name calls, each followed
// by the recalculation of 300 sums of ten inputs each, on one document; and
// beside it MuPDF with its script engine doing the same through
// pdf_set_field_value and pdf_update_page (which recalculates and redraws).
// Then 1, 9 and 99 fills of distinct fields in a form of 100,000 fields,
// beside MuPDF looking each one up and setting its value.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <mupdf/fitz.h>
#include <mupdf/pdf.h>

#include <string>
#include <vector>

#include "cos/open.hpp"
#include "forms/field_lookup.hpp"
#include "forms/field_scripts.hpp"
#include "forms/field_tree.hpp"
#include "forms/form_filling.hpp"

namespace {

using namespace ts;

// Builds PDF forms as plain text in memory, opens them with the project's loader or with MuPDF,
// and times repeated fills while opening and read-back stay outside the clock. Two forms are used:
// a small one whose sums depend on the inputs, and a large one in which finding the field is the
// challenge. Within a benchmark every iteration starts from a newly opened document, because the
// fills change it. The label shows a value read back afterwards, so a run that filled nothing can
// be told from a real one.
constexpr int kInputs = 100;
constexpr int kSums = 300;
constexpr int kFills = 1000;
constexpr int kTerms = 10;

// Wraps at kInputs, so callers can pass a running count: fill 250 goes to In50, and term 300 of
// the sums is In0.
std::string input_name(int i) { return fmt::format("In{}", i % kInputs); }

// Catalog 1, pages 2, page 3; inputs from 1000, sums from 2000, each field
// its own widget.
std::string form_file() {
    // The text gets no cross-reference table, only a trailer naming the root, so a reader has to
    // find the objects by scanning for their "N 0 obj" headers.
    std::string out = "%PDF-1.7\n";
    auto object = [&](int number, const std::string& body) {
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    };
    std::string fields;
    std::string sums;
    for (int i = 0; i < kInputs; ++i) fields += fmt::format("{} 0 R ", 1000 + i);
    for (int j = 0; j < kSums; ++j) sums += fmt::format("{} 0 R ", 2000 + j);
    // /Fields and the page's /Annots list inputs and sums alike, while /CO takes the sums alone.
    fields += sums;
    // MuPDF calculates only the fields /CO lists.
    object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /CO [{}] /DA "
                          "(/Helv 0 Tf 0 g) >> >>",
                          fields, sums));
    object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>",
                          fields));
    auto widget = [&](int number, const std::string& name, int slot, const std::string& extra) {
        // Eight columns of 68 by 12 points. The 400 slots take 50 rows, and the last, slot 399,
        // lands at x 524, y 25, still inside the 612 by 792 page. slot / 8 must stay an integer
        // division, as it is the row number.
        const double x = 20 + (slot % 8) * 72;
        const double y = 760 - (slot / 8) * 15;
        object(number, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T ({}) /P 3 0 R "
                                   "/Rect [{} {} {} {}] /DA (/Helv 8 Tf 0 g) {} >>",
                                   name, x, y, x + 68, y + 12, extra));
    };
    for (int i = 0; i < kInputs; ++i) widget(1000 + i, input_name(i), i, "");
    for (int j = 0; j < kSums; ++j) {
        std::string names;
        for (int t = 0; t < kTerms; ++t) {
            // Sum j adds ten consecutive inputs, wrapping round: Sum0 takes In0 to In9, Sum299
            // takes In99 and then In0 to In8. Over 300 sums each input is used 30 times, so one
            // fill changes the operands of 30 sums.
            names += fmt::format("{}\"{}\"", t ? ", " : "", input_name(j + t));
        }
        // Slots continue after the inputs so that no sum covers one. The doubled backslashes put
        // \( and \) into the file, which a PDF literal string reads as plain parentheses of the
        // script.
        widget(2000 + j, fmt::format("Sum{}", j), kInputs + j,
               fmt::format("/AA << /C << /S /JavaScript /JS (AFSimple_Calculate\\(\"SUM\", new "
                           "Array \\({}\\)\\);) >> >>",
                           names));
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

cos::Document open(const std::string& file) {
    return cos::load_document(cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                              cos::OpenCredentials::password(), cos::kFullDecodeLimit)
        .value();
}

void BM_FillFieldByName(benchmark::State& state) {
    const std::string file = form_file();
    std::string last_sum;
    for (auto _ : state) {
        state.PauseTiming();
        cos::Document document = open(file);
        state.ResumeTiming();
        // Each input is filled ten times and keeps its last value: In0 ends at 900, In9 at 909.
        // Sum0 should therefore read 900 + 901 + ... + 909 = 9045.
        for (int k = 0; k < kFills; ++k) {
            const auto filled = forms::fill_field_by_name(
                document, input_name(k), {forms::FieldValue::Text{std::to_string(k)}},
                forms::pass_through_runner());
            if (!filled) state.SkipWithError(filled.error().message().c_str());
        }
        state.PauseTiming();
        for (const forms::FormField& field : forms::read_form_fields(document).fields) {
            // front() needs at least one value, so a sum without any gives an empty text in the
            // label.
            if (field.name == "Sum0") last_sum = field.value.empty() ? "" : field.value.front();
        }
        state.ResumeTiming();
    }
    state.SetLabel("Sum0 = " + last_sum);
}
// One iteration is already all 1,000 fills, so the reported time is for the whole series, not for
// one fill.
BENCHMARK(BM_FillFieldByName)->Iterations(1)->Unit(benchmark::kMillisecond);

// 100,000 text fields, one widget each, on 100 pages; 99 fills of distinct
// fields one after another.
constexpr int kManyFields = 100'000;
constexpr int kManyPages = 100;

std::string many_fields_file() {
    std::string out = "%PDF-1.7\n";
    auto object = [&](int number, const std::string& body) {
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    };
    // Pages take objects 10 to 109, so the fields start at 110, right after them.
    const int first_field = 10 + kManyPages;
    std::string fields;
    for (int i = 0; i < kManyFields; ++i) fields += fmt::format("{} 0 R ", first_field + i);
    object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /DA "
                          "(/Helv 0 Tf 0 g) >> >>",
                          fields));
    std::string kids;
    for (int p = 0; p < kManyPages; ++p) kids += fmt::format("{} 0 R ", 10 + p);
    object(2, fmt::format("<< /Type /Pages /Kids [{}] /Count {} >>", kids, kManyPages));
    // Divides evenly, 1,000 fields to a page. With a remainder the last fields would be in no
    // page's /Annots, and their /P below would point past the last page object.
    const int per_page = kManyFields / kManyPages;
    for (int p = 0; p < kManyPages; ++p) {
        std::string annots;
        for (int i = 0; i < per_page; ++i)
            annots += fmt::format("{} 0 R ", first_field + p * per_page + i);
        object(10 + p, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] "
                                   "/Annots [{}] >>",
                                   annots));
    }
    for (int i = 0; i < kManyFields; ++i) {
        const double x = 20 + (i % 8) * 72;
        // The row wraps after 50, so positions repeat every 400 fields: F400 lies exactly over F0.
        // Overlap does no harm to lookup by name, and every rectangle stays on the page.
        const double y = 760 - (i / 8 % 50) * 15;
        object(first_field + i,
               fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (F{}) /P {} 0 R "
                           "/Rect [{} {} {} {}] /DA (/Helv 8 Tf 0 g) >>",
                           i, 10 + i / per_page, x, y, x + 68, y + 12));
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

// range(0) fills, each of its own field.
void BM_FillAmongManyFields(benchmark::State& state) {
    const std::string file = many_fields_file();
    std::string last;
    for (auto _ : state) {
        state.PauseTiming();
        cos::Document document = open(file);
        state.ResumeTiming();
        for (int k = 0; k < state.range(0); ++k) {
            // The step of 1,000 picks the first field of each page: F0, F1000, up to F98000 for 99
            // fills. More than 100 fills would ask for F100000, which does not exist.
            const auto filled = forms::fill_field_by_name(document, fmt::format("F{}", k * 1000),
                                                          {forms::FieldValue::Text{"x"}},
                                                          forms::pass_through_runner());
            if (!filled) state.SkipWithError(filled.error().message().c_str());
        }
        state.PauseTiming();
        // The first value() unwraps the lookup and the second is the field's list of values. F0 is
        // filled by k = 0, so the list has a front for any argument of at least 1.
        last = forms::field_named(document, "F0").value().value.front();
        state.ResumeTiming();
    }
    state.SetLabel("F0 = " + last);
}
BENCHMARK(BM_FillAmongManyFields)
    ->Arg(1)
    ->Arg(9)
    ->Arg(99)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// MuPDF doing the same: each field looked up by name and given its value.
void BM_MupdfFillAmongManyFields(benchmark::State& state) {
    const std::string file = many_fields_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    // MuPDF has to repair a file without a cross-reference table and reports that; empty callbacks
    // keep these messages out of the benchmark's output.
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        // Borrowed from the document, like the fields looked up below, so it is not dropped and
        // must not be used after pdf_drop_document.
        pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
        state.ResumeTiming();
        for (int k = 0; k < state.range(0); ++k) {
            // The lookup by name is inside the timed part, as it is in fill_field_by_name. The
            // final 0 of pdf_set_field_value leaves the field's trigger events on.
            pdf_obj* field = pdf_lookup_field(ctx, fields, fmt::format("F{}", k * 1000).c_str());
            if (!field || !pdf_set_field_value(ctx, doc, field, "x", 0))
                state.SkipWithError("MuPDF did not fill the field");
        }
        state.PauseTiming();
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        state.ResumeTiming();
    }
    fz_drop_context(ctx);
}
BENCHMARK(BM_MupdfFillAmongManyFields)
    ->Arg(1)
    ->Arg(9)
    ->Arg(99)
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

void BM_MupdfSetFieldValue(benchmark::State& state) {
    const std::string file = form_file();
    fz_context* ctx = fz_new_context(nullptr, nullptr, FZ_STORE_DEFAULT);
    fz_set_warning_callback(
        ctx, [](void*, const char*) {}, nullptr);
    fz_set_error_callback(
        ctx, [](void*, const char*) {}, nullptr);
    std::string last_sum;
    bool scripts = false;
    for (auto _ : state) {
        state.PauseTiming();
        fz_stream* stream =
            fz_open_memory(ctx, reinterpret_cast<const unsigned char*>(file.data()), file.size());
        pdf_document* doc = pdf_open_document_with_stream(ctx, stream);
        pdf_enable_js(ctx, doc);
        // Tells whether the script engine is there and enabled. It goes into the label because
        // without it the sums are not calculated and the time cannot be compared.
        scripts = pdf_js_supported(ctx, doc);
        pdf_page* page = pdf_load_page(ctx, doc, 0);
        pdf_obj* fields = pdf_dict_getp(ctx, pdf_trailer(ctx, doc), "Root/AcroForm/Fields");
        std::vector<pdf_obj*> inputs;
        for (int i = 0; i < kInputs; ++i) {
            // Looked up before the clock starts, so the loop below times setting and updating
            // without the search for the name.
            inputs.push_back(pdf_lookup_field(ctx, fields, input_name(i).c_str()));
        }
        state.ResumeTiming();
        for (int k = 0; k < kFills; ++k) {
            pdf_set_field_value(ctx, doc, inputs[k % kInputs], std::to_string(k).c_str(), 0);
            pdf_update_page(ctx, page);
        }
        state.PauseTiming();
        // Copied into a std::string while the document is still open, since the returned text
        // belongs to it.
        last_sum = pdf_field_value(ctx, pdf_lookup_field(ctx, fields, "Sum0"));
        fz_drop_page(ctx, &page->super);
        pdf_drop_document(ctx, doc);
        fz_drop_stream(ctx, stream);
        state.ResumeTiming();
    }
    fz_drop_context(ctx);
    state.SetLabel(fmt::format("Sum0 = {}, scripts {}", last_sum, scripts ? "on" : "off"));
}
BENCHMARK(BM_MupdfSetFieldValue)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
