// From `open_paths` on a 20 MB PDF to the texture of its first page, frames
// run on the fake window shell the way the program's shell runs them: only
// when one was asked for or a worker woke it (the file goes through the open
// worker); beside it, plain MuPDF reading the same file, opening it and
// rendering that page at the same scale.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "render/testing/mupdf_reference.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/document_files/document_tabs.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/test_folder.hpp"

namespace {

using namespace ts::ui;

constexpr std::size_t kPages = 200;
constexpr float kPageWidth = 600;

// About 100 kB of small rectangles a page: 20 MB in all.
std::vector<std::uint8_t> large_pdf() {
    std::string content;
    for (int i = 0; content.size() < 100'000; ++i)
        content += std::to_string(i % 7 / 7.0) + " 0.2 0.8 rg " + std::to_string(i * 13 % 580) +
                   " " + std::to_string(i * 29 % 780) + " 6 6 re f\n";
    return ts::render::fixtures::make_pdf(std::vector<ts::render::fixtures::TestPage>(
        kPages, {"/MediaBox [0 0 600 800]", "<< >>", content}));
}

struct LargeFile {
    TestFolder folder;
    std::vector<std::uint8_t> bytes = large_pdf();
    std::string path = (folder.path() / "large.pdf").string();
    LargeFile() {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

// One read of the whole file, as the open worker reads it: a byte-by-byte
// stream read would make the yardstick slower than MuPDF itself.
std::vector<std::uint8_t> read_whole_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return bytes;
}

LargeFile& large_file() {
    static LargeFile file;
    return file;
}

using Clock = std::chrono::steady_clock;

double cpu_seconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The CPU time so far of the process's open and render workers, by thread
// id, from the system's per-thread scheduler records. The system keeps 15
// bytes of a name, so every render worker reads "tessolan-render".
struct NamedThreadCpu {
    std::string name;
    double seconds = 0;
};
using ThreadCpuRecords = std::map<std::string, NamedThreadCpu>;

constexpr std::string_view kOpenWorkerName = "tessolan-open";
constexpr std::string_view kRenderWorkerName = "tessolan-render";

ThreadCpuRecords worker_thread_cpu() {
    ThreadCpuRecords records;
    std::error_code error;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", error)) {
        NamedThreadCpu thread;
        std::ifstream(task.path() / "comm") >> thread.name;
        if (thread.name != kOpenWorkerName && thread.name != kRenderWorkerName) continue;
        double nanoseconds = 0;
        if (!(std::ifstream(task.path() / "schedstat") >> nanoseconds)) continue;
        thread.seconds = nanoseconds * 1e-9;
        records[task.path().filename().string()] = thread;
    }
    return records;
}

// CPU time the threads named `name` used between the two records; a thread
// started in between counts whole, one that ended in between is not seen.
double cpu_between(const ThreadCpuRecords& before, const ThreadCpuRecords& after,
                   std::string_view name) {
    double seconds = 0;
    for (const auto& [id, thread] : after) {
        if (thread.name != name) continue;
        const auto earlier = before.find(id);
        const bool same_thread = earlier != before.end() && earlier->second.name == name;
        seconds += thread.seconds - (same_thread ? earlier->second.seconds : 0);
    }
    return seconds;
}

// Wall time and CPU time of one side's work. The process's CPU time counts
// every thread (the open worker, the render pool, the frames); `frame_cpu`
// is the calling thread's share, which for the program is the frames, and
// `open_cpu`/`render_cpu` the open workers' and render workers' shares.
struct Sample {
    double wall = 0;
    double cpu = 0;
    double frame_cpu = 0;
    double open_cpu = 0;
    double render_cpu = 0;
    double page_faults = 0;  // the process's minor faults
};

double minor_faults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_minflt);
}

// The worker threads are read outside the clocks, so that reading the
// system's records adds nothing to the times.
class SampleTimer {
  public:
    SampleTimer()
        : workers_(worker_thread_cpu()),
          wall_(Clock::now()),
          cpu_(cpu_seconds(CLOCK_PROCESS_CPUTIME_ID)),
          frame_cpu_(cpu_seconds(CLOCK_THREAD_CPUTIME_ID)),
          faults_(minor_faults()) {}
    Clock::time_point started() const { return wall_; }
    Sample stop() const {
        Sample sample{.wall = std::chrono::duration<double>(Clock::now() - wall_).count(),
                      .cpu = cpu_seconds(CLOCK_PROCESS_CPUTIME_ID) - cpu_,
                      .frame_cpu = cpu_seconds(CLOCK_THREAD_CPUTIME_ID) - frame_cpu_,
                      .page_faults = minor_faults() - faults_};
        const ThreadCpuRecords workers = worker_thread_cpu();
        sample.open_cpu = cpu_between(workers_, workers, kOpenWorkerName);
        sample.render_cpu = cpu_between(workers_, workers, kRenderWorkerName);
        return sample;
    }

