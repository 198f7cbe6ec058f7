/*
 * Tests the watcher thread with real files in a temporary folder, from a sent list to the report
 * and the repaint, and its ending by destruction or by a closed channel. RunningWatcher starts a
 * thread and shares its report list, which next_report() polls under the lock. A test builds its
 * request before it changes the file, because the request carries the stamp against which the
 * change shows.
 */
#include "ui/file_watch/watch_thread.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <atomic>
#include <filesystem>
#include <fstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string kPdf = "%PDF-1.7\nbody\n%%EOF\n";

void write_version(const fs::path& path, const std::string& bytes, int version) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // Moves the modification time `version` seconds ahead, so versions written within one clock
    // tick still differ in time.
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(version));
}

struct RunningWatcher {
    std::shared_ptr<ChangedFileList> reports = std::make_shared<ChangedFileList>();
    std::atomic<int> repaints{0};
    // Declared last and so destroyed first: the thread is joined before `repaints`, which its
    // callback increments through `this`, goes away.
    std::unique_ptr<WatchThread> thread;

    RunningWatcher() {
        // The null channel is only a placeholder, since start() puts in one of its own.
        auto started = WatchThread::start({nullptr, reports, [this] { ++repaints; }, {}});
        EXPECT_TRUE(started);
        if (started) thread = std::move(*started);
    }
    // Waits (generously) until a report arrives; its bytes, or none.
    std::optional<std::string> next_report(std::chrono::seconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            {
                const std::lock_guard lock(reports->lock);
                if (!reports->files.empty()) {
                    // Takes the oldest report only; later ones stay for the next call.
                    ChangedFile file = std::move(reports->files.front());
                    reports->files.erase(reports->files.begin());
                    return std::string(file.bytes->begin(), file.bytes->end());
                }
            }
            std::this_thread::sleep_for(10ms);
        }
        return std::nullopt;
    }
};

WatchRequest request_for(const fs::path& path, engine::DocumentId document) {
    return {path.string(), read_path_stamp(path.string()), document, 1};
}

TEST(WatchThread, ReportsAConfirmedChangeAndAsksForARepaint) {
    TestFolder folder;
    const fs::path a = folder.path() / "a.pdf";
    const fs::path b = folder.path() / "b.pdf";
    write_version(a, kPdf, 0);
    fs::create_symlink(a, b);
    RunningWatcher watcher;
    ASSERT_TRUE(watcher.thread->send({request_for(a, 1)}));

    write_version(a, kPdf + "two", 1);
    EXPECT_EQ(watcher.next_report(), kPdf + "two");
    EXPECT_GE(watcher.repaints.load(), 1);

    // A replacement by rename, watched through a symbolic link.
    ASSERT_TRUE(watcher.thread->send({request_for(b, 2)}));
    const fs::path temporary = folder.path() / "new.tmp";
    write_version(temporary, kPdf + "three", 2);
    // The rename puts another file under the name a.pdf, while b.pdf still links to that name. A
    // watcher that held on to the old file would miss the change.
    fs::rename(temporary, a);
    EXPECT_EQ(watcher.next_report(), kPdf + "three");
}

TEST(WatchThread, AFifoAtTheWatchedPathNeverBlocksIt) {
    TestFolder folder;
    const fs::path watched = folder.path() / "a.pdf";
    const fs::path other = folder.path() / "b.pdf";
    write_version(watched, kPdf, 0);
    write_version(other, kPdf, 0);
    RunningWatcher watcher;
    ASSERT_TRUE(watcher.thread->send({request_for(watched, 1), request_for(other, 2)}));
    fs::remove(watched);
    // Opening a FIFO for reading in blocking mode waits for a writer, and none comes here. A
    // watcher stuck in such an open would send no report, and next_report() would give up after 20
    // s.
    ASSERT_EQ(::mkfifo(watched.c_str(), 0600), 0);

    // Every report of the other file comes from polls that pass the FIFO
    // first, so two reports mean the watcher went over it several times.
    for (int version = 1; version <= 2; ++version) {
        const std::string changed = kPdf + "changed " + std::to_string(version);
        write_version(other, changed, version);
        EXPECT_EQ(watcher.next_report(), changed);
    }
}

TEST(WatchThread, DroppingItEndsAndJoinsTheThread) {
    TestFolder folder;
    const fs::path watched = folder.path() / "a.pdf";
    write_version(watched, kPdf, 0);
    // Without a list the thread is in its unlimited wait when dropped; with one it is in a timed
    // wait or a poll.
    for (bool with_list : {false, true}) {
        RunningWatcher watcher;
        if (with_list) {
            ASSERT_TRUE(watcher.thread->send({request_for(watched, 1)}));
        }
        const auto before = std::chrono::steady_clock::now();
        watcher.thread.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - before, 10s);
    }
}

TEST(WatchThread, LoopEndsWhenTheChannelCloses) {
    WatchLoopParts parts{
        std::make_shared<WatchChannel>(), std::make_shared<ChangedFileList>(), {}, {}};
    // Queued before the close, so the loop takes this list, polls the missing path once and only
    // then sees Closed. It runs on the test's own thread, without a WatchThread.
    parts.channel->lists.push_back({{"/nonexistent/a.pdf", std::nullopt, 1, 1}});
    parts.channel->closed = true;
    watch_files_loop(parts);
    EXPECT_TRUE(parts.channel->finished);
}

}  // namespace
}  // namespace ts::ui
