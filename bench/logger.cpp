// The logger's cost: a record the filter drops (one comparison), a kept
// record written to the log file, and plain fprintf of a line of the same
// length for comparison.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>

#include "base/log.hpp"
#include "ui/shell/file_logger.hpp"

namespace {

// The threshold is info and the record is debug, so it is dropped before any sink matters; the
// sink can be null.
void BM_FilteredOutRecord(benchmark::State& state) {
    ts::base::set_log_sink(nullptr, ts::base::LogLevel::info);
    for (auto _ : state) {
        ts::base::logf(ts::base::LogLevel::debug, "tessolan_render::raster", "page {} took {} ms",
                       state.iterations(), 12);
    }
}
BENCHMARK(BM_FilteredOutRecord);

// Both file benchmarks use this folder and remove it when done. Creating it again is no error if
// an earlier run left it behind.
std::filesystem::path bench_folder() {
    auto folder = std::filesystem::temp_directory_path() / "tessolan-bench-logger";
    std::filesystem::create_directories(folder);
    return folder;
}

void BM_KeptRecordToFile(benchmark::State& state) {
    ts::ui::FileLogger logger(ts::ui::parse_log_filter(std::nullopt), UINT64_MAX,
                              /*echo_to_stderr=*/false);
    const auto folder = bench_folder();
    logger.open_file(folder, nullptr);
    const ts::base::LogRecord record{ts::base::LogLevel::info, "tessolan::motion",
                                     "system animation effects: on"};
    // Calls the logger directly, so the level check and formatting in logf are not part of this
    // time.
    for (auto _ : state) logger.write_log_record(record);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_KeptRecordToFile);

void BM_PlainFprintf(benchmark::State& state) {
    const auto folder = bench_folder();
    std::FILE* file = std::fopen((folder / "plain.log").c_str(), "w");
    for (auto _ : state) {
        // The timestamp is a fixed string, so no clock is read here. The stream is buffered, so
        // most calls only copy the line into memory.
        std::fprintf(file, "%s INFO  [main] %s: %s\n", "2026-03-07T09:05:03.042Z",
                     "tessolan::motion", "system animation effects: on");
    }
    std::fclose(file);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_PlainFprintf);

}  // namespace
