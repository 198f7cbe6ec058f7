/*
 * Stores crash-recovery snapshots on disk and decides which of them to offer. Writing makes the
 * folder and saves the document before its metadata; scanning goes by the documents, pairs each
 * with its metadata or makes up a substitute, then drops those whose writer still runs. Whether a
 * writer runs is found by trying to lock the file its metadata names, since the system releases a
 * flock when the last descriptor of the open file closes. Claiming and probing may meet on one
 * lock file, so both compare the locked file with the one the name leads to before relying on it.
 */
#include "ui/recovery/recovery_store.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>

#include "base/io_error.hpp"
#include "base/log.hpp"
#include "base/utf8.hpp"
#include "engine/local_path.hpp"
#include "ui/local_file/local_file.hpp"
#include "ui/local_file/save_bytes.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kTarget = "tessolan::recovery";
// A flock belongs to the open file, not to the process. Without O_CLOEXEC a program started from
// here would inherit the descriptor and keep the lock held after this process died.
constexpr int kOpenFlags = O_RDWR | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;

std::string errno_text(int code) { return base::IoError::from_errno(code).message(); }

// Creates the folder and its parents; the last one private to the user.
std::expected<void, std::string> make_folder(const std::filesystem::path& folder) {
    std::error_code error;
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), error);
    if (error) return std::unexpected(error.message());
    // Made apart from its parents because create_directories takes no mode. A folder that is
    // already there is accepted and keeps the mode it has.
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
        return std::unexpected(errno_text(errno));
    struct stat info {};
    // EEXIST also comes back for a plain file of that name, so the kind is checked here. stat
    // follows links: a link to a folder passes.
    if (::stat(folder.c_str(), &info) != 0) return std::unexpected(errno_text(errno));
    if (!S_ISDIR(info.st_mode)) return std::unexpected(errno_text(ENOTDIR));
    return {};
}

// A regular file opened without following a link or blocking on a FIFO.
std::expected<base::OwnedFd, std::string> open_lock_file(const std::filesystem::path& path,
                                                         int extra_flags) {
    base::OwnedFd file(::open(path.c_str(), kOpenFlags | extra_flags, 0600));
    if (!file.valid()) return std::unexpected(errno_text(errno));
    struct stat info {};
    // Asks about the open file, not the name, so the answer holds even if the name is replaced
    // meanwhile.
    if (::fstat(file.get(), &info) != 0) return std::unexpected(errno_text(errno));
    if (!S_ISREG(info.st_mode)) return std::unexpected(std::string("not a regular file"));
    return file;
}

std::expected<void, std::string> try_lock(int fd) {
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return {};
    // Callers tell a live holder from other failures by comparing with this very text, so it must
    // stay kHeldElsewhere unchanged.
    if (errno == EWOULDBLOCK) return std::unexpected(std::string(kHeldElsewhere));
    return std::unexpected(errno_text(errno));
}

