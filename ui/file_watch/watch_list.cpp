/*
 * Finds watched files whose content has changed and reads the new version whole. Each poll
 * compares a file's stamp with the one last seen; a difference is first kept as pending, and only
 * when the next poll finds the same stamp is the file read. The read checks the stamp before and
 * after, so bytes and stamp belong together. Its outcome decides whether the version becomes the
 * seen one or must be confirmed again. The entries carry this state from poll to poll, and
 * rebuilding the list carries it over.
 */
#include "ui/file_watch/watch_list.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <new>
#include <string_view>

#include "engine/local_path.hpp"

namespace ts::ui {

namespace {

// Owns the descriptor and closes it on every return path of the read; a copy would close it twice.
class FileHandle {
  public:
    // O_NONBLOCK keeps the open from waiting for a writer should a FIFO have replaced the file.
    explicit FileHandle(const std::string& path)
        : fd_(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY)) {}
    ~FileHandle() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

  private:
    int fd_;
};

// Reads up to `count` bytes at `offset`; false on a read error.
bool read_at(int fd, std::uint8_t* into, std::uint64_t count, std::uint64_t offset,
             std::uint64_t& got) {
    got = 0;
    while (got < count) {
        const ssize_t n = ::pread(fd, into + got, count - got, static_cast<off_t>(offset + got));
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // End of file is not an error: the caller learns of a short file from `got`.
        if (n == 0) break;
        got += static_cast<std::uint64_t>(n);
    }
    return true;
}

// Refused settles a version, which is not tried again until the stamp changes; Retry leaves it
// unsettled.
enum class ReadOutcome { Read, Refused, Retry };

struct FileRead {
    ReadOutcome outcome = ReadOutcome::Retry;
    cos::SharedBytes bytes;
};

bool tail_ends_like_pdf(int fd, std::uint64_t size, bool& read_failed) {
    // A file of 3000 bytes is read from offset 1976, and one of 3 bytes from 0; the minimum keeps
    // the subtraction from wrapping.
    const std::uint64_t count = std::min(size, kTailCheckBytes);
    std::vector<std::uint8_t> tail(count);
    std::uint64_t got = 0;
    // Fewer bytes than the stamp promised mean the file shrank meanwhile, which calls for a retry,
    // not a refusal.
    read_failed = !read_at(fd, tail.data(), count, size - count, got) || got != count;
    if (read_failed) return false;
    constexpr std::string_view kEof = "%%EOF";
    return std::search(tail.begin(), tail.end(), kEof.begin(), kEof.end()) != tail.end();
}

FileRead read_changed_file(const std::string& path, const FileStamp& stamp,
                           const BeforeFullRead& before_full_read) {
    if (engine::check_local_path(path) || stamp.size > kWatchedFileLimit)
        return {ReadOutcome::Refused, nullptr};
    const FileHandle file(path);
    if (file.fd() < 0) return {ReadOutcome::Retry, nullptr};
    // Only the regular file of the stamp is read: a FIFO or device put at
    // the path has no stamp here and is never read from.
    const auto open_stamp = read_open_file_stamp(file.fd());
    if (!open_stamp || *open_stamp != stamp) return {ReadOutcome::Retry, nullptr};

    bool read_failed = false;
    if (!tail_ends_like_pdf(file.fd(), stamp.size, read_failed))
        return {read_failed ? ReadOutcome::Retry : ReadOutcome::Refused, nullptr};

    std::vector<std::uint8_t> bytes;
    try {
        // The spare byte reveals growth: for a stamp of 100 bytes up to 101 are asked for, and
        // getting 101 shows that the file is longer now.
        bytes.resize(stamp.size + 1);
    } catch (const std::bad_alloc&) {
        return {ReadOutcome::Refused, nullptr};
    }
    if (before_full_read) before_full_read(path);
    std::uint64_t got = 0;
    if (!read_at(file.fd(), bytes.data(), bytes.size(), 0, got) || got != stamp.size)
        return {ReadOutcome::Retry, nullptr};
    // Asks the path again, not the descriptor, so that a file replaced by renaming is noticed too,
    // as is a rewrite of equal length.
    const auto after = read_path_stamp(path);
    if (!after || *after != stamp) return {ReadOutcome::Retry, nullptr};
    bytes.resize(got);
    return {ReadOutcome::Read, std::make_shared<const cos::Bytes>(std::move(bytes))};
}

}  // namespace

void rebuild_watch_list(std::vector<WatchEntry>& entries,
                        const std::vector<WatchRequest>& requests) {
    std::vector<WatchEntry> rebuilt;
    rebuilt.reserve(requests.size());
    for (const WatchRequest& request : requests) {
        WatchEntry entry{request.path, request.stamp, std::nullopt, request.document,
                         request.generation};
        const auto known = std::find_if(entries.begin(), entries.end(), [&](const WatchEntry& e) {
            return e.document == request.document && e.path == request.path;
        });
        if (known != entries.end()) {
            // Kept so that a new list arriving between two polls does not restart a confirmation.
            entry.pending = known->pending;
            // A stamp in the request is newer knowledge and wins over what the watcher saw.
            if (!request.stamp) entry.seen = known->seen;
        }
        rebuilt.push_back(std::move(entry));
    }
    entries = std::move(rebuilt);
}

WatchPoll check_watched_files(std::vector<WatchEntry>& entries,
                              const BeforeFullRead& before_full_read) {
    WatchPoll poll;
    for (WatchEntry& entry : entries) {
        const auto now = read_path_stamp(entry.path);
        if (!now) {
            // The seen stamp stays, so a file that returns as the same version is not reported.
            entry.pending.reset();
            continue;
        }
        // With nothing known yet, the first version found becomes the baseline and is not
        // reported.
        if (!entry.seen) entry.seen = now;
        if (*now == *entry.seen) {
            entry.pending.reset();
            continue;
        }
        // With A seen, finding B makes B pending; B again on the next poll is read, but C would
        // take its place and wait in turn.
        if (!entry.pending || *entry.pending != *now) {
            entry.pending = now;
            poll.retry_soon = true;
            continue;
        }
        // Cleared before the read, so after a Retry the version needs two matching polls again.
        entry.pending.reset();
        FileRead read = read_changed_file(entry.path, *now, before_full_read);
        switch (read.outcome) {
            case ReadOutcome::Retry:
                poll.retry_soon = true;
                break;
            case ReadOutcome::Refused:
                entry.seen = now;
                break;
            case ReadOutcome::Read:
                entry.seen = now;
                poll.changed.push_back(
                    {entry.path, *now, std::move(read.bytes), entry.document, entry.generation});
                break;
        }
    }
    return poll;
}

}  // namespace ts::ui
