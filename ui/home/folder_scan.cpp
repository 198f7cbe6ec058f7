/*
 * Lists the newest PDFs of the pinned folders on a worker thread and hands them to the Home page's
 * state. A start copies the folder list into a job whose slot is shared by the page and the
 * worker; the worker fills the slot once under its lock, and a later frame moves the result out.
 * The page's share of the slot also marks a scan as running, so a second one does not start until
 * it is released. Apart from the slot, the worker touches no page state.
 */
#include "ui/home/folder_scan.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

#include "base/log.hpp"
#include "base/utf8.hpp"
#include "renderpool/worker_thread.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

namespace {

// The last dot must be followed by exactly three characters and must not come first.
// "report.pdf.bak" passes the length test (14 - 10 = 4) but fails on "bak"; ".pdf" fails because
// its dot is at 0.
bool has_pdf_extension(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    if (dot == std::string_view::npos || dot == 0 || name.size() - dot != 4) return false;
    const auto lower = [](char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); };
    return lower(name[dot + 1]) == 'p' && lower(name[dot + 2]) == 'd' &&
           lower(name[dot + 3]) == 'f';
}

// Seconds and nanoseconds are added before the cast, so the fraction survives as far as FileTime's
// own resolution allows.
FileTime modified_time(const struct stat& st) {
    using namespace std::chrono;
    return FileTime(duration_cast<FileTime::duration>(seconds(st.st_mtim.tv_sec) +
                                                      nanoseconds(st.st_mtim.tv_nsec)));
}

// Entries without a time sort after all dated ones; the has_value test must come first so that
// both sides are known to hold a time when they are dereferenced.
bool newer_first(const PdfFileEntry& a, const PdfFileEntry& b) {
    if (a.modified.has_value() != b.modified.has_value()) return a.modified.has_value();
    if (a.modified && *a.modified != *b.modified) return *a.modified > *b.modified;
    return a.name < b.name;
}

// Names as raw bytes break ties, so entries holding the same shown name
// still sort the same way every scan.
bool newer_first_by_path(const PdfFileEntry& a, const PdfFileEntry& b) {
    // Two files "caf\xE8.pdf" and "caf\xE9.pdf" share one shown name after replacement; with equal
    // times only their paths tell them apart.
    if (a.modified != b.modified || a.name != b.name) return newer_first(a, b);
    return a.path < b.path;
}

// Owns the open directory stream for one scan and closes it on every way out of the function;
// copying is deleted because two owners would close the same stream twice.
class DirHandle {
  public:
    explicit DirHandle(const std::string& folder) {
        // Without blocking: a folder that is a FIFO in disguise never stalls.
        const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        dir_ = ::fdopendir(fd);
        // fdopendir takes over the descriptor only when it succeeds, so on failure it must be
        // closed here; otherwise closedir closes it.
        if (!dir_) ::close(fd);
    }
    ~DirHandle() {
        if (dir_) ::closedir(dir_);
    }
    DirHandle(const DirHandle&) = delete;
    DirHandle& operator=(const DirHandle&) = delete;
    DIR* get() const { return dir_; }

  private:
    DIR* dir_ = nullptr;
};

}  // namespace

FolderListing list_newest_pdfs(std::string_view folder) {
    FolderListing listing{std::string(folder), {}, 0, false};
    const DirHandle dir(listing.folder);
    if (!dir.get()) {
        listing.unavailable = true;
        return listing;
    }
    // Borrowed from the stream: it must not be closed separately and is valid only while dir
    // lives.
    const int dir_fd = ::dirfd(dir.get());
    // The root already ends in a slash; adding another would give "//a.pdf".
    const std::string prefix = listing.folder == "/" ? "/" : listing.folder + "/";
    std::vector<PdfFileEntry> entries;
    for (std::size_t seen = 0; seen < kMaxScannedEntries;) {
        errno = 0;
        const dirent* entry = ::readdir(dir.get());
        if (!entry) break;  // the end, or an entry that cannot be read ends the walk
        const std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        // Hidden files and other types count too, so the limit bounds the entries walked and not
        // just the matches; "." and ".." are left out of the count.
        ++seen;
        if (name.starts_with('.') || !has_pdf_extension(name)) continue;
        struct stat st {};
        // Flag 0 follows links, so a link to a regular file is kept while a dangling link fails
        // the call. The lookup is relative to the open directory, so it stays in that folder even
        // if its path is renamed meanwhile.
        if (::fstatat(dir_fd, entry->d_name, &st, 0) != 0 || !S_ISREG(st.st_mode)) continue;
        entries.push_back({base::utf8_lossy(name), prefix + std::string(name),
                           static_cast<std::uint64_t>(st.st_size), modified_time(st)});
    }
    // Counted before the cut: with 150 matches, found is 150 while files holds 100.
    listing.found = entries.size();
    const std::size_t kept = std::min(entries.size(), kMaxListedPdfs);
    // Only the entries to be kept need sorting, and the resize then drops the unsorted rest.
    std::partial_sort(entries.begin(), entries.begin() + static_cast<std::ptrdiff_t>(kept),
                      entries.end(), newer_first_by_path);
    entries.resize(kept);
    listing.files = std::move(entries);
    return listing;
}

