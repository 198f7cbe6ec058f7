// Saving a 1,000-page document from the interface (commit, save, reopen
// check, atomic write, reload), as an incremental update and as a whole
// rewrite, beside `qpdf in.pdf out.pdf` (libqpdf: processFile, QPDFWriter).
#define POINTERHOLDER_TRANSITION 4
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>
#include <string>
#include <vector>

#include "engine/document_edit.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/app/saving.hpp"

namespace {

using namespace ts;

// The file is built with this many pages and the item counts use the same number, so items per
// second read as pages per second in all three benchmarks.
constexpr std::size_t kPages = 1000;

// A folder with the 1,000-page file, made once per program.
const std::filesystem::path& folder() {
    // The directory name is fixed, so a later run of the program meets it again:
    // create_directories accepts an existing one, and the output stream truncates the old in.pdf.
    static const std::filesystem::path made = [] {
        std::filesystem::path dir = std::filesystem::temp_directory_path() / "ts-bench-save-tab";
        std::filesystem::create_directories(dir);
        const auto bytes = render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>(
            kPages, {"/MediaBox [0 0 612 792]", "<< >>", "0 0 1 rg 72 72 300 200 re f"}));
        // The stream is a temporary, closed and so flushed at the end of this statement. The
        // callers copy or parse the file right after.
        std::ofstream(dir / "in.pdf", std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return dir;
    }();
    return made;
}

// Each round turns one page first (untimed), so every save has a change.
void save_rounds(benchmark::State& state, bool rewrite) {
    const std::string source = (folder() / "in.pdf").string();
    const std::string own = (folder() / "own.pdf").string();
    // The incremental case saves onto own.pdf itself, so each call starts from a fresh copy;
    // otherwise the updates of an earlier call would still be in it.
    std::filesystem::copy_file(source, own, std::filesystem::copy_options::overwrite_existing);
    ui::App app = ui::default_app();
    ui::open_paths(area_scope(app), own);
    const std::string target = rewrite ? (folder() / "rewritten.pdf").string() : own;
    for (auto _ : state) {
        state.PauseTiming();
        ui::apply_edit(ui::edit_scope(app), engine::edits::RotatePages{{0}, 90});
        state.ResumeTiming();
        // SkipWithError marks the run as failed but does not end the loop, hence the break.
        if (!ui::save_tab(app, app.documents.tabs[0].document_id, target, rewrite)) {
            state.SkipWithError("save failed");
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}

void BM_SaveTabIncremental(benchmark::State& state) { save_rounds(state, false); }
BENCHMARK(BM_SaveTabIncremental)->Unit(benchmark::kMillisecond);

void BM_SaveTabRewrite(benchmark::State& state) { save_rounds(state, true); }
BENCHMARK(BM_SaveTabRewrite)->Unit(benchmark::kMillisecond);

void BM_QpdfCopy(benchmark::State& state) {
    const std::string source = (folder() / "in.pdf").string();
    const std::string target = (folder() / "qpdf.pdf").string();
    for (auto _ : state) {
        // QPDF still reads objects from the source while the writer runs, so the target must be
        // another file. The writer refers to the document and, declared second, is destroyed
        // first.
        QPDF pdf;
        pdf.processFile(source.c_str());
        QPDFWriter writer(pdf, target.c_str());
        writer.write();
    }
    state.SetItemsProcessed(state.iterations() * kPages);
}
BENCHMARK(BM_QpdfCopy)->Unit(benchmark::kMillisecond);

}  // namespace
