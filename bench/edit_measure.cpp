// Measuring replacement text: a 1,000-word Arabic paragraph shaped with the
// complete face embedded in the page, turn by turn beside HarfBuzz shaping
// the same text with the same face; and wrapping of CJK lines of growing length, which
// must stay linear.
#include <benchmark/benchmark.h>
#include <hb.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "base/testing/cpu_time.hpp"
#include "base/utf8.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "edit/line_measure.hpp"
#include "edit/page_fonts.hpp"
#include "edit/styled_measure.hpp"

namespace {

using namespace ts;

constexpr const char* kNotoSansArabic = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";

const std::vector<std::uint8_t>& arabic_font() {
    static const std::vector<std::uint8_t> font = [] {
        std::ifstream in(kNotoSansArabic, std::ios::binary);
        return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), {});
    }();
    return font;
}

std::string arabic_paragraph(std::size_t words) {
    const std::string pieces[] = {"\u0645\u0631\u062d\u0628\u0627",
                                  "\u0628\u0627\u0644\u0639\u0627\u0644\u0645",
                                  "\u0643\u064a\u0641", "\u062d\u0627\u0644\u0643"};
    std::string text;
    for (std::size_t i = 0; i < words; ++i) {
        if (i > 0) text += ' ';
        text += pieces[i % 4];
    }
    return text;
}

// A page with the Arabic face embedded as a page font.
struct ArabicPage {
    cos::Document document;
    cos::Dictionary page_fonts;
    std::string resource;
    bool ok = false;

    ArabicPage() {
        const std::string pdf =
            "%PDF-1.7\n1 0 obj << /Type /Catalog /Pages 2 0 R >> endobj\n"
            "2 0 obj << /Type /Pages /Kids [3 0 R] /Count 1 >> endobj\n"
            "3 0 obj << /Type /Page /Parent 2 0 R /MediaBox [0 0 612 792] >> endobj\n"
            "trailer << /Root 1 0 R >>\n%%EOF\n";
        auto opened = cos::load_document(cos::share_bytes(cos::Bytes(pdf.begin(), pdf.end())),
                                         cos::OpenCredentials::password(), cos::kFullDecodeLimit);
        if (!opened) return;
        document = std::move(*opened);
        auto name = edit::load_document_font(document, 0, arabic_font());
        if (!name) return;
        resource = *name;
        const cos::PageEntry page = cos::collect_pages(document).at(0);
        const auto resources = cos::resolve_dict(document, *cos::dict_get(page.dict, "Resources"));
        page_fonts = *cos::resolve_dict(document, *cos::dict_get(*resources, "Font"));
        ok = true;
    }
};

// HarfBuzz alone on the same text and face, the face made once per turn as
// an edit makes it once.
std::uint32_t harfbuzz_glyphs(const std::string& text) {
    const auto& font_bytes = arabic_font();
    hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(font_bytes.data()),
                                     static_cast<unsigned>(font_bytes.size()),
                                     HB_MEMORY_MODE_READONLY, nullptr, nullptr);
    hb_face_t* face = hb_face_create(blob, 0);
    hb_font_t* font = hb_font_create(face);
    hb_buffer_t* buffer = hb_buffer_create();
    hb_buffer_add_utf8(buffer, text.data(), static_cast<int>(text.size()), 0, -1);
    hb_buffer_guess_segment_properties(buffer);
    hb_shape(font, buffer, nullptr, 0);
    const std::uint32_t glyphs = hb_buffer_get_length(buffer);
    hb_buffer_destroy(buffer);
    hb_font_destroy(font);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
    return glyphs;
}

// Each turn measures the paragraph as one edit does (its caches start
// empty) and then shapes it with HarfBuzz; "ratio" is the median of the
// turns' CPU-time ratios, so that a loaded machine slows both sides alike.
void BM_MeasureStyledArabicBesideHarfBuzz(benchmark::State& state) {
    ArabicPage page;
    if (!page.ok) {
        state.SkipWithError("the Arabic font could not be embedded");
        return;
    }
    const std::string text = arabic_paragraph(1000);
    std::vector<edit::StyledChar> chars;
    for (char32_t c : base::code_points(text)) chars.push_back({0, c, page.resource});
    edit::Paragraph paragraph;
    paragraph.font_size = 12;
    paragraph.vertical_scale = 1;
    const std::vector<edit::Paragraph> paragraphs{paragraph};
    const edit::FontTable fonts;
    const edit::TextFormat format;
    std::vector<double> ratios;
    double ours_total = 0, harfbuzz_total = 0;
    for (auto _ : state) {
        const double start = base::testing::thread_cpu_seconds();
        edit::SpaceAdvanceCache spaces(page.document, page.page_fonts);
        edit::SourceFaceCache faces;
        const edit::CharWidthContext widths{paragraphs, &paragraphs[0], &fonts, &format,
                                            nullptr,    nullptr,        &spaces};
        const edit::MeasureContext context{&page.document, &page.page_fonts, &widths,
                                           nullptr,        std::nullopt,     &faces};
        auto width = edit::measure_styled_width(context, chars);
        const double between = base::testing::thread_cpu_seconds();
        benchmark::DoNotOptimize(harfbuzz_glyphs(text));
        const double end = base::testing::thread_cpu_seconds();
        if (!width) {
            state.SkipWithError(width.error().message().c_str());
            return;
        }
        benchmark::DoNotOptimize(width);
        ours_total += between - start;
        harfbuzz_total += end - between;
        ratios.push_back((between - start) / std::max(end - between, 1e-9));
    }
    std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
    const auto iterations = static_cast<double>(state.iterations());
    state.counters["ours_ms"] = ours_total / iterations * 1e3;
    state.counters["harfbuzz_ms"] = harfbuzz_total / iterations * 1e3;
    state.counters["ratio"] = ratios.empty() ? 0 : ratios[ratios.size() / 2];
}
BENCHMARK(BM_MeasureStyledArabicBesideHarfBuzz)->Unit(benchmark::kMillisecond);

// Ideographs with a full stop every 40 characters, wrapped at 30 em: the
// time per character must not grow with the length.
void BM_WrapCjk(benchmark::State& state) {
    std::string text;
    for (std::int64_t i = 0; i < state.range(0); ++i) {
        base::append_utf8(text,
                          i % 40 == 39 ? U'\u3002' : static_cast<char32_t>(0x4E00 + i % 2000));
    }
    edit::LineMeasure measure;
    measure.size = 10;
    edit::GlyphAdvances advances;
    for (char32_t c = 0x4E00; c < 0x4E00 + 2000; ++c) advances.emplace_back(c, 1.0);
    advances.emplace_back(U'\u3002', 1.0);
    measure.fallback_glyphs = std::move(advances);
    const double widths[] = {300.0};
    for (auto _ : state) {
        auto lines = edit::wrap_lines(text, widths, measure);
        benchmark::DoNotOptimize(lines);
    }
    state.SetComplexityN(state.range(0));
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WrapCjk)
    ->RangeMultiplier(10)
    ->Range(1000, 100000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

}  // namespace
