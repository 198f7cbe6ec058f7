// Importing form data into a large form: 10,000 text fields, each with its
// own widget, filled from one tab-separated file of 10,000 values; and, for
// scale, 1,000 and 3,000, so a run shows the time grow in step with the size.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <string>

#include "cos/open.hpp"
#include "xfdf/field_import.hpp"

namespace {

using namespace ts;

// Catalog 1, pages 2, page 3; fields from 1000, each its own widget.
std::string form_file(int fields) {
    std::string out = "%PDF-1.7\n";
    auto object = [&](int number, const std::string& body) {
        out += fmt::format("{} 0 obj\n{}\nendobj\n", number, body);
    };
    // The same list serves /Fields and /Annots, as each field is its own widget; 10,000 fields
    // take objects 1000 to 10999.
    std::string refs;
    for (int i = 0; i < fields; ++i) refs += fmt::format("{} 0 R ", 1000 + i);
    object(1, fmt::format("<< /Type /Catalog /Pages 2 0 R /AcroForm << /Fields [{}] /DA "
                          "(/Helv 0 Tf 0 g) >> >>",
                          refs));
    object(2, "<< /Type /Pages /Kids [3 0 R] /Count 1 >>");
    object(3, fmt::format("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] /Annots [{}] >>",
                          refs));
    for (int i = 0; i < fields; ++i) {
        const double x = 20 + (i % 8) * 72;
        // Rows wrap after 50, so F400 has the same rectangle as F0 and no widget leaves the page.
        const double y = 760 - (i / 8 % 50) * 15;
        object(1000 + i, fmt::format("<< /Type /Annot /Subtype /Widget /FT /Tx /T (F{}) /P 3 0 R "
                                     "/Rect [{} {} {} {}] /DA (/Helv 8 Tf 0 g) >>",
                                     i, x, y, x + 68, y + 12));
    }
    out += "trailer\n<< /Root 1 0 R >>\n";
    return out;
}

// Writes a line of names and a line of values, matched by column: two fields give "F0", tab, "F1",
// then "value 0", tab, "value 1".
std::string tab_separated_values(int fields) {
    std::string names;
    std::string values;
    for (int i = 0; i < fields; ++i) {
        names += fmt::format("{}F{}", i ? "\t" : "", i);
        values += fmt::format("{}value {}", i ? "\t" : "", i);
    }
    return names + "\n" + values + "\n";
}

void BM_ImportFormData(benchmark::State& state) {
    const int fields = static_cast<int>(state.range(0));
    const std::string file = form_file(fields);
    const std::string data = tab_separated_values(fields);
    // Opened once, outside the clock, and kept as the unfilled original for the copies.
    const cos::Document opened =
        cos::load_document(cos::share_bytes(cos::Bytes(file.begin(), file.end())),
                           cos::OpenCredentials::password(), cos::kFullDecodeLimit)
            .value();
    std::uint64_t filled = 0;
    for (auto _ : state) {
        // Each import needs an unfilled form, otherwise later iterations would overwrite values
        // instead of setting them. The copy is part of the measured time.
        cos::Document document = cos::copy_document(opened);
        const auto summary = xfdf::import_xml_or_text_form_data(document, data);
        // A failed import counts as 0 fields, so the check after the loop reports it along with
        // partial imports. Only the last iteration's count is kept.
        filled = summary ? summary->fields : 0;
        benchmark::DoNotOptimize(document);
    }
    if (filled != static_cast<std::uint64_t>(fields))
        state.SkipWithError("not every value was set");
    state.counters["fields"] = static_cast<double>(fields);
}
BENCHMARK(BM_ImportFormData)->Arg(1000)->Arg(3000)->Arg(10000)->Unit(benchmark::kMillisecond);

}  // namespace
