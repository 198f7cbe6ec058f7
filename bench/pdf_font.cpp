// The per-glyph questions of the PDF font model (code splitting and width
// lookup, as a text interpreter asks them), loading a font with a large
// ToUnicode map, and embedding a whole font program with tens of thousands
// of character mappings.
#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <map>
#include <random>
#include <string>

#include "cos/open.hpp"
#include "cos/stream.hpp"
#include "fonts/char_codes.hpp"
#include "fonts/font_loader.hpp"
#include "fonts/font_test_support.hpp"
#include "fonts/type0_embed.hpp"

namespace {

using namespace ts;
using namespace ts::fonts;
namespace fixtures = ts::fonts::testing;

constexpr std::size_t kStringBytes = 64 * 1024;

std::string random_bytes(std::size_t size) {
    std::mt19937 random(1);
    std::string bytes(size, '\0');
    for (char& b : bytes) b = static_cast<char>(random() & 0xFF);
    return bytes;
}

// A composite font of many CID ranges and width ranges, as a large CJK font
// with an embedded CMap has; `ranges` ranges of each.
PdfFont cjk_like_font(std::size_t ranges) {
    PdfFont font = fallback_helvetica_font();
    font.composite = true;
    font.code_space = {CodeSpace::Kind::Ranges,
                       {{std::string(1, '\0'), "\x80", 1}, {"\x81\x40", "\xFE\xFE", 2}}};
    font.standard_font.reset();
    for (std::uint32_t i = 0; i < ranges; ++i) {
        font.cid_ranges.push_back({0x8140 + i * 40, 0x8140 + i * 40 + 39, 100 + i * 40});
        font.width_ranges.push_back({100 + i * 40, 100 + i * 40 + 19, 1000});
    }
    for (std::uint32_t cid = 0; cid < 100; ++cid) font.cid_widths[cid] = 500;
    index_font_ranges(font);
    return font;
}

PdfFont simple_font() {
    PdfFont font = fallback_helvetica_font();
    font.first_char = 32;
    font.widths.assign(224, 600);
    return font;
}

void measure_string(benchmark::State& state, const PdfFont& font) {
    const std::string bytes = random_bytes(kStringBytes);
    std::size_t glyphs = 0;
    for (auto _ : state) {
        double width = 0;
        const std::vector<CharCode> codes = split_codes(font, bytes);
        for (const CharCode& code : codes) width += char_width(font, code.code);
        benchmark::DoNotOptimize(width);
        glyphs += codes.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(glyphs));
}

void BM_SplitAndMeasureSimple(benchmark::State& state) { measure_string(state, simple_font()); }
BENCHMARK(BM_SplitAndMeasureSimple);

void BM_SplitAndMeasureTwoBytes(benchmark::State& state) {
    PdfFont font = cjk_like_font(0);
    font.code_space = {CodeSpace::Kind::TwoBytes, {}};
    measure_string(state, font);
}
BENCHMARK(BM_SplitAndMeasureTwoBytes);

// Codespace ranges and thousands of CID and width ranges: the lookups go
// through the range index.
void BM_SplitAndMeasureCMapFont(benchmark::State& state) {
    measure_string(state, cjk_like_font(static_cast<std::size_t>(state.range(0))));
}
BENCHMARK(BM_SplitAndMeasureCMapFont)->Arg(16)->Arg(4096)->Arg(65536);

// The same font with its range lists scanned in order, as without the index.
void BM_SplitAndMeasureCMapFontScanned(benchmark::State& state) {
    PdfFont font = cjk_like_font(static_cast<std::size_t>(state.range(0)));
    font.range_index.reset();
    measure_string(state, font);
}
BENCHMARK(BM_SplitAndMeasureCMapFontScanned)->Arg(16)->Arg(4096);

void BM_SplitOnly(benchmark::State& state) {
    const PdfFont font = cjk_like_font(16);
    const std::string bytes = random_bytes(kStringBytes);
    std::size_t glyphs = 0;
    for (auto _ : state) {
        const auto codes = split_codes(font, bytes);
        benchmark::DoNotOptimize(codes.data());
        glyphs += codes.size();
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(glyphs));
}
BENCHMARK(BM_SplitOnly);

// A TrueType font mapping `count` CJK characters to glyphs of their own.
const fixtures::Bytes& wide_font(std::uint32_t count) {
    static std::map<std::uint32_t, fixtures::Bytes> fonts;
    auto [it, added] = fonts.try_emplace(count);
    if (added) {
        fixtures::TestFont spec;
        spec.glyphs.assign(count + 1, {{fixtures::polygon(3)}, 1000});
        spec.cmap = {{U'\u4E00', count, 1}};
        fixtures::SfntEditor editor(fixtures::build_font(spec));
        fixtures::Bytes& head = editor.table("head");
        fixtures::set_u16(head, 40, 1000);  // a bounding box, which embedding needs
        fixtures::set_u16(head, 42, 900);
        it->second = editor.build();
    }
    return it->second;
}

void BM_EmbedFontProgram(benchmark::State& state) {
    const fixtures::Bytes& program = wide_font(static_cast<std::uint32_t>(state.range(0)));
    for (auto _ : state) {
        cos::Document document = cos::new_document();
        cos::Dictionary resources;
        auto name = embed_font_program(document, resources, program, "Wide");
        if (!name) state.SkipWithError(name.error().c_str());
        benchmark::DoNotOptimize(name);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmbedFontProgram)->Arg(1000)->Arg(20000)->Arg(60000)->Unit(benchmark::kMillisecond);

// Embedding the same font again finds it and adds nothing.
void BM_EmbedFontProgramAgain(benchmark::State& state) {
    const fixtures::Bytes& program = wide_font(static_cast<std::uint32_t>(state.range(0)));
    cos::Document document = cos::new_document();
    cos::Dictionary resources;
    (void)embed_font_program(document, resources, program, "Wide");
    for (auto _ : state) {
        auto name = embed_font_program(document, resources, program, "Wide");
        if (!name || *name != "TSFull0") state.SkipWithError("the font was not reused");
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_EmbedFontProgramAgain)->Arg(60000)->Unit(benchmark::kMillisecond);

// Loading the embedded font back: its ToUnicode map and reverse map.
void BM_LoadEmbeddedFont(benchmark::State& state) {
    const fixtures::Bytes& program = wide_font(static_cast<std::uint32_t>(state.range(0)));
    cos::Document document = cos::new_document();
    cos::Dictionary resources;
    const auto name = embed_font_program(document, resources, program, "Wide");
    const auto dict = cos::resolve_dict(document, *cos::dict_get(resources, *name));
    for (auto _ : state) {
        const PdfFont font = load_pdf_font(document, *dict);
        benchmark::DoNotOptimize(font.char_codes.size());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LoadEmbeddedFont)->Arg(60000)->Unit(benchmark::kMillisecond);

}  // namespace
