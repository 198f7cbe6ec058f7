/*
 * Drives the watch list by hand on real files: a test writes a version, polls, and looks at the
 * reports and at the entries' state. No thread or timer is involved, so each step of the
 * confirmation can be checked on its own. As a change is read on the second poll that sees it,
 * most tests poll once to make it pending and once more for the result.
 */
#include "ui/file_watch/watch_list.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

const std::string kPdf = "%PDF-1.7\nbody\n%%EOF\n";

// Writes the file and moves its write time, so every version has its own
// stamp even on a coarse clock.
void write_version(const fs::path& path, const std::string& bytes, int version) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    // The stream above is a temporary, closed at the end of its statement, so no later write can
    // move the time set here.
    fs::last_write_time(path, fs::file_time_type::clock::now() + std::chrono::seconds(version));
}

std::string text_of(const ChangedFile& file) {
    return std::string(file.bytes->begin(), file.bytes->end());
}

// A folder with one watched file whose current version is already the seen one, so a first poll
// finds no change.
struct Watched {
    TestFolder folder;
    // Built from the folder, which must therefore be declared before it.
    fs::path path = folder.path() / "a.pdf";
    std::vector<WatchEntry> entries;

    Watched() {
        write_version(path, kPdf, 0);
        // 7 is the document and 3 the generation; both must come back unchanged in a report.
        rebuild_watch_list(entries, {{path.string(), read_path_stamp(path.string()), 7, 3}});
    }
    WatchPoll poll(const BeforeFullRead& hook = {}) { return check_watched_files(entries, hook); }
};

TEST(WatchList, RebuildKeepsWhatTheWatcherKnows) {
    const FileStamp a{1, 1, 1}, b{2, 2, 2}, c{3, 3, 3};
    std::vector<WatchEntry> entries{{"/x.pdf", a, c, 1, 1}, {"/y.pdf", a, c, 2, 1}};
    // The third request gives document 1 a new path and the fourth gives "/x.pdf" to another
    // document, so each half of the match is shown to be needed.
    rebuild_watch_list(entries, {{"/x.pdf", std::nullopt, 1, 2},
                                 {"/y.pdf", b, 2, 2},
                                 {"/z.pdf", std::nullopt, 1, 1},
                                 {"/x.pdf", b, 9, 1}});
    ASSERT_EQ(entries.size(), 4u);
    // Same document and path without a stamp: seen and pending kept.
    EXPECT_EQ(entries[0].seen, a);
    EXPECT_EQ(entries[0].pending, c);
    EXPECT_EQ(entries[0].generation, 2u);
    // With a stamp: the stamp becomes the seen one, pending kept.
    EXPECT_EQ(entries[1].seen, b);
    EXPECT_EQ(entries[1].pending, c);
    // New path, or the same path for another document: fresh.
    EXPECT_FALSE(entries[2].seen);
    EXPECT_FALSE(entries[2].pending);
    EXPECT_EQ(entries[3].seen, b);
    EXPECT_FALSE(entries[3].pending);

    // Entries without a request are dropped, along with their state.
    rebuild_watch_list(entries, {});
    EXPECT_TRUE(entries.empty());
}

TEST(WatchList, ChangeIsReadOnlyOnceConfirmed) {
    Watched w;
    EXPECT_TRUE(w.poll().changed.empty());
    EXPECT_FALSE(w.poll().retry_soon);

    // Rewritten in several steps: each new stamp restarts the confirmation.
    write_version(w.path, "%PDF-1.7\npart", 1);
    WatchPoll first = w.poll();
    EXPECT_TRUE(first.changed.empty());
    EXPECT_TRUE(first.retry_soon);
    const std::string final_bytes = kPdf + "update\n%%EOF\n";
    write_version(w.path, final_bytes, 2);
    // This poll finds a stamp other than the pending one, so it only replaces it, although it is
    // the second poll since the first change.
    EXPECT_TRUE(w.poll().changed.empty());

    WatchPoll confirmed = w.poll();
    ASSERT_EQ(confirmed.changed.size(), 1u);
    const ChangedFile& report = confirmed.changed[0];
    EXPECT_EQ(text_of(report), final_bytes);
    EXPECT_EQ(report.path, w.path.string());
    EXPECT_EQ(report.stamp, read_path_stamp(w.path.string()));
    EXPECT_EQ(report.document, 7u);
    EXPECT_EQ(report.generation, 3u);
    // The report made this version the seen one, so it is not delivered twice.
    EXPECT_TRUE(w.poll().changed.empty());
}