void scan_pinned_folders_thread_main(FolderScanJob job) {
    std::vector<FolderListing> listings;
    listings.reserve(job.folders.size());
    for (const std::string& folder : job.folders) {
        // Checked between folders, so a stop waits for the listing in progress. Returning leaves
        // the slot empty; the page notices through the share count that the worker has gone.
        if (renderpool::worker_threads_stopping()) return;
        listings.push_back(list_newest_pdfs(folder));
    }
    {
        // The listings were built without the lock, so the page never waits here for a disk, only
        // for the move.
        const std::lock_guard guard(job.slot->lock);
        job.slot->result = std::move(listings);
    }
    // The weak pointer lets the shell go away during a long scan; then there is nothing to
    // repaint.
    if (const auto shell = job.shell.lock()) shell->request_repaint();
}

void take_folder_scan_results(HomeState& home) {
    if (!home.folder_scan) return;
    FolderScanSlot& slot = *home.folder_scan;
    // The count is read before the take: a result stored after the take
    // would otherwise be dropped with a worker that had already gone.
    const bool worker_gone = home.folder_scan.use_count() == 1;
    // use_count does not order memory by itself; the fence goes with the worker's release of its
    // share, so what it wrote before is visible once the count reads 1.
    std::atomic_thread_fence(std::memory_order_acquire);
    if (slot.before_take) slot.before_take();
    std::optional<std::vector<FolderListing>> result;
    {
        const std::lock_guard guard(slot.lock);
        result = std::exchange(slot.result, std::nullopt);
    }
    // No result with the worker still alive means the scan is running, so the slot stays; with the
    // worker gone none can come, and freeing the slot permits a new scan.
    if (!result) {
        if (worker_gone) home.folder_scan.reset();
        return;
    }
    // May destroy the slot and its mutex, so the guard above must have ended and slot must not be
    // used from here on.
    home.folder_scan.reset();
    // Pins can change while the worker runs. A folder unpinned meanwhile would otherwise reappear;
    // one newly pinned has no listing until a later scan.
    std::erase_if(*result, [&](const FolderListing& listing) {
        return std::find(home.pinned_folders.begin(), home.pinned_folders.end(), listing.folder) ==
               home.pinned_folders.end();
    });
    home.folder_listings = std::move(*result);
}

void start_pinned_folder_scan(HomeState& home, std::weak_ptr<ShellContext> shell, double now) {
    take_folder_scan_results(home);
    if (home.folder_scan) return;
    if (home.pinned_folders.empty()) {
        home.folder_listings.clear();
        return;
    }
    // With the last start at 100, a call at 104.9 returns and one at 105 scans. A time before the
    // last start also scans, since the difference would otherwise stay negative and block rescans.
    if (!home.folder_rescan_requested && home.last_folder_scan && now >= *home.last_folder_scan &&
        now - *home.last_folder_scan < kRescanSeconds) {
        return;
    }
    home.folder_rescan_requested = false;
    home.last_folder_scan = now;
    FolderScanJob job{home.pinned_folders, std::make_shared<FolderScanSlot>(), std::move(shell)};
    // Copied before job is moved from, as the page needs its own share.
    std::shared_ptr<FolderScanSlot> slot = job.slot;
    // The worker owns its job; the program's end waits for a folder whose
    // mount has stopped answering only so long (renderpool::join_worker_threads).
    auto job_held = std::make_shared<FolderScanJob>(std::move(job));
    auto started = renderpool::start_worker_thread("tessolan-folders", [job_held]() mutable {
        scan_pinned_folders_thread_main(std::move(*job_held));
        job_held.reset();
    });
    if (!started) {
        base::logf(base::LogLevel::warn, "tessolan::home", "pinned folders not scanned: {}",
                   started.error());
        return;  // no scan now; the next start follows the 5-second rule
    }
    home.folder_scan = std::move(slot);
    // A quick worker may have finished already, in which case its listings show in this same
    // frame.
    take_folder_scan_results(home);
}

}  // namespace ts::ui
