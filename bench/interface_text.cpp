// Measuring and drawing one interface label, 100 to a headless frame: an
// English one, which goes to ImGui as it is written, and a Telugu one,
// whose letters are shaped into clusters first.
#include <benchmark/benchmark.h>

#include <string>

#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/text.hpp"

namespace {

using namespace ts::ui;

constexpr int kLabels = 100;
constexpr FontId kBody{13.0f, FontFamily::Proportional};

const std::string kEnglish = "Recent files and folders";
// "Telugu document.pdf" in Telugu: conjuncts, vowel signs above and below.
const std::string kTelugu = "\u0C24\u0C46\u0C32\u0C41\u0C17\u0C41 \u0C2A\u0C24\u0C4D\u0C30\u0C02.pdf";

// A context whose atlas already holds the label's glyphs (the first frame
// asks for them, the rebuild between frames bakes them).
class LabelFrames {
  public:
    explicit LabelFrames(const std::string& label)
        : imgui_(install_fonts(0), ImVec2(1600.0f, 1200.0f)), label_(label) {
        for (int i = 0; i < 2; ++i) {
            frame([&](ImDrawList* list) { draw_text(list, kBody, ImVec2(0, 0), IM_COL32_WHITE, label_); });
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
            for (int i = 0; i < kLabels; ++i) benchmark::DoNotOptimize(text_size(kBody, frames.label()));
        });
    }
    state.SetItemsProcessed(state.iterations() * kLabels);
}

void draw_labels(benchmark::State& state, const std::string& label) {
    LabelFrames frames(label);
    for (auto _ : state) {
        frames.frame([&](ImDrawList* list) {
            for (int i = 0; i < kLabels; ++i)
                draw_text(list, kBody,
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

}  // namespace
