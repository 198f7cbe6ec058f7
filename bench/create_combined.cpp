// One PDF from ten 100-page PDFs held in memory, as "Create a PDF from
// multiple files" makes it (reading the sources, appending their pages,
// writing the result and opening it as a tab), beside qpdf joining the same
// ten files on disk into one.
#include "ui/files/create_combined.hpp"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"

namespace {

constexpr std::size_t kFiles = 10;
constexpr std::size_t kPages = 100;

std::vector<std::uint8_t> source_pdf() {
    return ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
        kPages, {"/MediaBox [0 0 612 792]", "<< >>", "0 0 1 rg 20 20 100 50 re f"}));
}

std::filesystem::path source_folder() {
    static const std::filesystem::path folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ts-combine-XXXXXX").string();
        const std::filesystem::path made = ::mkdtemp(pattern.data());
        const auto bytes = source_pdf();
        for (std::size_t i = 0; i < kFiles; ++i)
            std::ofstream(made / ("part" + std::to_string(i) + ".pdf"), std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        return made;
    }();
    return folder;
}

void BM_CreateCombinedPdf(benchmark::State& state) {
    const auto bytes = source_pdf();
    for (auto _ : state) {
        state.PauseTiming();
        std::optional<ts::ui::App> app(ts::ui::default_app());
        std::vector<ts::ui::ReadFile> files;
        for (std::size_t i = 0; i < kFiles; ++i)
            files.push_back({"part" + std::to_string(i) + ".pdf", bytes});
        state.ResumeTiming();
        ts::ui::create_combined_pdf(app->combined_creations, area_scope(*app), std::move(files));
        if (app->documents.tabs.size() != 1)
            state.SkipWithError(app->notice.notice.value_or("no tab").c_str());
        state.PauseTiming();
        app.reset();  // closing the tab is not part of making it
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CreateCombinedPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_QpdfEmptyPages(benchmark::State& state) {
    const std::filesystem::path folder = source_folder();
    std::string command = "cd '" + folder.string() + "' && qpdf --empty --pages";
    for (std::size_t i = 0; i < kFiles; ++i) command += " part" + std::to_string(i) + ".pdf";
    command += " -- out.pdf";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("qpdf failed");
}
BENCHMARK(BM_QpdfEmptyPages)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