TEST(WatchList, FilesThatDoNotEndLikeAPdfAreSkippedUntilTheyChange) {
    // In the "marker too early" case the file has 1110 bytes and the tail begins at byte 86, well
    // past the marker at byte 5.
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {{"three bytes", "%PD"},
                 {"no end marker", "%PDF-1.7\n" + std::string(3000, 'x')},
                 {"marker too early", "%PDF %%EOF" + std::string(1100, 'x')},
                 {"empty", ""}};
    for (const auto& c : cases) {
        Watched w;
        write_version(w.path, c.bytes, 1);
        // Makes the version pending; the next poll reads the tail and refuses it.
        w.poll();
        EXPECT_TRUE(w.poll().changed.empty()) << c.name;
        // A refused version is recorded as seen, which is why the third poll asks for no retry.
        EXPECT_EQ(w.entries[0].seen, read_path_stamp(w.path.string())) << c.name;
        EXPECT_FALSE(w.poll().retry_soon) << c.name;
        // A refusal holds for one version only: the next good one is reported as usual.
        write_version(w.path, kPdf, 2);
        w.poll();
        EXPECT_EQ(w.poll().changed.size(), 1u) << c.name;
    }
}

TEST(WatchList, DeletedFileClearsPendingAndIsReportedWhenBack) {
    Watched w;
    write_version(w.path, kPdf + " ", 1);
    w.poll();
    ASSERT_TRUE(w.entries[0].pending);
    fs::remove(w.path);
    EXPECT_TRUE(w.poll().changed.empty());
    // Otherwise a version seen once before the removal could be confirmed by a single poll after
    // it.
    EXPECT_FALSE(w.entries[0].pending);
    write_version(w.path, kPdf + "back", 2);
    w.poll();
    const WatchPoll back = w.poll();
    ASSERT_EQ(back.changed.size(), 1u);
    EXPECT_EQ(text_of(back.changed[0]), kPdf + "back");
}

TEST(WatchList, NonRegularFilesAtTheWatchedPathAreNeverOpened) {
    Watched w;
    fs::remove(w.path);
    ASSERT_EQ(::mkfifo(w.path.c_str(), 0600), 0);
    // Three polls are more than a confirmation takes, so a stamp wrongly given to the FIFO would
    // lead to a read attempt.
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.poll().changed.empty());
    fs::remove(w.path);
    fs::create_directory(w.path);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(w.poll().changed.empty());
    // Without a stamp nothing can become pending, whatever stands at the path.
    EXPECT_FALSE(w.entries[0].pending);
}

TEST(WatchList, FileChangedDuringTheReadIsRetried) {
    Watched w;
    write_version(w.path, kPdf + "first", 1);
    w.poll();
    int rewrites = 0;
    // The hook runs after the tail check has passed on the old version of 25 bytes. The file then
    // has 34, so the full read fills its 26-byte buffer and the length no longer matches. The
    // counter limits the rewrite to one.
    const WatchPoll during = w.poll([&](const std::string& path) {
        if (rewrites++ == 0) write_version(path, kPdf + "second version", 2);
    });
    EXPECT_TRUE(during.changed.empty());
    EXPECT_TRUE(during.retry_soon);
    // The failed read cleared the pending stamp, so the second version needs two polls of its own.
    w.poll();
    const WatchPoll after = w.poll();
    ASSERT_EQ(after.changed.size(), 1u);
    EXPECT_EQ(text_of(after.changed[0]), kPdf + "second version");
}

TEST(WatchList, LinkIsJudgedByItsTarget) {
    TestFolder folder;
    const fs::path target = folder.path() / "real.pdf";
    const fs::path link = folder.path() / "link.pdf";
    write_version(target, kPdf, 0);
    fs::create_symlink(target, link);
    std::vector<WatchEntry> entries;
    rebuild_watch_list(entries, {{link.string(), read_path_stamp(link.string()), 1, 1}});
    // Only the target is written; the link itself stays untouched, yet the change must be found
    // through it.
    write_version(target, kPdf + "new", 1);
    check_watched_files(entries);
    const WatchPoll poll = check_watched_files(entries);
    ASSERT_EQ(poll.changed.size(), 1u);
    EXPECT_EQ(text_of(poll.changed[0]), kPdf + "new");
}

TEST(WatchList, SizeLimitIsCheckedBeforeReading) {
    Watched w;
    // Makes a file of exactly the given size: emptied, stretched to six bytes less, then completed
    // by the six bytes of the end marker. Its tail is thus acceptable and only the size can
    // decide.
    const auto make = [&](std::uint64_t size, int version) {
        { std::ofstream out(w.path, std::ios::binary | std::ios::trunc); }
        fs::resize_file(w.path, size - 6);
        std::ofstream(w.path, std::ios::binary | std::ios::app) << "%%EOF\n";
        fs::last_write_time(w.path,
                            fs::file_time_type::clock::now() + std::chrono::seconds(version));
    };
    make(kWatchedFileLimit + 1, 1);
    w.poll();
    EXPECT_TRUE(w.poll().changed.empty());
    // The oversized version is refused but still recorded, so it is not examined again on every
    // poll.
    EXPECT_EQ(w.entries[0].seen->size, kWatchedFileLimit + 1);

    // The limit itself is still allowed; one byte more is not.
    make(kWatchedFileLimit, 2);
    w.poll();
    const WatchPoll exact = w.poll();
    ASSERT_EQ(exact.changed.size(), 1u);
    EXPECT_EQ(exact.changed[0].bytes->size(), kWatchedFileLimit);
}

}  // namespace
}  // namespace ts::ui
