// list_newest_pdfs on a folder of 20,000 PDFs beside the plainest walk of
// the same folder (readdir and fstatat of every entry), and one Home page
// frame with 8 pinned folders of 100 rows each shown in full and 50 recent
// files.
#include "ui/home/folder_scan.hpp"

#include <benchmark/benchmark.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "ui/app/app.hpp"
#include "ui/app/main_area.hpp"
#include "ui/home/home_requests.hpp"
#include "ui/testing/test_folder.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace {

using namespace ts::ui;

// Made once per run, removed at exit.
const TestFolder& big_folder() {
    // The folder has to be declared first: statics in a function are initialised in the order they
    // are reached, and filling it needs its path.
    static const TestFolder folder;
    // A static set from a lambda runs the loop on the first call only; later calls go straight to
    // the return.
    static const bool filled = [] {
        for (int i = 0; i < 20000; ++i) {
            const std::string path =
                (folder.path() / ("scan-" + std::to_string(i) + ".pdf")).string();
            // The files stay empty, with only names and attributes to look at. The descriptor is
            // closed at once, as 20,000 open ones could pass the process limit.
            const int fd = ::open(path.c_str(), O_CREAT | O_WRONLY, 0600);
            if (fd >= 0) ::close(fd);
        }
        return true;
    }();
    (void)filled;
    return folder;
}

void BM_ListNewestPdfs(benchmark::State& state) {
    // The first call creates the files, so it is made before the loop to keep that out of the
    // time.
    const std::string folder = big_folder().path().string();
    for (auto _ : state) benchmark::DoNotOptimize(list_newest_pdfs(folder));
}
BENCHMARK(BM_ListNewestPdfs)->Unit(benchmark::kMillisecond);

void BM_PlainReaddirStat(benchmark::State& state) {
    const std::string folder = big_folder().path().string();
    for (auto _ : state) {
        // Opened anew in each iteration, since a directory stream that has reached its end returns
        // no more entries.
        DIR* dir = ::opendir(folder.c_str());
        std::size_t regular = 0;
        while (const dirent* entry = ::readdir(dir)) {
            struct stat st {};
            // The name is looked up relative to the open directory, so no full path is built. The
            // entries "." and ".." come back too and are dropped here as directories.
            if (::fstatat(::dirfd(dir), entry->d_name, &st, 0) == 0 && S_ISREG(st.st_mode)) {
                ++regular;
            }
        }
        ::closedir(dir);
        benchmark::DoNotOptimize(regular);
    }
}
BENCHMARK(BM_PlainReaddirStat)->Unit(benchmark::kMillisecond);

void BM_HomeFrame(benchmark::State& state) {
    ts::ui::testing::WidgetFrame ui(false, ImVec2(1440.0f, 900.0f));
    App app;
    // The paths are made up and the listings filled by hand, so the frame has 800 file rows to
    // show without a scan of the disk.
    for (int f = 0; f < 8; ++f) {
        const std::string folder = "/bench/folder-" + std::to_string(f);
        app.home.pinned_folders.push_back(folder);
        app.home.expanded_folders.push_back(folder);
        FolderListing listing{folder, {}, 250, false};
        for (int i = 0; i < 100; ++i) {
            const std::string name = "Scan " + std::to_string(i) + ".pdf";
            listing.files.push_back(
                {name, folder + "/" + name, 123456, std::chrono::system_clock::now()});
        }
        app.home.folder_listings.push_back(std::move(listing));
    }
    for (int i = 0; i < 50; ++i) {
        app.user_settings.recent_files.push_back(
            {"Report " + std::to_string(i) + ".pdf",
             "/home/u/Documents/Report " + std::to_string(i) + ".pdf", 12, 456789});
    }
    // A scan that never ends keeps these listings in place.
    app.home.folder_scan = std::make_shared<FolderScanSlot>();
    // A second owner, so the slot lives as long as the benchmark even if the page lets go of its
    // own pointer.
    const auto held = app.home.folder_scan;
    const ThemePalette palette = theme_palette(ui.context());
    for (auto _ : state)
        ui.frame([&] {
            // The same `app` serves all iterations, so only the building of the frame is timed,
            // not the setup above.
            show_home_page(palette, app.home, area_scope(app),
                           home_elsewhere(main_area_parts(app)));
        });
}
BENCHMARK(BM_HomeFrame)->Unit(benchmark::kMillisecond);

}  // namespace
