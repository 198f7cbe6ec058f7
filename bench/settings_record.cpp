// Writing and reading the settings record of a heavy profile (20 stamps of
// 1 MiB, 200 recent files) beside nlohmann's own dump and parse of the same
// text, which bound what the record's own work adds.
#include "ui/app/app_state.hpp"

#include <benchmark/benchmark.h>

#include <nlohmann/json.hpp>

#include "ui/app/app.hpp"

namespace {

ts::ui::App heavy_app() {
    ts::ui::App app = ts::ui::default_app();
    for (int i = 0; i < 20; ++i) {
        std::vector<std::uint8_t> data(1u << 20);
        // The cast keeps the low eight bits: stamp 0 begins 0, 7, 14, and at k = 37 the sum 259
        // becomes 3. Adding i gives each of the 20 stamps different bytes.
        for (std::size_t k = 0; k < data.size(); ++k)
            data[k] = static_cast<std::uint8_t>(k * 7 + i);
        app.user_settings.custom_stamps.push_back(
            {"Mine", "Stamp " + std::to_string(i), "s.png", 0, std::move(data)});
    }
    for (int i = 0; i < 200; ++i) {
        // "/" exists, so every file survives the check on reading.
        app.user_settings.recent_files.push_back(
            {"file " + std::to_string(i) + ".pdf", "/", 10, 12345});
    }
    return app;
}

// Built at the first call and const from then on, so each write sees the same settings.
const ts::ui::App& app() {
    static const ts::ui::App heavy = heavy_app();
    return heavy;
}

// Written once and then shared: both readers and the dump start from it, and all four benchmarks
// take its length as their byte count, which makes their rates comparable.
const std::string& text() {
    static const std::string written = ts::ui::write_settings(app());
    return written;
}

void BM_write_settings(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(ts::ui::write_settings(app()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_nlohmann_dump(benchmark::State& state) {
    // Parsed before the loop, so that only the dump is timed.
    const nlohmann::json parsed = nlohmann::json::parse(text());
    for (auto _ : state) benchmark::DoNotOptimize(parsed.dump());
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_restore_settings(benchmark::State& state) {
    for (auto _ : state) {
        // A new app each round keeps one restore from building on the last; making and dropping it
        // is part of the measured time.
        ts::ui::App fresh = ts::ui::default_app();
        ts::ui::restore_settings(fresh, text());
        benchmark::DoNotOptimize(fresh.user_settings.custom_stamps.size());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

void BM_nlohmann_parse(benchmark::State& state) {
    // The parsed tree is a temporary, so its destruction is timed as well.
    for (auto _ : state) benchmark::DoNotOptimize(nlohmann::json::parse(text()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text().size()));
}

BENCHMARK(BM_write_settings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nlohmann_dump)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_restore_settings)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_nlohmann_parse)->Unit(benchmark::kMillisecond);

}  // namespace
