#include "base/replace_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include "base/log.hpp"
#include "base/owned_fd.hpp"
#include "base/temporary_name.hpp"

namespace ts::base {

namespace {

constexpr int kAttempts = 16;
constexpr int kMaxLinkHops = 40;

// The umask without changing it (umask(2) would race other threads).
mode_t current_umask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (!line.starts_with("Umask:")) continue;
        const std::size_t digits = line.find_first_of("01234567");
        unsigned int mask = 0;
        if (digits != std::string::npos &&
            std::from_chars(line.data() + digits, line.data() + line.size(), mask, 8).ec ==
                std::errc{})
            return static_cast<mode_t>(mask & 0777);
    }
    return 022;
}

// Follows a final symbolic link (and links it points at) to the file a
// rename must replace; a dangling link gives the path it names.
std::expected<std::filesystem::path, IoError> final_target(std::filesystem::path path) {
    for (int hop = 0; hop < kMaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return path;
        std::error_code error;
        const std::filesystem::path link = std::filesystem::read_symlink(path, error);
        if (error) return std::unexpected(IoError::from_errno(error.value()));
        path = link.is_absolute() ? link : path.parent_path() / link;
    }
    return std::unexpected(IoError::from_errno(ELOOP));
}

class TemporaryFile {
  public:
    TemporaryFile(int fd, std::filesystem::path path) : fd_(fd), path_(std::move(path)) {}
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;
    // Still owned at destruction means a step failed: nothing may be left.
    ~TemporaryFile() {
        fd_.reset();
        if (owned_) ::unlink(path_.c_str());
    }
    int fd() const { return fd_.get(); }
    const std::filesystem::path& path() const { return path_; }
    bool close() { return ::close(fd_.release()) == 0; }
    void renamed() { owned_ = false; }

  private:
    OwnedFd fd_;
    std::filesystem::path path_;
    bool owned_ = true;
};

std::expected<std::unique_ptr<TemporaryFile>, IoError> create_temporary(
    const std::filesystem::path& folder, const std::string& name_part) {
    const auto key = next_temporary_name_key();
    if (!key) return std::unexpected(key.error());
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const auto name = temporary_file_name(name_part, *key, static_cast<std::uint64_t>(attempt));
        if (!name) return std::unexpected(name.error());
        std::filesystem::path path = folder / *name;
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        if (fd >= 0) return std::make_unique<TemporaryFile>(fd, std::move(path));
        const int error = errno;
        struct stat info {};
        if (error == EEXIST || (error == EACCES && ::lstat(path.c_str(), &info) == 0)) continue;
        return std::unexpected(IoError::from_errno(error));
    }
    return std::unexpected(IoError{IoError::Kind::AlreadyExists, 0, std::string(kNamesTakenText)});
}

std::expected<void, IoError> write_whole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::unexpected(IoError::from_errno(errno));
        if (n == 0)
            return std::unexpected(
                IoError{IoError::Kind::WriteZero, 0, std::string(kWriteZeroText)});
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return {};
}

// The rename is durable only once the folder's entry is on disk; the file
// itself already is, so a failure here is only worth a log line.
void sync_folder(const std::filesystem::path& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0) {
        logf(LogLevel::warn, "tessolan::files", "couldn't flush the folder {}: {}", folder.string(),
             IoError::from_errno(errno).text);
    }
    if (fd >= 0) ::close(fd);
}

// The bytes in a temporary file beside `file`, flushed, then moved to it by
// `move` (an errno or 0); on failure no temporary file is left.
template <class Move>
std::expected<void, IoError> write_then_move(const std::filesystem::path& file,
                                             std::string_view bytes, mode_t mode, Move move) {
    std::filesystem::path folder = file.parent_path();
    if (folder.empty()) folder = ".";
    const auto temporary = create_temporary(folder, temporary_name_part(file));
    if (!temporary) return std::unexpected(temporary.error());
    TemporaryFile& temp = **temporary;

    if (auto written = write_whole(temp.fd(), bytes); !written) return written;
    // A failed chmod leaves the tighter 0600.
    (void)::fchmod(temp.fd(), mode);
    if (::fsync(temp.fd()) != 0) return std::unexpected(IoError::from_errno(errno));
    if (!temp.close()) return std::unexpected(IoError::from_errno(errno));
    if (const int error = move(temp.path().c_str(), file.c_str()); error != 0)
        return std::unexpected(IoError::from_errno(error));
    temp.renamed();
    sync_folder(folder);
    return {};
}

}  // namespace

bool write_all(int fd, std::string_view bytes) { return write_whole(fd, bytes).has_value(); }

std::expected<void, IoError> replace_file(const std::filesystem::path& target,
                                          std::string_view bytes, mode_t new_file_mode) {
    const auto resolved = final_target(target);
    if (!resolved) return std::unexpected(resolved.error());
    const std::filesystem::path& file = *resolved;

    // Linux has no read-only attribute: a regular file without any write bit
    // is read-only; root could rename over it, so the bits decide, not access(2).
    struct stat old {};
    const bool exists = ::stat(file.c_str(), &old) == 0;
    const bool replaces = exists && S_ISREG(old.st_mode);
    if (replaces && (old.st_mode & 0222) == 0) {
        return std::unexpected(
            IoError{IoError::Kind::PermissionDenied, EACCES, std::string(kReadOnlyTargetText)});
    }
    // A rename would put a file in place of a device or FIFO; a folder in the
    // way makes the rename itself fail.
    if (exists && !replaces && !S_ISDIR(old.st_mode))
        return std::unexpected(IoError::other(std::string(kNotRegularTargetText)));

    // The replacement keeps the old file's permission bits where the system
    // would keep its creation time.
    const mode_t mode =
        replaces ? (old.st_mode & 07777) : (new_file_mode & ~current_umask() & 07777);
    return write_then_move(file, bytes, mode, [](const char* from, const char* to) {
        return ::rename(from, to) == 0 ? 0 : errno;
    });
}

std::expected<void, IoError> create_new_file(const std::filesystem::path& target,
                                             std::string_view bytes, mode_t new_file_mode) {
    return write_then_move(target, bytes, new_file_mode & ~current_umask() & 07777,
                           [](const char* from, const char* to) {
                               if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0)
                                   return 0;
                               if (errno != EINVAL && errno != ENOSYS) return errno;
                               // A file system without the flag: a hard link
                               // refuses an existing name just the same.
                               if (::link(from, to) != 0) return errno;
                               ::unlink(from);
                               return 0;
                           });
}

}  // namespace ts::base
