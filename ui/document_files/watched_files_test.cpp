/*
 * These tests drive the file watch from a file rewritten on disk to the document shown in its tab.
 * Most use a WatchedApp, whose synchronous polling lets a test call sync_file_watch a set number
 * of times and then look at the result. Some put reports or a reload request straight into the
 * FileWatcher, to reach cases the disk alone would not give. The last ones run real frames with a
 * window, a worker and the watch thread, and so wait for results up to a deadline.
 */
#include "ui/document_files/watched_files.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/render_settings.hpp"
#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/file_watch/file_watcher.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/sample_pdf_files.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// Writes a PDF of `pages` pages with a write time of its own.
void write_version(const fs::path& path, std::size_t pages, int version) {
    // The new file is finished beside the old one and renamed over it, so the path changes from
    // one whole version to the next with its write time already set.
    const fs::path temporary = path.string() + ".tmp";
    testing::write_pdf(temporary, pages);
    // The version is added as seconds, so versions written within the same clock tick still get
    // different stamps: version 1 lies about a second after version 0.
    fs::last_write_time(temporary,
                        fs::file_time_type::clock::now() + std::chrono::seconds(version));
    fs::rename(temporary, path);
}

// An App that polls on the interface thread, with one open document.
struct WatchedApp {
    // The folder is declared first, because path is built from it, and so it is destroyed after
    // the app that has its file open.
    TestFolder folder;
    fs::path path = folder.path() / "a.pdf";
    App app = default_app();

    explicit WatchedApp(std::size_t pages = 1) {
        // Set before the file is opened, so that the document is there when the constructor
        // returns; tab() throws without one.
        app.synchronous_work = true;
        write_version(path, pages, 0);
        open_paths(area_scope(app), path.string());
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    engine::Session& session() { return *session_of(app.documents, tab().document_id); }
    // Frames until the change has been confirmed and applied.
    void frames(int count = 3) {
        for (int i = 0; i < count; ++i) sync_file_watch(app.files, area_scope(app));
    }
};

TEST(FileWatcher, RegistrationRaisesTheGenerationAndKeepsStamps) {
    FileWatcher watcher;
    const FileStamp stamp{10, 1, 2};
    // Registering without a stamp still counts as a registration but leaves nothing to compare
    // with.
    EXPECT_EQ(watch_document_file(watcher, 4, std::nullopt), 1u);
    EXPECT_FALSE(watcher.known_stamps.contains(4));
    EXPECT_EQ(watch_document_file(watcher, 4, stamp), 2u);
    EXPECT_EQ(watcher.known_stamps.at(4), stamp);
    EXPECT_EQ(watcher.saved_stamps.at(4), stamp);
    // Each document counts its own registrations, so document 5 starts at 1 although document 4 is
    // at 2.
    EXPECT_EQ(watch_document_file(watcher, 5, stamp), 1u);
}

TEST(FileWatcher, ChangedOnDiskOnlyAgainstTheSavedStamp) {
    WatchedApp w;
    const DocumentId id = w.tab().document_id;
    const std::string path = w.path.string();
    EXPECT_FALSE(file_changed_on_disk(w.app.file_watcher, id, path));
    // A document that was never registered has no saved stamp, so nothing can be said to have
    // changed.
    EXPECT_FALSE(file_changed_on_disk(w.app.file_watcher, id + 1, path));
    write_version(w.path, 2, 1);
    EXPECT_TRUE(file_changed_on_disk(w.app.file_watcher, id, path));
    fs::remove(w.path);
    // A file that is gone does not count as changed, although it did just before with its second
    // version.
    EXPECT_FALSE(file_changed_on_disk(w.app.file_watcher, id, path));
}

TEST(FileWatcher, WatchRequestNamesTheSessionFile) {
    WatchedApp w;
    const DocumentId id = w.tab().document_id;
    const auto request = watch_request_for(w.app.documents, w.app.file_watcher, id);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->path, w.path.string());
    EXPECT_EQ(request->stamp, read_path_stamp(w.path.string()));
    // Opening the file registered it once, hence generation 1.
    EXPECT_EQ(request->generation, 1u);
    EXPECT_FALSE(watch_request_for(w.app.documents, w.app.file_watcher, id + 1));
    // A document without a file has nothing to watch, even though its session is still open.
    w.session().file_path.reset();
    EXPECT_FALSE(watch_request_for(w.app.documents, w.app.file_watcher, id));
}

