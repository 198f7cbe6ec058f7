#pragma once
// A GUI context without a window: frames of one window covering the display,
// for tests of per-frame drawing code.
#include <imgui.h>

namespace ts::ui::testing {

class HeadlessFrame {
  public:
    explicit HeadlessFrame(ImVec2 display = {1000, 800}) : context_(ImGui::CreateContext()) {
        ImGuiIO& io = ImGui::GetIO();
        io.DisplaySize = display;
        io.IniFilename = nullptr;
        unsigned char* pixels = nullptr;
        int w = 0, h = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);  // a frame needs a built font atlas
    }
    ~HeadlessFrame() { ImGui::DestroyContext(context_); }
    HeadlessFrame(const HeadlessFrame&) = delete;
    HeadlessFrame& operator=(const HeadlessFrame&) = delete;

    // Runs `paint` with the window's draw list inside one frame and returns
    // that list, valid until the next frame.
    template <typename Paint>
    ImDrawList& run(Paint paint) {
        ImGui::NewFrame();
        ImGui::SetNextWindowPos({0, 0});
        ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
        ImGui::Begin("headless-host", nullptr, ImGuiWindowFlags_NoDecoration);
        ImDrawList& draw = *ImGui::GetWindowDrawList();
        paint(draw);
        ImGui::End();
        ImGui::Render();
        return draw;
    }

  private:
    ImGuiContext* context_;
};

}  // namespace ts::ui::testing
