/*
 * Tests the folder listing against real files in temporary folders, then the hand-over between
 * worker and page, then pinning and unpinning. The listing tests call the scan directly and check
 * which entries count, their order and the limits. The hand-over tests either run a real worker
 * and poll for its result, or build a slot by hand and play the worker's part, which makes the
 * timing exact. The pinning tests look at the state and notices that pinning leaves behind.
 */
#include "ui/home/folder_scan.hpp"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "ui/app/app.hpp"
#include "ui/home/home_requests.hpp"
#include "ui/home/pinning.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

namespace fs = std::filesystem;

void write_file(const fs::path& path, std::size_t bytes = 3, std::optional<int> mtime = {}) {
    // The temporary stream closes the file at the end of this statement; a write flushed after
    // utimensat would replace the time set there.
    std::ofstream(path, std::ios::binary) << std::string(bytes, 'x');
    if (mtime) {
        const timespec times[2] = {{*mtime, 0}, {*mtime, 0}};
        ::utimensat(AT_FDCWD, path.c_str(), times, 0);
    }
}

// Shown names in listing order, so one comparison checks both the choice and the sorting.
std::vector<std::string> names(const FolderListing& listing) {
    std::vector<std::string> out;
    for (const PdfFileEntry& f : listing.files) out.push_back(f.name);
    return out;
}