TEST(FileWatcher, ARewrittenFileReloadsKeepingTheView) {
    WatchedApp w(10);
    ASSERT_EQ(w.tab().view.page_count, 10u);
    w.tab().view.zoom = 2.5f;
    w.tab().view.zoom_mode = ZoomMode::Custom;
    w.tab().view.current_page = 8;
    w.tab().view.back_history = {1, 9};
    w.tab().highlight_fields = true;
    // Frames over the untouched file come first, to show that polling alone does not reload it.
    w.frames();
    EXPECT_EQ(w.tab().view.page_count, 10u) << "nothing changed yet";

    write_version(w.path, 3, 1);
    w.frames();
    const ViewState& view = w.tab().view;
    EXPECT_EQ(view.page_count, 3u);
    EXPECT_EQ(w.tab().pages.size(), 3u);
    EXPECT_EQ(view.zoom, 2.5f);
    EXPECT_EQ(view.zoom_mode, ZoomMode::Custom);
    // Page indexes count from 0. With 3 pages the last is 2, so page 8 becomes 2, and in the
    // history 9 becomes 2 while 1 stays.
    EXPECT_EQ(view.current_page, 2u);
    EXPECT_EQ(view.back_history, (std::vector<std::uint64_t>{1, 2}));
    EXPECT_TRUE(w.tab().highlight_fields) << "the fields stay highlighted";
    EXPECT_FALSE(w.tab().changed_on_disk);
    EXPECT_EQ(w.app.file_watcher.known_stamps.at(w.tab().document_id),
              read_path_stamp(w.path.string()));
}

