#pragma once
// A headless ImGui context for tests: display size, a built atlas with a
// fake texture id, and frames run on a simulated clock.
#include <imgui.h>

#include <functional>
#include <optional>
#include <utility>

#include "ui/toolkit/font_definitions.hpp"
#include "ui/toolkit/input_behaviour.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui::testing {

// A click as a user makes one: the pointer over `at` in one frame, the
// primary button down in the next and up in the one after; `draw` draws a
// frame of the current context.
inline void click_in_frames(ImVec2 at, const std::function<void()>& draw) {
    ImGuiIO& io = ImGui::GetIO();
    io.MousePos = at;
    draw();
    io.MouseDown[0] = true;
    draw();
    io.MouseDown[0] = false;
    draw();
}

class HeadlessImGui {
  public:
    // With fonts (the interface's: install_fonts) the atlas is built by our
    // FreeType path, else ImGui's default font serves.
    explicit HeadlessImGui(std::optional<FontDefinitions> fonts = std::nullopt,
                           ImVec2 display = {1000.0f, 700.0f}) {
        previous_ = ImGui::GetCurrentContext();
        context_ = ImGui::CreateContext();
        ImGui::SetCurrentContext(context_);
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;
        io.LogFilename = nullptr;
        set_input_behaviour(io);
        io.DisplaySize = display;
        // As the window's OpenGL renderer: a long draw list is split.
        io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
        if (fonts) {
            set_font_definitions(context_, std::move(*fonts));
        }
        upload_fonts();
    }
    ~HeadlessImGui() {
        ImGui::DestroyContext(context_);
        ImGui::SetCurrentContext(previous_);
    }
    HeadlessImGui(const HeadlessImGui&) = delete;
    HeadlessImGui& operator=(const HeadlessImGui&) = delete;

    ImGuiContext* context() const { return context_; }

    // What the shell does between frames: rebuild and "upload" the atlas.
    bool upload_fonts() {
        const bool rebuilt = rebuild_fonts_if_needed(context_);
        ImGuiIO& io = ImGui::GetIO();
        unsigned char* pixels = nullptr;
        int width = 0;
        int height = 0;
        io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
        io.Fonts->SetTexID(reinterpret_cast<ImTextureID>(static_cast<intptr_t>(1)));
        return rebuilt;
    }

    // One frame of `seconds` of input time.
    void frame(const std::function<void()>& body, float seconds = 1.0f / 60.0f) {
        ImGui::GetIO().DeltaTime = seconds;
        ImGui::NewFrame();
        body();
        ImGui::Render();
    }

  private:
    ImGuiContext* previous_ = nullptr;
    ImGuiContext* context_ = nullptr;
};

}  // namespace ts::ui::testing
