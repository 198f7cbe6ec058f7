#include "base/replace_file.hpp"

#include <fcntl.h>
#include <fmt/format.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>

namespace ts::base {

namespace {

std::string random_suffix() {
    std::random_device device;
    return std::to_string(device()) + std::to_string(device());
}

}  // namespace

bool write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

std::expected<void, std::string> replace_file(const std::filesystem::path& file, std::string_view bytes,
                                              mode_t mode) {
    std::error_code ec;
    const std::filesystem::path folder = file.parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    const std::filesystem::path temp = folder / (".tessolan-" + random_suffix() + ".tmp");
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) return std::unexpected(fmt::format("{}: {}", temp.string(), std::strerror(errno)));
    bool ok = write_all(fd, bytes);
    const int error = errno;
    if (ok && ::fsync(fd) != 0) ok = false;
    ::close(fd);
    if (!ok) {
        std::filesystem::remove(temp, ec);
        return std::unexpected(fmt::format("{}: {}", temp.string(), std::strerror(error)));
    }
    std::filesystem::rename(temp, file, ec);
    if (ec) {
        std::filesystem::remove(temp, ec);
        return std::unexpected(fmt::format("{}: {}", file.string(), ec.message()));
    }
    return {};
}

}  // namespace ts::base
