// Starting a program that links the engine (start_up_program.cpp) until it
// returns, beside qpdf and mutool printing their versions: the time the
// dynamic loader and the static initialisers of every linked library take.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <vector>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

// The seconds from spawning `argv` to its end, negative when it failed.
double run_seconds(std::vector<const char*> argv) {
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", 0, 0);
    const Clock::time_point start = Clock::now();
    pid_t child = 0;
    const int spawned = posix_spawnp(&child, argv[0], &actions, nullptr,
                                     const_cast<char* const*>(argv.data()), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return -1;
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each iteration starts the program, then qpdf, then mutool, so that all
// three meet the machine alike; the time is the program's.
void BM_StartEngineProgramBesidePeers(benchmark::State& state) {
    double program = 0, qpdf = 0, mutool = 0;
    for (auto _ : state) {
        const double ours = run_seconds({TS_START_UP_PROGRAM});
        const double theirs = run_seconds({"qpdf", "--version"});
        const double mupdf = run_seconds({"mutool", "-v"});
        if (ours < 0 || theirs < 0 || mupdf < 0) {
            state.SkipWithError("a program did not start and end");
            return;
        }
        program += ours;
        qpdf += theirs;
        mutool += mupdf;
        state.SetIterationTime(ours);
    }
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["qpdf_ms"] = qpdf / iterations * 1e3;
    state.counters["mutool_ms"] = mutool / iterations * 1e3;
    state.counters["ratio_qpdf"] = program / qpdf;
}
BENCHMARK(BM_StartEngineProgramBesidePeers)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace
