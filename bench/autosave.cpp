// The autosave's cost for a 100 MiB document: write_recovery_snapshot (the
// snapshot and its metadata, each through a temporary file, fsync and
// rename) against open, write, fsync and rename of the same bytes.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

#include "base/replace_file.hpp"
#include "ui/recovery/recovery_store.hpp"

namespace {

namespace fs = std::filesystem;

// 100 shifted left by 20 bits is 104,857,600 bytes; the size_t operand keeps the whole computation
// in that type.
constexpr std::size_t kDocument = std::size_t{100} << 20;

fs::path bench_folder() {
    const fs::path folder = fs::temp_directory_path() / "tessolan-bench-autosave";
    fs::create_directories(folder);
    return folder;
}

// The document's bytes, the store and the metadata are built once before the loop, so only the
// snapshot writing is timed.
void Snapshot(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes(kDocument, 'x');
    const ts::ui::RecoveryStore store{bench_folder() / "Recovery"};
    const ts::ui::RecoveryMeta meta{"1-2-3", "Big.pdf", "/docs/Big.pdf", 1, false, std::nullopt};
    for (auto _ : state) {
        if (!ts::ui::write_recovery_snapshot(store, meta, bytes)) state.SkipWithError("failed");
    }
    // Counts the document's bytes alone, not the metadata written beside them, so the throughput
    // compares directly with the plain write below.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDocument));
}

void PlainWriteFsyncRename(benchmark::State& state) {
    const std::string bytes(kDocument, 'x');
    const fs::path target = bench_folder() / "plain.pdf";
    const fs::path temp = bench_folder() / ".plain.pdf.tmp";
    for (auto _ : state) {
        // O_TRUNC empties a temporary file left under this name, so an earlier interrupted run
        // doesn't stop the open.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
        // Evaluation stops at the first failing call, so rename runs only after the write, fsync
        // and close have all succeeded.
        if (fd < 0 || !ts::base::write_all(fd, bytes) || ::fsync(fd) != 0 || ::close(fd) != 0 ||
            ::rename(temp.c_str(), target.c_str()) != 0)
            state.SkipWithError("plain write failed");
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kDocument));
}

// Both run for at least two seconds of wall-clock time, which evens out varying disk waits.
BENCHMARK(Snapshot)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(PlainWriteFsyncRename)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
