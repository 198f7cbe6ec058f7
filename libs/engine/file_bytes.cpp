#include "engine/file_bytes.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <system_error>

namespace ts::engine {

namespace {

// The bytes pass through a staging buffer on the stack, small enough to stay
// in the core's cache: reading straight into the result would first need the
// vector's value-initialising fill, a second write of every byte. On the
// stack it costs no allocation, which a small file would feel. Each read is
// a call into the system, about a microsecond besides its copy: 128 KiB
// still fits the smallest second-level caches and needs half the calls of
// 64 KiB, with which a 20 MB file took 8% longer to read.
constexpr std::size_t kStagingSize = std::size_t{128} << 10;

// Block copies (the kernel's into the staging, ours out of it) slow down
// several times when the destination lies a few bytes past the source
// modulo this span: the processor takes the two for overlapping. A fresh
// large block from malloc starts 16 bytes into a page and the page cache at
// its start, so a read straight into such a block always met that case.
constexpr std::size_t kAliasSpan = 4096;

// Memory fresh from the system is faulted in a page at a time, each page
// zeroed on its first write: for a buffer of tens of megabytes that finds no
// freed memory to reuse (a thread's first large file, a file opened beside
// others) that cost several times the read itself. One request backs such a
// buffer's pages at once instead; a buffer mostly backed already is left
// alone, and a kernel without the request ignores it. Huge pages, where the
// system gives them, back the buffer in a five-hundredth of the faults: a
// fresh 20 MB buffer was read in 6 ms so, 12 ms in small pages.
void back_fresh_buffer(const std::uint8_t* data, std::size_t size) {
#ifdef MADV_POPULATE_WRITE
    constexpr std::size_t kBackFrom = std::size_t{4} << 20;
    if (size < kBackFrom) return;
    // Only the whole pages inside the buffer.
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(data);
    const std::uintptr_t first = (start + page - 1) & ~(page - 1);
    const std::uintptr_t end = (start + size) & ~(page - 1);
    std::vector<unsigned char> resident((end - first) / page);
    if (::mincore(reinterpret_cast<void*>(first), end - first, resident.data()) != 0) return;
    const auto backed = std::count_if(resident.begin(), resident.end(),
                                      [](unsigned char flags) { return (flags & 1) != 0; });
    if (static_cast<std::size_t>(backed) * 2 >= resident.size()) return;
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
    ::madvise(reinterpret_cast<void*>(first), end - first, MADV_POPULATE_WRITE);
#else
    (void)data;
    (void)size;
#endif
}

std::size_t span_offset(const std::uint8_t* at) {
    return reinterpret_cast<std::uintptr_t>(at) % kAliasSpan;
}

// Where in `staging` (kStagingSize + kAliasSpan bytes) the read of the
// bytes from `file_offset` on, bound for `destination`, lands: a quarter or
// three quarters of a span past the page cache's copy, whichever leaves the
// copy out to `destination` at least a quarter span from aliasing too.
std::uint8_t* staging_landing(std::uint8_t* staging, const std::uint8_t* destination,
                              std::uint64_t file_offset) {
    const std::size_t source = file_offset % kAliasSpan;
    const std::size_t destination_past_source =
        (span_offset(destination) + kAliasSpan - source) % kAliasSpan;
    const std::size_t past_source =
        destination_past_source < kAliasSpan / 2 ? kAliasSpan * 3 / 4 : kAliasSpan / 4;
    const std::size_t wanted = (source + past_source) % kAliasSpan;
    return staging + (wanted + kAliasSpan - span_offset(staging)) % kAliasSpan;
}

}  // namespace

std::expected<std::vector<std::uint8_t>, std::string> read_file_bytes(int fd,
                                                                      std::uint64_t expected,
                                                                      std::uint64_t limit) {
    const auto first_size = static_cast<std::size_t>(std::min(expected + 1, limit));
    std::vector<std::uint8_t> bytes;
    bytes.reserve(first_size);
    back_fresh_buffer(bytes.data(), first_size);
    std::array<std::uint8_t, kStagingSize + kAliasSpan> staging;
    while (bytes.size() < limit) {
        std::uint8_t* landing =
            staging_landing(staging.data(), bytes.data() + bytes.size(), bytes.size());
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(kStagingSize, limit - bytes.size()));
        const ssize_t got = ::read(fd, landing, wanted);
        if (got < 0) {
            if (errno == EINTR) continue;
            return std::unexpected(std::generic_category().message(errno));
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), landing, landing + got);
    }
    return bytes;
}

}  // namespace ts::engine
