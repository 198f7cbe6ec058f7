// The landing of an opened 5,000-page document (about 14 MB, a bookmark for
// each page under 50 chapters, and with or without a square comment on each
// page): the one frame that takes the open worker's answer, adds the tab and
// draws it with its side panel (the comments, else the bookmarks), run on
// the fake window shell once the answer is there. Beside it, the same
// landing with the worker's reading of the tab dropped, so that the frame
// reads the session itself as it did before the worker read it. The counter
// "after_ms" is the slowest of the frames the window draws after the
// landing until it would sleep (at most 30, the first pages' renders among
// them), "landing_ms" the landing frame's median.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "render/testing/pdf_builder.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/test_folder.hpp"

namespace {

using namespace ts;
using namespace ts::ui;
using Clock = std::chrono::steady_clock;

constexpr int kPages = 5'000;
constexpr int kChapters = 50;
constexpr int kSections = kPages / kChapters;
constexpr std::size_t kContentBytes = 2'400;

std::string ref(int number) { return std::to_string(number) + " 0 R"; }

// Chapter c's sections each go to their page, the chapter to its first.
void add_outline(render::fixtures::PdfBuilder& pdf, int outlines, const std::vector<int>& pages) {
    std::vector<int> chapters;
    for (int c = 0; c < kChapters; ++c) chapters.push_back(pdf.reserve());
    for (int c = 0; c < kChapters; ++c) {
        std::vector<int> sections;
        for (int s = 0; s < kSections; ++s) sections.push_back(pdf.reserve());
        for (int s = 0; s < kSections; ++s) {
            std::string body = "<< /Title (Section " + std::to_string(c + 1) + "." +
                               std::to_string(s + 1) + ") /Parent " + ref(chapters[c]) +
                               " /Dest [" + ref(pages[c * kSections + s]) + " /Fit]";
            if (s > 0) body += " /Prev " + ref(sections[s - 1]);
            if (s + 1 < kSections) body += " /Next " + ref(sections[s + 1]);
            pdf.set(sections[s], body + " >>");
        }
        std::string body = "<< /Title (Chapter " + std::to_string(c + 1) + ") /Parent " +
                           ref(outlines) + " /Dest [" + ref(pages[c * kSections]) +
                           " /Fit] /First " + ref(sections.front()) + " /Last " +
                           ref(sections.back()) + " /Count -" + std::to_string(kSections);
        if (c > 0) body += " /Prev " + ref(chapters[c - 1]);
        if (c + 1 < kChapters) body += " /Next " + ref(chapters[c + 1]);
        pdf.set(chapters[c], body + " >>");
    }
    pdf.set(outlines, "<< /Type /Outlines /First " + ref(chapters.front()) + " /Last " +
                          ref(chapters.back()) + " /Count " + std::to_string(kChapters) + " >>");
}

std::vector<std::uint8_t> long_document(bool comments) {
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int outlines = pdf.reserve();
    std::vector<int> pages;
    std::string kids;
    for (int i = 0; i < kPages; ++i) {
        std::string content = "0 0 1 rg\n";
        while (content.size() < kContentBytes)
            content += std::to_string(i % 200) + " 10 20 30 re f\n";
        const std::string annots =
            comments ? " /Annots [<< /Type /Annot /Subtype /Square /Rect [10 10 60 60] "
                       "/Contents (Page " +
                           std::to_string(i + 1) + ") >>]"
                     : "";
        pages.push_back(pdf.add("<< /Type /Page /Parent " + ref(tree) + " /MediaBox [0 0 612 792]" +
                                annots + " /Contents " + ref(pdf.add_stream("", content)) + " >>"));
        kids += ref(pages.back()) + " ";
    }
    add_outline(pdf, outlines, pages);
    pdf.set(tree, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(kPages) + " >>");
    pdf.set(catalog,
            "<< /Type /Catalog /Pages " + ref(tree) + " /Outlines " + ref(outlines) + " >>");
    return pdf.finish(catalog);
}

struct LongFile {
    TestFolder folder;
    std::string path;
    explicit LongFile(bool comments) {
        const std::vector<std::uint8_t> bytes = long_document(comments);
        path = (folder.path() / "long.pdf").string();
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
};

const LongFile& long_file(bool comments) {
    static const LongFile with_comments(true);
    static const LongFile without(false);
    return comments ? with_comments : without;
}

double since(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

void landing(benchmark::State& state, bool read_ahead) {
    const std::string& path = long_file(state.range(0) != 0).path;
    std::vector<double> landings;
    std::vector<double> afters;
    for (auto _ : state) {
        auto frames = std::make_unique<AppFrames>();
        frames->start();
        open_paths(area_scope(frames->app), path);
        PendingOpen& pending = frames->app.opening.pending_opens.at(0);
        if (pending.reply.wait_for(std::chrono::seconds(120)) != std::future_status::ready) {
            state.SkipWithError("the open did not answer");
            return;
        }
        if (!read_ahead) {
            pending.answer = pending.reply.get();
            std::get<open_message::Opened>(pending.answer->payload).tab.reset();
        }
        const Clock::time_point start = Clock::now();
        frames->frame();
        landings.push_back(since(start));
        state.SetIterationTime(landings.back());
        if (frames->app.documents.tabs.empty()) {
            state.SkipWithError("the tab did not land");
            return;
        }
        double slowest = 0;
        for (int drawn = 0;
             drawn < 30 && frames->shell.wait_for_next_frame(std::chrono::milliseconds(50));
             ++drawn) {
            const Clock::time_point next = Clock::now();
            frames->frame();
            slowest = std::max(slowest, since(next));
        }
        afters.push_back(slowest);
    }
    const auto median_ms = [](std::vector<double> values) {
        std::sort(values.begin(), values.end());
        return values.empty() ? 0 : values[values.size() / 2] * 1e3;
    };
    state.counters["landing_ms"] = median_ms(landings);
    state.counters["after_ms"] = median_ms(afters);
}

// The argument: 1 with a comment on each page (the Comments panel opens),
// 0 without (the Bookmarks panel opens).
void BM_TabLanding(benchmark::State& state) { landing(state, true); }
void BM_TabLandingReadingInTheFrame(benchmark::State& state) { landing(state, false); }
BENCHMARK(BM_TabLanding)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TabLandingReadingInTheFrame)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Iterations(8)
    ->Unit(benchmark::kMillisecond);

}  // namespace
