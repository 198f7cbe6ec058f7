/*
 * Turns a path into an open descriptor or into bytes, and gives back an error for display instead
 * of throwing one of its own. open_local_file applies the path tests and judges the file itself,
 * read_file_prefix drains a descriptor up to a limit, and read_local_file leaves everything after
 * the Unicode test to the engine.
 */
#include "ui/local_file/local_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "base/utf8.hpp"
#include "engine/local_path.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kNotUnicode = "The path is not Unicode";

bool acceptable(const struct stat& info) {
    // The limit itself is allowed. A negative size would turn into a huge unsigned number and be
    // refused.
    return S_ISREG(info.st_mode) &&
           static_cast<std::uint64_t>(info.st_size) <= engine::kLocalFileLimit;
}

}  // namespace

std::expected<base::OwnedFd, base::IoError> open_local_file(std::string path) {
    if (!base::is_valid_utf8(path))
        return std::unexpected(base::IoError::other(std::string(kNotUnicode)));
    if (std::optional<std::string> refusal = engine::check_local_path(path))
        return std::unexpected(base::IoError::other(std::move(*refusal)));
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::unexpected(base::IoError::from_errno(errno));
    if (!acceptable(info))
        return std::unexpected(base::IoError::other(std::string(kNotRegularLocalFile)));
    base::OwnedFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return std::unexpected(base::IoError::from_errno(errno));
    // What was opened may not be what was tested: judge the open file again.
    if (::fstat(file.get(), &info) != 0) return std::unexpected(base::IoError::from_errno(errno));
    if (!acceptable(info))
        return std::unexpected(base::IoError::other(std::string(kNotRegularLocalFile)));
    return file;
}

// Short reads are simply followed by another. A limit of 100000 asks for 65536 bytes and then, if
// those came in full, for 34464; a limit of 0 reads nothing. A result of exactly `limit` bytes
// does not tell whether more follow, and an error discards what was already read.
std::expected<std::vector<std::uint8_t>, std::string> read_file_prefix(int fd, std::size_t limit) {
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[1 << 16];
    while (bytes.size() < limit) {
        const std::size_t want = std::min(sizeof chunk, limit - bytes.size());
        const ssize_t got = ::read(fd, chunk, want);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::unexpected(base::IoError::from_errno(errno).text);
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    return bytes;
}

// Does not go through open_local_file, so a file that is too large gets the engine's wording, not
// kNotRegularLocalFile.
std::expected<std::vector<std::uint8_t>, std::string> read_local_file(std::string path) {
    if (!base::is_valid_utf8(path)) return std::unexpected(std::string(kNotUnicode));
    return engine::open_local_file_checked(path);
}

}  // namespace ts::ui