  private:
    ThreadCpuRecords workers_;
    Clock::time_point wall_;
    double cpu_;
    double frame_cpu_;
    double faults_;
};

struct ProgramOpen {
    Sample sample;
    double tab_wall = 0;  // from `open_paths` until the tab is there
    float scale = 1;      // pixels per point of the tab's first image
    std::optional<std::string> error;
};

// Far longer than any open here: a wait this long means a result that woke
// nobody, which the program's window would show only after some input.
constexpr auto kNoFrameFor = std::chrono::seconds(10);

// From `open_paths` to the first page's texture in a fresh App, whose window
// makes it open through the worker, as after start. Frames come as the
// program's window shell runs them: at once when one was asked for,
// otherwise once something wakes the shell.
ProgramOpen open_in_program(const LargeFile& file) {
    auto frames = std::make_unique<AppFrames>();
    frames->start();
    const SampleTimer timer;
    open_paths(area_scope(frames->app), file.path);
    const auto first_page_shown = [&] {
        const auto& tabs = frames->app.documents.tabs;
        return !tabs.empty() && tabs[0].caches.page_images.contains(0);
    };
    std::optional<Clock::time_point> tab_added;
    ProgramOpen open;
    while (!first_page_shown() && !frames->app.notice.notice) {
        // Only when a frame is due, as the program's shell frames: the open
        // worker and the render workers wake it with their results.
        if (!frames->shell.wait_for_next_frame(kNoFrameFor)) {
            open.error = "no frame was asked for while the first page was awaited";
            return open;
        }
        frames->frame();
        if (!tab_added && !frames->app.documents.tabs.empty()) tab_added = Clock::now();
    }
    open.sample = timer.stop();
    if (tab_added)
        open.tab_wall = std::chrono::duration<double>(*tab_added - timer.started()).count();
    if (frames->app.notice.notice) {
        open.error = *frames->app.notice.notice;
        return open;
    }
    open.scale = static_cast<float>(frames->app.documents.tabs[0].caches.page_images.at(0).width) /
                 kPageWidth;
    close_tab(area_scope(frames->app), 0);
    return open;
}

// MuPDF's side, with the wall time of each of its steps.
struct MupdfOpen {
    Sample sample;
    double read = 0;  // the file into memory
    double open = 0;  // the document opened on those bytes
    double draw = 0;  // page 1 loaded and drawn
};

MupdfOpen open_in_mupdf(const LargeFile& file, float scale) {
    const SampleTimer timer;
    const std::vector<std::uint8_t> bytes = read_whole_file(file.path);
    const Clock::time_point read = Clock::now();
    ts::render::fixtures::MupdfReference reference(bytes);
    const Clock::time_point opened = Clock::now();
    benchmark::DoNotOptimize(reference.render(0, scale));
    const Clock::time_point drawn = Clock::now();
    const auto seconds = [](Clock::duration d) { return std::chrono::duration<double>(d).count(); };
    return {timer.stop(), seconds(read - timer.started()), seconds(opened - read),
            seconds(drawn - opened)};
}

double quantile(std::vector<double> values, double q) {
    std::sort(values.begin(), values.end());
    const double at = q * static_cast<double>(values.size() - 1);
    const auto below = static_cast<std::size_t>(at);
    const std::size_t above = std::min(below + 1, values.size() - 1);
    return values[below] + (values[above] - values[below]) * (at - static_cast<double>(below));
}

template <typename Field>
std::vector<double> field_of(const std::vector<Sample>& samples, Field field) {
    std::vector<double> values;
    for (const Sample& sample : samples) values.push_back(sample.*field);
    return values;
}

template <typename Field>
std::vector<double> pair_ratios(const std::vector<Sample>& ours, const std::vector<Sample>& peer,
                                Field field) {
    std::vector<double> ratios;
    for (std::size_t i = 0; i < ours.size(); ++i) ratios.push_back(ours[i].*field / peer[i].*field);
    return ratios;
}

// Each iteration is one pair: the program, and plain MuPDF reading the same
// file in one read, opening it and rendering that page at the tab's scale,
// the two taking turns at going first so that neither always meets the
// other's warm caches. The machine is shared and its speed wanders, so the
// counters are medians over the pairs, with the quartiles as the spread
// (and the program's 90th percentile, where opens that meet memory fresh
// from the system show):
// "ms"/"mupdf_ms" wall time, "cpu_ms"/"mupdf_cpu_ms" the process's CPU time
// ("frame_cpu_ms" of it the program's frames, "open_cpu_ms" its open
// workers', "render_cpu_ms" its render workers'), "tab_ms" the program's wall
// time until its tab is there (the open's share), "faults" the process's
// minor page faults, "mupdf_read_ms"/"mupdf_open_ms"/"mupdf_draw_ms" the
// wall time of MuPDF's read, open and draw of page 1 (what the program's
// "tab_ms" and the rest of its "ms" set against), "ratio" and "cpu_ratio"
// the median of the pairs' quotients, "scale" the tab's pixels per point and "load" the load average
// at the end.
void BM_OpenPathsToFirstPageBesideMupdf(benchmark::State& state) {
    const LargeFile& file = large_file();
    // The tab's scale, found once so that MuPDF may go first.
    const ProgramOpen first = open_in_program(file);
    if (first.error) {
        state.SkipWithError(first.error->c_str());
        return;
    }
    std::vector<Sample> ours;
    std::vector<Sample> peer;
    std::vector<double> peer_reads;
    std::vector<double> peer_opens;
    std::vector<double> peer_draws;
    std::vector<double> tab_walls;
    const auto run_mupdf = [&] {
        const MupdfOpen open = open_in_mupdf(file, first.scale);
        peer.push_back(open.sample);
        peer_reads.push_back(open.read);
        peer_opens.push_back(open.open);
        peer_draws.push_back(open.draw);
    };
    for (auto _ : state) {
        const bool mupdf_first = ours.size() % 2 == 1;
        if (mupdf_first) run_mupdf();
        const ProgramOpen program = open_in_program(file);
        if (program.error) {
            state.SkipWithError(program.error->c_str());
            return;
        }
        ours.push_back(program.sample);
        tab_walls.push_back(program.tab_wall);
        if (!mupdf_first) run_mupdf();
        state.SetIterationTime(program.sample.wall);
    }
    const auto ms = [](const std::vector<double>& values, double q) {
        return quantile(values, q) * 1e3;
    };
    const std::vector<double> wall = field_of(ours, &Sample::wall);
    const std::vector<double> peer_wall = field_of(peer, &Sample::wall);
    const std::vector<double> ratios = pair_ratios(ours, peer, &Sample::wall);
    state.counters["MB"] = static_cast<double>(file.bytes.size()) / 1e6;
    state.counters["ms"] = ms(wall, 0.5);
    state.counters["ms_p25"] = ms(wall, 0.25);
    state.counters["ms_p75"] = ms(wall, 0.75);
    state.counters["ms_p90"] = ms(wall, 0.9);
    state.counters["tab_ms"] = ms(tab_walls, 0.5);
    state.counters["cpu_ms"] = ms(field_of(ours, &Sample::cpu), 0.5);
    state.counters["frame_cpu_ms"] = ms(field_of(ours, &Sample::frame_cpu), 0.5);
    state.counters["open_cpu_ms"] = ms(field_of(ours, &Sample::open_cpu), 0.5);
    state.counters["render_cpu_ms"] = ms(field_of(ours, &Sample::render_cpu), 0.5);
    state.counters["faults"] = quantile(field_of(ours, &Sample::page_faults), 0.5);
    state.counters["faults_p90"] = quantile(field_of(ours, &Sample::page_faults), 0.9);
    state.counters["mupdf_faults"] = quantile(field_of(peer, &Sample::page_faults), 0.5);
    state.counters["scale"] = first.scale;
    state.counters["mupdf_ms"] = ms(peer_wall, 0.5);
    state.counters["mupdf_p25"] = ms(peer_wall, 0.25);
    state.counters["mupdf_p75"] = ms(peer_wall, 0.75);
    state.counters["mupdf_cpu_ms"] = ms(field_of(peer, &Sample::cpu), 0.5);
    state.counters["mupdf_read_ms"] = ms(peer_reads, 0.5);
    state.counters["mupdf_open_ms"] = ms(peer_opens, 0.5);
    state.counters["mupdf_draw_ms"] = ms(peer_draws, 0.5);
    state.counters["ratio"] = quantile(ratios, 0.5);
    state.counters["ratio_p25"] = quantile(ratios, 0.25);
    state.counters["ratio_p75"] = quantile(ratios, 0.75);
    state.counters["cpu_ratio"] = quantile(pair_ratios(ours, peer, &Sample::cpu), 0.5);
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) state.counters["load"] = load[0];
}
// The reported time is the program's mean over the pairs; "ms" its median.
BENCHMARK(BM_OpenPathsToFirstPageBesideMupdf)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(31);

}  // namespace