// Whether the name still leads to the locked file: a stale file removed
// between our open and our lock leaves us holding a nameless file.
bool still_named(int fd, const std::filesystem::path& path) {
    // Device and inode together identify a file, and the open descriptor keeps the inode from
    // being reused, so an equal pair can't be a newer file. lstat makes a link put under the name
    // count as a different file.
    struct stat opened {
    }, named{};
    return ::fstat(fd, &opened) == 0 && ::lstat(path.c_str(), &named) == 0 &&
           opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

// The name comes out of a metadata file and is joined to the folder, so it may hold no slash and
// no "..". "instance-88-0.lock" passes; "instance-../x.lock" does not.
bool plausible_lock_name(std::string_view name) {
    if (name.size() < 9 || !name.starts_with("instance-") || !name.ends_with(".lock") ||
        name.find("..") != std::string_view::npos)
        return false;
    return std::ranges::all_of(name, [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
               c == '-' || c == '.';
    });
}

// A key names two files in the folder and nothing outside it.
bool usable_key(std::string_view key) {
    // A NUL would cut the path short when it is passed as a C string, and so name a different
    // file.
    return !key.empty() && key != "." && key != ".." &&
           key.find_first_of("/\\") == std::string_view::npos &&
           key.find('\0') == std::string_view::npos;
}

std::filesystem::path file_of(const RecoveryStore& store, const std::string& key,
                              std::string_view extension) {
    // Appends rather than replaces an extension: the key "a.b" gives "a.b.pdf", which the scan
    // splits at the last dot back into "a.b".
    return store.folder / (key + std::string(extension));
}

// The file clock may count from another epoch, so the time is converted first. Times before 1970
// become 0, as a negative count would turn into a huge unsigned one and sort as the newest.
std::uint64_t unix_seconds(std::filesystem::file_time_type time) {
    const auto system = std::chrono::file_clock::to_sys(time);
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
    return seconds < 0 ? 0 : static_cast<std::uint64_t>(seconds);
}

std::expected<RecoveryMeta, std::string> read_meta(const std::filesystem::path& path) {
    auto bytes = read_local_file(path.string());
    if (!bytes) return std::unexpected(std::move(bytes.error()));
    auto meta =
        recovery_meta_from_json({reinterpret_cast<const char*>(bytes->data()), bytes->size()});
    if (!meta) return std::unexpected(meta.error().message());
    return std::move(*meta);
}

std::expected<void, std::string> save_private(const std::filesystem::path& path,
                                              std::span<const std::uint8_t> bytes) {
    auto saved = save_bytes_atomically(path.string(), bytes, 0600);
    if (!saved) return std::unexpected(saved.error().message());
    return {};
}

// The span only points into the text. Callers pass a temporary, which lives until the end of the
// full expression and so outlasts the save.
std::span<const std::uint8_t> text_bytes(const std::string& text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

InstanceLock::InstanceLock(std::string name, std::filesystem::path path, base::OwnedFd file)
    : name_(std::move(name)), path_(std::move(path)), file_(std::move(file)) {}

InstanceLock::~InstanceLock() {
    // A moved-from lock has no descriptor and must leave the file alone, since the lock's new
    // holder still needs it.
    if (!file_.valid()) return;
    ::unlink(path_.c_str());
    ::flock(file_.get(), LOCK_UN);
    file_.reset();
}

std::optional<std::string> RecoveryStore::lock_name() const {
    // A failed claim counts as done too: later calls give none without trying again.
    std::call_once(lock->claimed, [&] { lock->lock = claim_recovery_instance_lock(folder); });
    if (!lock->lock) return std::nullopt;
    return lock->lock->name();
}

std::optional<std::filesystem::path> recovery_folder_path() {
    const auto profile = engine::profile_folder();
    if (!profile) return std::nullopt;
    return *profile / "Recovery";
}

std::optional<InstanceLock> claim_recovery_instance_lock(const std::filesystem::path& folder) {
    if (auto made = make_folder(folder); !made) {
        base::logf(base::LogLevel::warn, kTarget, "recovery folder {} can't be made: {}",
                   folder.string(), made.error());
        return std::nullopt;
    }
    static std::atomic<std::uint64_t> counter{0};
    // The name is fixed before the loop, so each attempt is for the same file. The counter keeps
    // several claims of one process apart: instance-42-0.lock, then instance-42-1.lock.
    const std::string name = fmt::format("instance-{}-{}.lock", ::getpid(), counter++);
    const std::filesystem::path path = folder / name;
    std::string error;
    // A stale file of a dead process with our id may be removed by a
    // scanning instance between our open and our lock: open it again then.
    for (int attempt = 0; attempt < 3; ++attempt) {
        auto file = open_lock_file(path, O_CREAT);
        if (!file) {
            error = file.error();
            // Never take away a file that is not ours.
            break;
        }
        if (auto locked = try_lock(file->get()); !locked) {
            error = locked.error();
            // Held elsewhere: a live instance's file, which stays.
            if (error != kHeldElsewhere) ::unlink(path.c_str());
            break;
        }
        // Locking a file whose name is gone would protect nothing: a scanner would find no file
        // under the name and take this instance for dead.
        if (still_named(file->get(), path)) return InstanceLock(name, path, std::move(*file));
        error = "the lock file was removed while it was being locked";
    }
    base::logf(base::LogLevel::warn, kTarget, "recovery folder {} can't be claimed: {}",
               folder.string(), error);
    return std::nullopt;
}

// Only a lock that is held elsewhere hides a snapshot. A missing, odd or unopenable lock file
// leads to an offer.
bool should_offer_snapshot(const RecoveryStore& store, const RecoveryMeta& meta) {
    if (!meta.instance) return true;
    const std::string& name = *meta.instance;
    // Checked before opening, because a second descriptor of the same file conflicts with the
    // first even within one process, and our own lock would look like another instance's.
    if (store.lock->lock && name == store.lock->lock->name()) return true;
    if (!plausible_lock_name(name)) return true;
    const std::filesystem::path path = store.folder / name;
    // Opened without O_CREAT, so probing for an instance that is gone leaves no new file behind.
    auto file = open_lock_file(path, 0);
    if (!file) return true;
    auto locked = try_lock(file->get());
    if (!locked) return locked.error() != kHeldElsewhere;
    // The owner died. Unlinked while locked, so that a starter that locks
    // the name next holds a file that still has it.
    if (still_named(file->get(), path)) ::unlink(path.c_str());
    ::flock(file->get(), LOCK_UN);
    return true;
}

std::vector<RecoveryMeta> scan_recovery_folder(const RecoveryStore& store) {
    std::vector<RecoveryMeta> found;
    std::error_code error;
    std::filesystem::directory_iterator entries(store.folder, error);
    // A folder that can't be opened gives an empty list; an error on the way ends the loop and
    // keeps what was found so far.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::filesystem::path& path = entries->path();
        const std::string name = path.filename().string();
        const std::size_t dot = name.rfind('.');
        // The extension must be lower-case "pdf", and a dot at position 0 means an empty key, as
        // in ".pdf".
        if (dot == std::string::npos || dot == 0 || name.substr(dot + 1) != "pdf") continue;
        std::error_code kind_error;
        // is_regular_file follows links, so a link to a document needs the second test to be
        // skipped.
        if (!entries->is_regular_file(kind_error) || entries->is_symlink(kind_error)) continue;
        const std::string stem = name.substr(0, dot);
        if (!base::is_valid_utf8(stem)) continue;

        auto meta = read_meta(store.folder / (stem + ".json"));
        // Later reads and removals build file names from the key, so a key other than the stem
        // would lead them to another snapshot's files.
        if (meta && meta->key != stem) meta = std::unexpected(std::string("snapshot key mismatch"));
        if (meta) {
            found.push_back(std::move(*meta));
            continue;
        }
        base::logf(base::LogLevel::warn, kTarget, "recovering snapshot without metadata: {}: {}",
                   path.string(), meta.error());
        std::error_code time_error;
        const auto written = std::filesystem::last_write_time(path, time_error);
        // The substitute names no instance, so the filter below always keeps it.
        found.push_back(RecoveryMeta{stem, name, std::nullopt,
                                     time_error ? 0 : unix_seconds(written), false, std::nullopt});
    }
    // Runs after the listing has ended, as it may delete lock files in the same folder. If two
    // snapshots name one stale lock, the first check removes the file and the second finds none;
    // both are offered.
    std::erase_if(found,
                  [&](const RecoveryMeta& meta) { return !should_offer_snapshot(store, meta); });
    // Stable, so snapshots saved in the same second keep the order of the listing.
    std::ranges::stable_sort(found, [](const RecoveryMeta& a, const RecoveryMeta& b) {
        return a.saved_at > b.saved_at;
    });
    return found;
}

std::expected<void, std::string> write_recovery_snapshot(const RecoveryStore& store,
                                                         const RecoveryMeta& meta,
                                                         std::span<const std::uint8_t> bytes) {
    if (!usable_key(meta.key))
        return std::unexpected(std::string("the snapshot's name is not usable"));
    if (auto made = make_folder(store.folder); !made) return made;
    // The document goes first: if the process dies before the metadata is written, the scan still
    // finds the "pdf" and offers it with substitute metadata. A "json" on its own would never be
    // listed.
    if (auto saved = save_private(file_of(store, meta.key, ".pdf"), bytes); !saved) return saved;
    return save_private(file_of(store, meta.key, ".json"), text_bytes(recovery_meta_to_json(meta)));
}

void write_recovery_metadata(const RecoveryStore& store, const RecoveryMeta& meta) {
    const std::filesystem::path path = file_of(store, meta.key, ".json");
    if (const auto old = read_meta(path); old && old->key == meta.key) return;
    // Starts out as the failure, so that an unusable key reaches the same log line as a failed
    // save.
    std::expected<void, std::string> saved =
        std::unexpected(std::string("the snapshot's name is not usable"));
    if (usable_key(meta.key)) saved = save_private(path, text_bytes(recovery_meta_to_json(meta)));
    if (!saved)
        base::logf(base::LogLevel::warn, kTarget, "couldn't replace recovery metadata {}: {}",
                   path.string(), saved.error());
}

std::expected<std::vector<std::uint8_t>, std::string> read_recovery_snapshot(
    const RecoveryStore& store, const std::string& key) {
    if (!usable_key(key)) return std::unexpected(std::string("the snapshot's name is not usable"));
    return engine::read_regular_file(file_of(store, key, ".pdf").string(), kSnapshotLimit,
                                     "the snapshot is not a regular file of at most 1 GiB");
}

void remove_recovery_files(const RecoveryStore& store, const std::string& key) {
    // An unusable key is ignored without a word. For a usable one the metadata goes first, so an
    // interruption leaves a document the scan can still list.
    if (!usable_key(key)) return;
    ::unlink(file_of(store, key, ".json").c_str());
    ::unlink(file_of(store, key, ".pdf").c_str());
}

}  // namespace ts::ui
