// The atomic save's own work (names, checks, permission bits, folder sync)
// against the bare system calls every durable replace needs.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "base/replace_file.hpp"

namespace {

namespace fs = std::filesystem;

// Creating a folder that already exists is no error, so repeated runs share it.
fs::path bench_folder() {
    const fs::path folder = fs::temp_directory_path() / "tessolan-bench-atomic-write";
    fs::create_directories(folder);
    return folder;
}

// Each pass saves to the same target, so from the second pass on an existing file is replaced.
void AtomicSave(benchmark::State& state) {
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    const fs::path target = bench_folder() / "atomic.pdf";
    for (auto _ : state) {
        if (!ts::base::replace_file(target, bytes)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

void PlainOpenWriteFsyncRename(benchmark::State& state) {
    const std::string bytes(static_cast<std::size_t>(state.range(0)), 'x');
    const fs::path target = bench_folder() / "plain.pdf";
    // The temporary file sits in the target's folder so that rename stays within one file system.
    const fs::path temp = bench_folder() / ".plain.pdf.tmp";
    for (auto _ : state) {
        // O_EXCL refuses an existing name. The rename below takes the temporary name away, which
        // lets the next pass create it again.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        // The order matters: the bytes reach the disk through fsync before rename makes them
        // visible under the target's name.
        if (fd < 0 || !ts::base::write_all(fd, bytes) || ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temp.c_str(), target.c_str()) != 0)
            state.SkipWithError("plain save failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * state.range(0));
}

// The sizes are 1 KiB and 64 MiB. Wall-clock time is used because fsync mostly waits for the disk,
// which CPU time would miss.
BENCHMARK(AtomicSave)->Arg(1 << 10)->Arg(64 << 20)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(PlainOpenWriteFsyncRename)
    ->Arg(1 << 10)
    ->Arg(64 << 20)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
