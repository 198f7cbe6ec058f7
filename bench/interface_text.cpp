// Measuring and drawing one interface label, 100 to a headless frame: an
// English one, which goes to ImGui as it is written, and a Telugu one,
// whose letters are shaped into clusters first.
#include <benchmark/benchmark.h>

#include <string>

#include "base/utf8.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/style.hpp"
#include "ui/toolkit/text.hpp"

namespace {

using namespace ts::ui;

constexpr int kLabels = 100;
constexpr FontId kBody{13.0f, FontFamily::Proportional};

const std::string kEnglish = "Recent files and folders";
// "Telugu document.pdf" in Telugu: conjuncts, vowel signs above and below.
const std::string kTelugu =
    "\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41 \u0C2A\u0C24\u0C4D\u0C30\u0C02.pdf";

// A context whose atlas already holds the label's glyphs (the first frame
// asks for them, the rebuild between frames bakes them).
class LabelFrames {
  public:
    explicit LabelFrames(const std::string& label)
        : imgui_(install_fonts(0), ImVec2(1600.0f, 1200.0f)), label_(label) {
        for (int i = 0; i < 2; ++i) {
            frame([&](ImDrawList* list) {
                draw_text(list, kBody, ImVec2(0, 0), IM_COL32_WHITE, label_);
            });
            imgui_.upload_fonts();
        }
    }
    template <typename Body>
    void frame(const Body& body) {
        imgui_.frame([&] {
            // One window over the display, so no label is clipped away.
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
            ImGui::Begin("labels", nullptr, ImGuiWindowFlags_NoDecoration);
            body(ImGui::GetWindowDrawList());
            ImGui::End();
        });
    }
    const std::string& label() const { return label_; }

  private:
    testing::HeadlessImGui imgui_;
    std::string label_;
};

void measure_labels(benchmark::State& state, const std::string& label) {
    LabelFrames frames(label);
    for (auto _ : state) {
        frames.frame([&](ImDrawList*) {
            for (int i = 0; i < kLabels; ++i)
                benchmark::DoNotOptimize(text_size(kBody, frames.label()));
        });
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void draw_labels(benchmark::State& state, const std::string& label) {
    LabelFrames frames(label);
    for (auto _ : state) {
        frames.frame([&](ImDrawList* list) {
            for (int i = 0; i < kLabels; ++i)
                draw_text(
                    list, kBody,
                    ImVec2(300.0f * static_cast<float>(i % 5), 20.0f * static_cast<float>(i / 5)),
                    IM_COL32_WHITE, frames.label());
        });
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void BM_TextSizeEnglish(benchmark::State& state) { measure_labels(state, kEnglish); }
void BM_TextSizeTelugu(benchmark::State& state) { measure_labels(state, kTelugu); }
void BM_DrawTextEnglish(benchmark::State& state) { draw_labels(state, kEnglish); }
void BM_DrawTextTelugu(benchmark::State& state) { draw_labels(state, kTelugu); }
BENCHMARK(BM_TextSizeEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TextSizeTelugu)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextEnglish)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DrawTextTelugu)->Unit(benchmark::kMicrosecond);

// A rebuild of the atlas (as after a change of the text's gamma) with as
// many Telugu clusters as the argument baked into every bake: their
// bitmaps are kept from the first rebuild, only packed and copied again.
void BM_AtlasRebuild(benchmark::State& state) {
    testing::HeadlessImGui imgui(install_fonts(0), ImVec2(1600.0f, 1200.0f));
    const auto clusters = static_cast<int>(state.range(0));
    imgui.frame([&] {
        int made = 0;
        for (char32_t first = 0x0C15; first <= 0x0C28 && made < clusters; ++first)
            for (char32_t sign = 0x0C3E; sign <= 0x0C4C && made < clusters; ++sign) {
                for (char32_t second = 0x0C15; second <= 0x0C28 && made < clusters;
                     ++second, ++made) {
                    std::string word;
                    for (const char32_t c : {first, char32_t(0x0C4D), second, sign})
                        ts::base::append_utf8(word, c);
                    benchmark::DoNotOptimize(prepare_for_drawing(word));
                }
            }
    });
    imgui.upload_fonts();
    float gamma = 1.0f;
    for (auto _ : state) {
        gamma = gamma == 1.0f ? 0.9f : 1.0f;
        toolkit_style(imgui.context()).font_alpha_gamma = gamma;
        benchmark::DoNotOptimize(rebuild_fonts_if_needed(imgui.context()));
    }
}
BENCHMARK(BM_AtlasRebuild)->Arg(0)->Arg(300)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