// After a reload that took the file's new version the document holds what
// is on disk, so saving over it asks nothing; a version only marked (the
// document has unsaved changes), or one that did not load, still counts as
// changed.
TEST(FileWatcher, AReloadedVersionIsNoLongerAChangeOnDisk) {
    // Each case changes the file once and differs in what the app can do with it. The last column
    // gives both expectations: a version that still counts as changed was not taken, so the tab
    // keeps its 2 pages instead of showing 3.
    const struct {
        const char* what;
        bool unsaved;
        bool damaged;
        bool changed;
    } cases[] = {
        {"reloaded", false, false, false},
        {"marked", true, false, true},
        {"not loadable", false, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WatchedApp w(2);
        w.session().dirty = c.unsaved;
        if (c.damaged) {
            // The stream is a temporary, closed at the end of this statement, so the write time
            // set next is not overwritten by a late flush.
            std::ofstream(w.path) << "not a PDF";
            fs::last_write_time(w.path, fs::file_time_type::clock::now() + 1s);
        } else {
            write_version(w.path, 3, 1);
        }
        w.frames();
        EXPECT_EQ(w.tab().view.page_count, c.changed ? 2u : 3u);
        EXPECT_EQ(file_changed_on_disk(w.app.file_watcher, w.tab().document_id, w.path.string()),
                  c.changed);
    }
}

TEST(FileWatcher, AReloadKeepsTheReadingColours) {
    WatchedApp w;
    const render::ReadingParams white_on_black{{255, 255, 255}, {0, 0, 0}, false, true};
    ASSERT_TRUE(
        engine::set_reading_params(w.app.documents.engine, w.tab().document_id, white_on_black));
    write_version(w.path, 2, 1);
    w.frames();
    // The page count proves that the reload took place; without it the colours could match simply
    // because nothing was replaced.
    ASSERT_EQ(w.tab().view.page_count, 2u);
    EXPECT_EQ(w.session().render_options.reading_params, white_on_black);
}

TEST(FileWatcher, UnsavedChangesAreMarkedNotReloaded) {
    WatchedApp w(2);
    w.session().dirty = true;
    write_version(w.path, 5, 1);
    w.frames();
    EXPECT_TRUE(w.tab().changed_on_disk);
    EXPECT_EQ(w.tab().view.page_count, 2u);

    // The same version again is dropped: its stamp is already known.
    w.tab().changed_on_disk = false;
    const DocumentId id = w.tab().document_id;
    const auto stamp = read_path_stamp(w.path.string());
    {
        const std::lock_guard lock(w.app.file_watcher.reports->lock);
        // Path, document and generation 1 all fit, which leaves the known stamp as the only reason
        // to drop this report.
        w.app.file_watcher.reports->files.push_back(
            {w.path.string(), *stamp, std::make_shared<const cos::Bytes>(), id, 1});
    }
    w.frames(1);
    EXPECT_FALSE(w.tab().changed_on_disk);

    // The banner's Reload reads the file and takes the new version.
    w.app.file_watcher.reload_request = id;
    w.frames(1);
    EXPECT_EQ(w.tab().view.page_count, 5u);
    EXPECT_FALSE(w.app.file_watcher.reload_request);
    // The reload registered the file anew, so reports made for generation 1 no longer count.
    EXPECT_EQ(w.app.file_watcher.generations.at(id), 2u);
}

TEST(FileWatcher, StaleOrForeignReportsAreDropped) {
    WatchedApp w(2);
    const DocumentId id = w.tab().document_id;
    const auto new_bytes = std::make_shared<const cos::Bytes>(testing::pdf_bytes(4));
    // A stamp unlike the known one, so that the cases below are not dropped merely as a version
    // already seen.
    const FileStamp other{1, 2, 3};
    // Each report is wrong in one respect only: generation 0 instead of 1, a longer path, or an id
    // that no tab has.
    const struct {
        const char* name;
        ChangedFile report;
    } cases[] = {
        {"old generation", {w.path.string(), other, new_bytes, id, 0}},
        {"other path", {w.path.string() + "x", other, new_bytes, id, 1}},
        {"closed document", {w.path.string(), other, new_bytes, id + 7, 1}},
    };
    for (const auto& c : cases) {
        {
            const std::lock_guard lock(w.app.file_watcher.reports->lock);
            w.app.file_watcher.reports->files.push_back(c.report);
        }
        w.frames(1);
        EXPECT_EQ(w.tab().view.page_count, 2u) << c.name;
    }
    {
        const std::lock_guard lock(w.app.file_watcher.reports->lock);
        // The same bytes with everything fitting are taken. The 4 pages come from the report
        // itself, as the file on disk still has 2, and they show that the bytes above were
        // loadable.
        w.app.file_watcher.reports->files.push_back({w.path.string(), other, new_bytes, id, 1});
    }
    w.frames(1);
    EXPECT_EQ(w.tab().view.page_count, 4u);
}

TEST(FileWatcher, ReloadRequestOfAnUnreadableFileOnlyTellsWhy) {
    WatchedApp w(2);
    fs::remove(w.path);
    // A folder under the file's name makes the path exist but keeps it from being read as a file.
    fs::create_directory(w.path);
    w.app.file_watcher.reload_request = w.tab().document_id;
    w.frames(1);
    ASSERT_TRUE(w.app.notice.notice);
    // Only the beginning is compared, as the reason after it can differ between systems.
    EXPECT_TRUE(w.app.notice.notice->starts_with("Couldn't read a.pdf: ")) << *w.app.notice.notice;
    EXPECT_EQ(w.tab().view.page_count, 2u);
}

TEST(FileWatcher, DamagedNewVersionKeepsTheDocument) {
    WatchedApp w(2);
    // No frame is needed after the call: with synchronous work the outcome is there when it
    // returns.
    reload_tab_from_bytes(w.app.files.reloads, area_scope(w.app), 0,
                          std::make_shared<const cos::Bytes>(cos::Bytes{'x'}));
    ASSERT_TRUE(w.app.notice.notice);
    EXPECT_TRUE(w.app.notice.notice->starts_with("Couldn't reload a.pdf: "))
        << *w.app.notice.notice;
    EXPECT_EQ(w.tab().view.page_count, 2u);
    // There is one tab, so index 5 is out of range and even a good PDF changes nothing.
    reload_tab_from_bytes(w.app.files.reloads, area_scope(w.app), 5,
                          std::make_shared<const cos::Bytes>(testing::pdf_bytes(1)));
    EXPECT_EQ(w.tab().view.page_count, 2u);
}

TEST(FileWatcher, TurningWatchingOffOrClosingTabsEmptiesTheList) {
    WatchedApp w;
    w.frames(1);
    EXPECT_EQ(w.app.file_watcher.current_list.size(), 1u);
    w.app.user_settings.reload_changed_files = false;
    w.frames(1);
    EXPECT_TRUE(w.app.file_watcher.current_list.empty());
    EXPECT_TRUE(w.app.file_watcher.synchronous_entries.empty());

    w.app.user_settings.reload_changed_files = true;
    // This frame fills the list again. Without it the list would be empty before and after the
    // closing, and sync_file_watch forgets closed documents only when the list changes.
    w.frames(1);
    close_tab(area_scope(w.app), 0);
    w.frames(1);
    EXPECT_TRUE(w.app.file_watcher.current_list.empty());
    EXPECT_TRUE(w.app.file_watcher.generations.empty());
    EXPECT_TRUE(w.app.file_watcher.known_stamps.empty());
    EXPECT_TRUE(w.app.file_watcher.saved_stamps.empty());
}

TEST(FileWatcher, TheVersionKnownIsTheOneBeforeTheWorkerRead) {
    TestFolder folder;
    const fs::path path = folder.path() / "a.pdf";
    write_version(path, 1, 0);
    const auto before = read_path_stamp(path.string());
    AppFrames frames;
    frames.start();
    open_paths(area_scope(frames.app), path.string());
    ASSERT_EQ(frames.app.opening.pending_opens.size(), 1u);
    // The stamp is taken when the open is queued, ahead of the read.
    EXPECT_EQ(frames.app.opening.pending_opens[0].stamp, before);
    write_version(path, 2, 1);  // changed while the worker reads it
    ASSERT_TRUE(testing::take_results_until(frames.app,
                                            [&] { return !frames.app.documents.tabs.empty(); }));
    // Keeping the earlier stamp means the second version still differs from the known one and can
    // be noticed. Had the later stamp been stored, a document read from the first version would
    // pass for current.
    EXPECT_EQ(frames.app.file_watcher.known_stamps.at(frames.app.documents.tabs[0].document_id),
              *before);
}

TEST(FileWatcher, TheThreadStartsOnlyWithAWindow) {
    WatchedApp w;
    // Work is no longer synchronous, but this app has no window, so no thread may start and the
    // filled list cannot be handed over.
    w.app.synchronous_work = false;
    w.frames(2);
    EXPECT_FALSE(w.app.file_watcher.thread);
    EXPECT_TRUE(w.app.file_watcher.current_list.empty()) << "offered again next frame";

    AppFrames frames;
    frames.app.user_settings.reload_changed_files = true;
    frames.start();
    open_paths(area_scope(frames.app), w.path.string());
    // One deadline serves both waits below, so a result that does not come ends in a failed check
    // rather than an endless loop.
    const auto deadline = std::chrono::steady_clock::now() + 60s;
    while (frames.app.documents.tabs.empty() && std::chrono::steady_clock::now() < deadline) {
        frames.frame();
        std::this_thread::sleep_for(5ms);
    }
    ASSERT_EQ(frames.app.documents.tabs.size(), 1u);
    // One more frame with the tab in place, so that its file gets into the list that is handed
    // over.
    frames.frame();
    EXPECT_TRUE(frames.app.file_watcher.thread);
    EXPECT_EQ(frames.app.file_watcher.current_list.size(), 1u);

    write_version(w.path, 3, 1);
    while (frames.app.documents.tabs[0].view.page_count != 3 &&
           std::chrono::steady_clock::now() < deadline) {
        frames.frame();
        std::this_thread::sleep_for(10ms);
    }
    EXPECT_EQ(frames.app.documents.tabs[0].view.page_count, 3u);
}

// The thread is there before the first file, so that the file's first
// frame does not make it; only while changed files are reloaded.
TEST(FileWatcher, TheThreadStartsWithTheWindowBeforeAnyFile) {
    // The list is empty in both runs, as no document is open; only the thread follows the setting.
    for (const bool reload : {true, false}) {
        AppFrames frames;
        frames.app.user_settings.reload_changed_files = reload;
        frames.start();
        EXPECT_EQ(static_cast<bool>(frames.app.file_watcher.thread), reload) << reload;
        EXPECT_TRUE(frames.app.file_watcher.current_list.empty()) << reload;
    }
}

}  // namespace
}  // namespace ts::ui
