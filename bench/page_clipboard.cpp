// Pasting 500 pages copied from a 1,000-page document into another open
// document (one "Insert pages from" step: reading the source, copying the
// pages, refreshing the tab), beside qpdf writing the same pages after the
// target's page into a new file. One run each.
#include "ui/editing/page_clipboard.hpp"

#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"

namespace {

// Times a paste between two open documents in the app against a qpdf command that builds the same
// 501 pages. Both benchmarks use the two files that folder() writes on its first call, which falls
// outside the measured time in either case. The app benchmark sets up and tears down a whole App
// with timing paused, so that only paste_pages is counted, whereas the qpdf one times the complete
// command.
constexpr std::size_t kSourcePages = 1000;
constexpr std::size_t kCopied = 500;

std::filesystem::path write_pdf(const std::filesystem::path& path, std::size_t pages) {
    const auto bytes = ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
        pages, {"/MediaBox [0 0 612 792]", "<< >>", "0 0 1 rg 20 20 100 50 re f"}));
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before anyone opens the path.
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    return path;
}

const std::filesystem::path& folder() {
    // A static local is initialized once, so later calls return the same folder without writing
    // the files again.
    static const std::filesystem::path made = [] {
        // mkdtemp replaces the X's in place, so it needs a writable string, not a literal.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ts-page-clipboard-XXXXXX").string();
        const std::filesystem::path path = ::mkdtemp(pattern.data());
        write_pdf(path / "source.pdf", kSourcePages);
        write_pdf(path / "target.pdf", 1);
        return path;
    }();
    return made;
}

void BM_PastePages(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        // The optional lets reset() destroy the app while timing is paused.
        std::optional<ts::ui::App> app(ts::ui::default_app());
        ts::ui::open_paths(area_scope(*app), (folder() / "source.pdf").string());
        for (std::uint64_t i = 0; i < kCopied; ++i)
            app->documents.tabs.back().selected_pages.insert(i);
        ts::ui::copy_or_cut_pages(ts::ui::edit_scope(*app), false);
        // Opened after the copy, because the selection above and the check below both take the
        // last tab: first the source, then the target.
        ts::ui::open_paths(area_scope(*app), (folder() / "target.pdf").string());
        state.ResumeTiming();
        ts::ui::paste_pages(ts::ui::edit_scope(*app));
        state.PauseTiming();
        // The target's own page plus the 500 pasted ones makes 501. On any other count the app's
        // notice, if it has one, becomes the error text.
        if (app->documents.tabs.back().view.page_count != kCopied + 1)
            state.SkipWithError(app->notice.notice.value_or("nothing pasted").c_str());
        app.reset();
        state.ResumeTiming();
    }
}
// Wall time is used in both benchmarks because qpdf works in a child process, whose CPU time would
// not show up in this one's.
BENCHMARK(BM_PastePages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

void BM_QpdfPages(benchmark::State& state) {
    // qpdf counts pages from 1, so 1-500 matches the indices 0 to 499 selected above. target.pdf
    // has no range and is taken whole. If cd fails, && stops the command and the nonzero status is
    // reported.
    const std::string command = "cd '" + folder().string() +
                                "' && qpdf --empty --pages target.pdf source.pdf 1-" +
                                std::to_string(kCopied) + " -- out.pdf";
    for (auto _ : state)
        if (std::system(command.c_str()) != 0) state.SkipWithError("qpdf failed");
}
BENCHMARK(BM_QpdfPages)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

}  // namespace
