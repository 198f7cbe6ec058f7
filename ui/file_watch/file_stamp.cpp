/*
 * Reduces a file to a small comparable stamp and a path text to a comparable absolute form. Both
 * stamp readers go through one statx call and differ only in how they name the file, so a stamp
 * taken from a path can be compared with one taken from an open descriptor. Path comparison works
 * on the text alone and, beyond the current folder, asks the file system nothing.
 */
#include "ui/file_watch/file_stamp.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

namespace ts::ui {

namespace {

std::int64_t nanoseconds(const struct statx_timestamp& time) {
    // Widened before the multiplication, so it is done in 64 bits: 2 s and 5 ns give
    // 2'000'000'005.
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

std::optional<FileStamp> stamp_of(int dirfd, const char* path, int flags) {
    struct statx info {};
    if (::statx(dirfd, path, flags,
                STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_CTIME | STATX_BTIME, &info) != 0)
        return std::nullopt;
    // The mask tells which fields were really filled in, so the type is trusted only when its bit
    // is set.
    if (!(info.stx_mask & STATX_TYPE) || !S_ISREG(info.stx_mode)) return std::nullopt;
    // With the change time as fallback, a mere change of permissions also gives a new stamp.
    const bool has_birth = (info.stx_mask & STATX_BTIME) != 0;
    return FileStamp{info.stx_size, nanoseconds(has_birth ? info.stx_btime : info.stx_ctime),
                     nanoseconds(info.stx_mtime)};
}

std::optional<std::string> current_folder() {
    std::vector<char> buffer(4096);
    while (buffer.size() <= (1u << 20)) {
        if (::getcwd(buffer.data(), buffer.size())) return std::string(buffer.data());
        // Only a buffer that is too small is worth another try; it doubles from 4096 bytes up to 1
        // MiB, and other errors end the search.
        if (errno != ERANGE) return std::nullopt;
        buffer.resize(buffer.size() * 2);
    }
    return std::nullopt;
}

}  // namespace

bool stamps_equal(const FileStamp& a, const FileStamp& b) { return a == b; }

std::optional<FileStamp> read_path_stamp(const std::string& path) {
    // A zero byte inside the text would cut the C string short and stamp a different file.
    if (path.empty() || path.find('\0') != std::string::npos) return std::nullopt;
    return stamp_of(AT_FDCWD, path.c_str(), AT_STATX_SYNC_AS_STAT);
}

std::optional<FileStamp> read_open_file_stamp(int fd) {
    // The empty path makes statx describe the descriptor itself, whatever now stands at the path
    // it was opened by.
    return stamp_of(fd, "", AT_EMPTY_PATH | AT_STATX_SYNC_AS_STAT);
}

std::optional<std::string> absolute_path_text(std::string_view path) {
    std::string whole;
    if (path.empty() || path.front() != '/') {
        auto folder = current_folder();
        if (!folder) return std::nullopt;
        whole = std::move(*folder) + "/";
    }
    whole.append(path);

    std::vector<std::string_view> names;
    // The collected names are views into this text, so it must stay unchanged until the result is
    // built.
    std::string_view rest = whole;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        rest = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
        if (name.empty() || name == ".") continue;
        if (name == "..") {
            // At the root there is nothing to remove, so "/../tmp" becomes "/tmp". Links are not
            // followed: "/link/../a" becomes "/a" wherever the link leads.
            if (!names.empty()) names.pop_back();
            continue;
        }
        names.push_back(name);
    }
    std::string result;
    for (std::string_view name : names) {
        result += '/';
        result.append(name);
    }
    return result.empty() ? std::string("/") : result;
}

bool same_file_path(std::string_view a, std::string_view b) {
    // Equal texts match even when the current folder cannot be read.
    if (a == b) return true;
    const auto first = absolute_path_text(a);
    const auto second = absolute_path_text(b);
    return first && second && *first == *second;
}

}  // namespace ts::ui
