// The file watcher: one poll of 64 unchanged watched files (a stamp each),
// beside a plain loop of 64 stat calls; and the frame that applies an
// automatic reload of a 30 MiB file.
#include <benchmark/benchmark.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/app/watched_files.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/test_folder.hpp"

namespace {

using namespace ts::ui;
namespace fs = std::filesystem;

constexpr int kFiles = 64;

// Writes f0.pdf to f63.pdf into a temporary folder. The folder is declared first because the
// constructor body needs its path.
struct WatchedFolder {
    TestFolder folder;
    std::vector<std::string> paths;
    WatchedFolder() {
        for (int i = 0; i < kFiles; ++i) {
            paths.push_back((folder.path() / ("f" + std::to_string(i) + ".pdf")).string());
            // The unnamed stream closes at the end of the statement, so the content is written out
            // before anyone takes the file's stamp.
            std::ofstream(paths.back()) << "%PDF-1.7\n%%EOF\n";
        }
    }
};

void BM_PollSixtyFourFiles(benchmark::State& state) {
    WatchedFolder watched;
    std::vector<WatchRequest> requests;
    for (std::size_t i = 0; i < watched.paths.size(); ++i)
        requests.push_back({watched.paths[i], read_path_stamp(watched.paths[i]), i, 1});
    std::vector<WatchEntry> entries;
    // The list is built once, outside the timing, from stamps taken after the files were written.
    // Each poll therefore finds nothing changed and measures the idle case.
    rebuild_watch_list(entries, requests);
    for (auto _ : state) {
        WatchPoll poll = check_watched_files(entries);
        benchmark::DoNotOptimize(poll.changed.data());
    }
}
BENCHMARK(BM_PollSixtyFourFiles)->Unit(benchmark::kMicrosecond);

void BM_PlainStatSixtyFourFiles(benchmark::State& state) {
    WatchedFolder watched;
    for (auto _ : state) {
        for (const std::string& path : watched.paths) {
            // The word struct is required here, because the function stat hides the type of the
            // same name.
            struct stat info {};
            benchmark::DoNotOptimize(::stat(path.c_str(), &info));
        }
    }
}
BENCHMARK(BM_PlainStatSixtyFourFiles)->Unit(benchmark::kMicrosecond);

// A PDF of about 30 MiB: 30 pages with a 1 MiB stream each.
std::vector<std::uint8_t> large_pdf() {
    // The x's form a PDF comment, which runs to the end of its line. The newline is what lets the
    // drawing operators after it take effect.
    const std::string filler = "% " + std::string(1 << 20, 'x') + "\n0 0 1 rg 20 20 100 50 re f";
    return ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
        30, {"/MediaBox [0 0 200 100]", "<< >>", filler}));
}

// The interface thread's part of an automatic reload: taking the report and
// rebuilding the document from its bytes.
void BM_AutomaticReloadFrameOf30MiB(benchmark::State& state) {
    TestFolder folder;
    const fs::path path = folder.path() / "big.pdf";
    // Held by a shared pointer so that every report can refer to the same buffer.
    const auto bytes = std::make_shared<const std::vector<std::uint8_t>>(large_pdf());
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes->data()), static_cast<long>(bytes->size()));
    App app = default_app();
    app.synchronous_work = true;
    app.user_settings.reload_changed_files = false;
    open_paths(area_scope(app), path.string());
    // Checked before the first tab is read below, since a failed open leaves no tab to index.
    if (app.documents.tabs.empty()) {
        state.SkipWithError("the document did not open");
        return;
    }
    const DocumentId id = app.documents.tabs[0].document_id;
    FileStamp stamp{bytes->size(), 0, 0};
    for (auto _ : state) {
        // Gives each report a stamp that no earlier one had: 1, 2, 3 and so on.
        stamp.modified += 1;
        {
            // Stands in for the watcher's own delivery of a report. The inner block releases the
            // lock before sync_file_watch runs, so the lock is not held while the reports are
            // taken up.
            const std::lock_guard lock(app.file_watcher.reports->lock);
            app.file_watcher.reports->files.push_back({path.string(), stamp, bytes, id, 1});
        }
        sync_file_watch(app);
    }
    state.counters["MiB"] = static_cast<double>(bytes->size()) / (1 << 20);
}
// Five rounds are fixed here instead of letting the library choose a number from the measured
// time.
BENCHMARK(BM_AutomaticReloadFrameOf30MiB)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
