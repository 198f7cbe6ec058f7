// The comparison library. "BM_DiffTexts": diff_texts of two 200,000-word
// versions, one word in a hundred changed (keys, script and change records); "BM_GnuDiff": GNU diff
// of the same words written one a line (a whole run of the program, as a user would start it).
// "BM_DiffTextsWorstCase": middles of 3,000 words between unique anchor words, every one run
// through Myers' difference. "BM_DiffPageRasters": two 1275 x 1650 pictures (a letter page at 150
// dpi) with a few changed areas; "BM_ImageMagickCompare": `compare -metric AE` of the same pictures
// as PNM files.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "compare/raster_diff.hpp"
#include "compare/text_diff.hpp"

namespace {

using ts::compare::DiffToken;

constexpr std::size_t kWords = 200'000;

std::filesystem::path folder() {
    static const std::filesystem::path path = [] {
        auto p = std::filesystem::temp_directory_path() / "ts_bench_compare";
        std::filesystem::create_directories(p);
        return p;
    }();
    return path;
}

// Words from a vocabulary of 5,000, so most repeat as in prose; every
// tenth is a word of its own (a name, a number), as real text has many.
std::vector<DiffToken> prose(std::size_t count, std::uint32_t seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> pick(0, 4999);
    std::vector<DiffToken> words;
    words.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = static_cast<double>(i % 12) * 45.0;
        const double y = static_cast<double>((i / 12) % 60) * 12.0;
        std::string text =
            i % 10 == 3 ? "n" + std::to_string(i) : "w" + std::to_string(pick(random));
        words.push_back({std::move(text), i / 720, {x, y, x + 40, y + 10}});
    }
    return words;
}

struct Versions {
    std::vector<DiffToken> old_words = prose(kWords, 1);
    std::vector<DiffToken> new_words = [this] {
        std::vector<DiffToken> words = old_words;
        for (std::size_t i = 50; i < words.size(); i += 100)
            words[i].text = "changed" + std::to_string(i);
        return words;
    }();
};

const Versions& versions() {
    static const Versions v;
    return v;
}

void write_lines(const std::filesystem::path& path, const std::vector<DiffToken>& words) {
    std::ofstream out(path);
    for (const DiffToken& word : words) out << word.text << '\n';
}

void BM_DiffTexts(benchmark::State& state) {
    const Versions& v = versions();
    for (auto _ : state) {
        const ts::compare::TextDiff diff = ts::compare::diff_texts(v.old_words, v.new_words);
        if (diff.changes.size() != kWords / 100) state.SkipWithError("wrong number of changes");
        benchmark::DoNotOptimize(diff);
    }
}

void BM_GnuDiff(benchmark::State& state) {
    const Versions& v = versions();
    write_lines(folder() / "old.txt", v.old_words);
    write_lines(folder() / "new.txt", v.new_words);
    const std::string command = "diff '" + (folder() / "old.txt").string() + "' '" +
                                (folder() / "new.txt").string() + "' > /dev/null";
    for (auto _ : state) {
        // diff exits with 1 when the files differ.
        if (std::system(command.c_str()) == -1) state.SkipWithError("diff did not run");
    }
}

// Pieces of 3,000 words from a tiny vocabulary (no word unique) between
// unique anchors: every piece goes through the quadratic difference.
void BM_DiffTextsWorstCase(benchmark::State& state) {
    std::vector<DiffToken> old_words;
    std::vector<DiffToken> new_words;
    std::mt19937 random(3);
    std::uniform_int_distribution<int> pick(0, 3);
    for (int piece = 0; piece < 20; ++piece) {
        const std::string anchor = "anchor" + std::to_string(piece);
        old_words.push_back({anchor, 0, {}});
        new_words.push_back({anchor, 0, {}});
        for (int i = 0; i < 1500; ++i) {
            old_words.push_back({"v" + std::to_string(pick(random)), 0, {}});
            new_words.push_back({"v" + std::to_string(pick(random)), 0, {}});
        }
    }
    for (auto _ : state) benchmark::DoNotOptimize(ts::compare::diff_texts(old_words, new_words));
}

constexpr std::uint32_t kWidth = 1275;
constexpr std::uint32_t kHeight = 1650;

struct Pictures {
    std::vector<std::uint8_t> first = page(false);
    std::vector<std::uint8_t> second = page(true);

    static std::vector<std::uint8_t> page(bool changed) {
        std::vector<std::uint8_t> pixels(std::size_t{kWidth} * kHeight * 4, 255);
        const auto fill = [&](std::uint32_t x0, std::uint32_t y0, std::uint32_t w,
                              std::uint32_t h) {
            for (std::uint32_t y = y0; y < y0 + h; ++y)
                for (std::uint32_t x = x0; x < x0 + w; ++x) {
                    std::uint8_t* p = &pixels[(std::size_t{y} * kWidth + x) * 4];
                    p[0] = p[1] = 0;
                }
        };
        // Lines of "text" on both, a moved figure and a changed word on one.
        for (std::uint32_t line = 0; line < 60; ++line) fill(150, 150 + line * 22, 900, 8);
        fill(changed ? 700 : 300, 1450, 200, 120);
        if (changed) fill(400, 150 + 10 * 22, 60, 14);
        return pixels;
    }
};

const Pictures& pictures() {
    static const Pictures p;
    return p;
}

void BM_DiffPageRasters(benchmark::State& state) {
    const Pictures& p = pictures();
    const ts::compare::RasterView first{p.first, kWidth, kHeight};
    const ts::compare::RasterView second{p.second, kWidth, kHeight};
    for (auto _ : state)
        benchmark::DoNotOptimize(ts::compare::diff_page_rasters(first, second, 24));
}

void write_pam(const std::filesystem::path& path, const std::vector<std::uint8_t>& rgba) {
    std::ofstream out(path, std::ios::binary);
    out << "P7\nWIDTH " << kWidth << "\nHEIGHT " << kHeight
        << "\nDEPTH 4\nMAXVAL 255\nTUPLTYPE RGB_ALPHA\nENDHDR\n";
    out.write(reinterpret_cast<const char*>(rgba.data()),
              static_cast<std::streamsize>(rgba.size()));
}

void BM_ImageMagickCompare(benchmark::State& state) {
    const Pictures& p = pictures();
    write_pam(folder() / "first.pam", p.first);
    write_pam(folder() / "second.pam", p.second);
    const std::string command = "compare -metric AE -fuzz 9.5% '" +
                                (folder() / "first.pam").string() + "' '" +
                                (folder() / "second.pam").string() + "' null: 2>/dev/null";
    for (auto _ : state) {
        if (std::system(command.c_str()) == -1) state.SkipWithError("compare did not run");
    }
}

}  // namespace

BENCHMARK(BM_DiffTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GnuDiff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffTextsWorstCase)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DiffPageRasters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImageMagickCompare)->Unit(benchmark::kMillisecond);