TEST(ListNewestPdfs, KeepsTheHundredNewestOfAHundredAndFifty) {
    TestFolder folder;
    for (int i = 0; i < 150; ++i) {
        // Each file is one second newer than the one before, so the 100 kept run from f149 down to
        // f50. Sorting by name would give another order.
        write_file(folder.path() / ("f" + std::to_string(i) + ".pdf"), 10, 1'700'000'000 + i);
    }
    const FolderListing listing = list_newest_pdfs(folder.path().string());
    EXPECT_EQ(listing.folder, folder.path().string());
    EXPECT_FALSE(listing.unavailable);
    EXPECT_EQ(listing.found, 150u);
    ASSERT_EQ(listing.files.size(), 100u);
    EXPECT_EQ(listing.files.front().name, "f149.pdf");
    EXPECT_EQ(listing.files.back().name, "f50.pdf");
    EXPECT_EQ(listing.files.front().path, (folder.path() / "f149.pdf").string());
    EXPECT_EQ(listing.files.front().size, 10u);
    EXPECT_EQ(listing.files.front().modified, FileTime(std::chrono::seconds(1'700'000'149)));
}

TEST(ListNewestPdfs, ChoosesRegularPdfFilesByName) {
    TestFolder folder;
    const fs::path& p = folder.path();
    // All get the same time, which leaves the order to the names. Each refused name fails in its
    // own way: a leading dot, another extension, four letters after the dot, or no dot at all.
    for (const char* name : {"b.pdf", "a.pdf", ".hidden.pdf", "notes.txt", "report.pdf.bak",
                             "REPORT.PDF", "Scan.Pdf", ".pdf", "x.pdfa", "pdf"}) {
        write_file(p / name, 3, 1'700'000'000);
    }
    // Names that pass the extension test but are not regular files: a directory, a link to it, a
    // link to nothing, a FIFO and a socket. Only the link to a.pdf leads to a regular file.
    fs::create_directory(p / "folder x.pdf");
    fs::create_directory_symlink(p / "folder x.pdf", p / "dirlink.pdf");
    fs::create_symlink(p / "a.pdf", p / "filelink.pdf");
    fs::create_symlink(p / "missing", p / "dangling.pdf");
    ASSERT_EQ(::mkfifo((p / "y.pdf").c_str(), 0600), 0);
    const int sock = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socket_path = (p / "s.pdf").string();
    // The path has to fit with its closing NUL; the zeroed address supplies that NUL after the
    // copy below.
    ASSERT_LT(socket_path.size(), sizeof(address.sun_path));
    std::copy(socket_path.begin(), socket_path.end(), address.sun_path);
    ASSERT_EQ(::bind(sock, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);

    // The FIFO has no writer: opening it would block, so finishing proves it was not opened.
    const FolderListing listing = list_newest_pdfs(p.string());
    ::close(sock);
    // Upper-case letters have lower byte values than lower-case ones, so "REPORT.PDF" and
    // "Scan.Pdf" come first. The link takes the time of its target and so ties with the rest.
    EXPECT_EQ(names(listing), (std::vector<std::string>{"REPORT.PDF", "Scan.Pdf", "a.pdf", "b.pdf",
                                                        "filelink.pdf"}))
        << "equal times by name bytes; a link to a file counts, links to folders do not";
    EXPECT_EQ(listing.found, 5u);
}

TEST(ListNewestPdfs, NameThatIsNotUtf8KeepsItsBytesInThePath) {
    TestFolder folder;
    // The shown name replaces the bad byte, but opening the file needs the original one, hence the
    // two separate checks.
    const std::string raw = "caf\xE9.pdf";
    write_file(folder.path() / raw);
    const FolderListing listing = list_newest_pdfs(folder.path().string());
    ASSERT_EQ(listing.files.size(), 1u);
    EXPECT_EQ(listing.files[0].name, "caf\uFFFD.pdf");
    EXPECT_EQ(listing.files[0].path, folder.path().string() + "/" + raw);
    EXPECT_TRUE(fs::exists(listing.files[0].path)) << "the path names the real file";
}

TEST(ListNewestPdfs, FoldersThatCannotBeListedAreUnavailable) {
    TestFolder folder;
    write_file(folder.path() / "plain.pdf");
    // One path does not exist and the other is a file, which opening as a directory refuses. Both
    // must be told apart from an empty folder, whose unavailable flag stays false.
    for (const fs::path& path : {folder.path() / "gone", folder.path() / "plain.pdf"}) {
        const FolderListing listing = list_newest_pdfs(path.string());
        EXPECT_TRUE(listing.unavailable) << path;
        EXPECT_EQ(listing.found, 0u);
        EXPECT_TRUE(listing.files.empty());
    }
}

TEST(ListNewestPdfs, ModeZeroFolderIsUnavailable) {
    TestFolder folder;
    const fs::path locked = folder.path() / "locked";
    fs::create_directory(locked);
    write_file(locked / "a.pdf");
    ::chmod(locked.c_str(), 0);
    // A privileged user can read a folder of mode 0, so the expectation holds only when this check
    // fails.
    const bool readable = ::access(locked.c_str(), R_OK) == 0;
    const FolderListing listing = list_newest_pdfs(locked.string());
    ::chmod(locked.c_str(), 0700);
    // The skip leaves the test, so it comes after the mode is restored; otherwise the folder would
    // stay locked.
    if (readable) GTEST_SKIP() << "this user reads every folder (root)";
    EXPECT_TRUE(listing.unavailable);
}

TEST(ListNewestPdfs, LooksAtTwentyThousandEntriesAtMost) {
    TestFolder folder;
    // One file more than the scan limit. All match, so found stops at exactly 20,000 while the
    // list is still cut to 100.
    for (int i = 0; i < 20001; ++i) {
        const int fd = ::open((folder.path() / ("p" + std::to_string(i) + ".pdf")).c_str(),
                              O_CREAT | O_WRONLY, 0600);
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    const FolderListing listing = list_newest_pdfs(folder.path().string());
    EXPECT_EQ(listing.found, 20000u);
    EXPECT_EQ(listing.files.size(), 100u);
}

// Frames of the scan without drawing: start, wait for the worker, take.
FolderListing scanned(App& app, double& now) {
    start_pinned_folder_scan(app.home, app.gui_context, now);
    // Polls for up to 500 x 10 ms, about five seconds, and ends early once the slot is released.
    for (int i = 0; i < 500 && app.home.folder_scan; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        take_folder_scan_results(app.home);
    }
    EXPECT_FALSE(app.home.folder_scan) << "the scan finished";
    // Just the first folder's listing; an empty one stands in when there is none.
    return app.home.folder_listings.empty() ? FolderListing{} : app.home.folder_listings.front();
}

TEST(FolderScan, StartsOnRequestAndEveryFiveSeconds) {
    TestFolder folder;
    write_file(folder.path() / "a.pdf");
    App app;
    double now = 100.0;
    start_pinned_folder_scan(app.home, app.gui_context, now);
    EXPECT_FALSE(app.home.folder_scan) << "nothing pinned, no scan";
    // Pinning asks for a rescan, so the scan below starts at 100 although no time has passed.
    ASSERT_TRUE(pin_folder(app.home, app.notice, folder.path().string()));
    EXPECT_EQ(scanned(app, now).files.size(), 1u);
    write_file(folder.path() / "b.pdf");
    // 4.9 seconds after the start at 100, and the request flag was cleared by that start, so
    // neither reason for a scan holds.
    start_pinned_folder_scan(app.home, app.gui_context, now + 4.9);
    EXPECT_FALSE(app.home.folder_scan) << "under 5 seconds";
    EXPECT_EQ(app.home.last_folder_scan, 100.0);
    // 99 lies before the last start at 100, which counts as due. The recorded time is checked
    // instead of the slot, since a fast worker may already have been taken.
    start_pinned_folder_scan(app.home, app.gui_context, now - 1.0);
    EXPECT_EQ(app.home.last_folder_scan, now - 1.0) << "a clock that went back starts a scan";
    now = 200.0;
    // b.pdf existed before the scan started at 99, so two files are found whether that scan is
    // still running or a new one starts here.
    EXPECT_EQ(scanned(app, now).files.size(), 2u);
}

TEST(FolderScan, ResultOfAFolderUnpinnedMeanwhileIsDropped) {
    TestFolder a, b;
    App app;
    app.home.pinned_folders = {a.path().string(), b.path().string()};
    app.home.folder_rescan_requested = true;
    // A slot filled by hand, with no worker, holds listings for both folders before one is
    // unpinned, so the order of events does not depend on timing.
    app.home.folder_scan = std::make_shared<FolderScanSlot>();
    app.home.folder_scan->result = std::vector<FolderListing>{list_newest_pdfs(a.path().string()),
                                                              list_newest_pdfs(b.path().string())};
    unpin_folder(app.home, a.path().string());
    take_folder_scan_results(app.home);
    ASSERT_EQ(app.home.folder_listings.size(), 1u);
    EXPECT_EQ(app.home.folder_listings[0].folder, b.path().string());
}

TEST(FolderScan, ResultStoredBetweenCountAndTakeIsKept) {
    App app;
    app.home.pinned_folders = {"/nowhere"};
    auto slot = std::make_shared<FolderScanSlot>();
    // Makes the share count 2 when the take reads it, as with a running worker.
    std::shared_ptr<FolderScanSlot> worker = slot;  // the worker's share, still alive
    // The hook runs after the count is read and before the slot is emptied. The take must go by
    // the result it finds: reading the count after an empty take could see 1 and discard a result
    // stored in between.
    slot->before_take = [&] {
        // The worker stores and ends after the share count was read.
        {
            const std::lock_guard guard(worker->lock);
            worker->result = std::vector<FolderListing>{{"/nowhere", {}, 0, true}};
        }
        worker.reset();
    };
    app.home.folder_scan = std::move(slot);
    take_folder_scan_results(app.home);
    EXPECT_FALSE(app.home.folder_scan);
    ASSERT_EQ(app.home.folder_listings.size(), 1u);
    EXPECT_TRUE(app.home.folder_listings[0].unavailable);
}

TEST(FolderScan, WorkerGoneWithoutAResultFreesTheSlot) {
    App app;
    app.home.pinned_folders = {"/nowhere"};
    // The local share plays the worker: while it is held an empty slot means "still running", and
    // after the reset below it means that no result will come.
    auto slot = std::make_shared<FolderScanSlot>();
    app.home.folder_scan = slot;
    take_folder_scan_results(app.home);
    EXPECT_TRUE(app.home.folder_scan) << "the worker still holds its share";
    slot.reset();
    take_folder_scan_results(app.home);
    EXPECT_FALSE(app.home.folder_scan);
}

TEST(PinFolder, NoticesAndTheLimitOfEight) {
    App app;
    // The steps share one App and depend on their order. f0 to f6 and "F5" make eight, the last
    // showing that case distinguishes folders. Pinning f0 again at the limit still returns true,
    // because the normalised path is already there, while f9 would be the ninth.
    const struct {
        std::string text;
        bool pinned;
        std::string_view notice;
    } steps[] = {
        {"rel/x", false, "Choose a folder on this computer to pin"},
        {" /s/f0/ ", true, "Pinned f0 to Home"},
        {"/s/f1", true, "Pinned f1 to Home"},
        {"/s/f2", true, "Pinned f2 to Home"},
        {"/s/f3", true, "Pinned f3 to Home"},
        {"/s/f4", true, "Pinned f4 to Home"},
        {"/s/f5", true, "Pinned f5 to Home"},
        {"/s/f6", true, "Pinned f6 to Home"},
        {"/s/F5", true, "Pinned F5 to Home"},
        {"/s//f0", true, "f0 is already pinned to Home"},
        {"/s/f9", false, "You can pin up to 8 folders. Unpin one first."},
    };
    for (const auto& step : steps) {
        EXPECT_EQ(pin_folder(app.home, app.notice, step.text), step.pinned) << step.text;
        EXPECT_EQ(app.notice.notice.value_or(""), step.notice) << step.text;
    }
    EXPECT_EQ(app.home.pinned_folders.size(), 8u);
    EXPECT_EQ(app.home.pinned_folders.front(), "/s/f0");
    EXPECT_TRUE(app.home.folder_rescan_requested);
}

TEST(PinFolder, ChosenFolderIsPinnedByItsRealBytes) {
    TestFolder folder;
    const fs::path odd = folder.path() / "scans-\xE9";
    fs::create_directory(odd);
    App app;
    // Of several chosen paths only the first is pinned. Its bytes are kept in the state, and the
    // replacement character appears only in the notice.
    on_folder_to_pin_chosen(app.home, app.notice, {odd.string(), "/ignored"});
    ASSERT_EQ(app.home.pinned_folders, std::vector<std::string>{odd.string()});
    EXPECT_TRUE(fs::is_directory(app.home.pinned_folders[0]));
    EXPECT_EQ(app.notice.notice.value_or(""), "Pinned scans-\uFFFD to Home");
}

TEST(UnpinFolder, CleansEveryList) {
    App app;
    app.home.pinned_folders = {"/a", "/b"};
    app.home.folder_listings = {{"/a", {}, 0, false}, {"/b", {}, 0, false}};
    // "/a" is entered twice, so removal has to clear every copy and not stop at the first.
    app.home.expanded_folders = {"/a", "/b", "/a"};
    unpin_folder(app.home, "/a");
    EXPECT_EQ(app.home.pinned_folders, std::vector<std::string>{"/b"});
    ASSERT_EQ(app.home.folder_listings.size(), 1u);
    EXPECT_EQ(app.home.expanded_folders, std::vector<std::string>{"/b"});
    // Unpinning drops the listing itself, so the remaining folders need no new scan.
    EXPECT_FALSE(app.home.folder_rescan_requested);
}

}  // namespace
}  // namespace ts::ui
