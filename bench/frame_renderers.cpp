// Frame submission on both renderers of the window shell, in one run: a
// frame of 1,000 textured draw commands over 50 textures, drawn to a window
// of 1440 x 920 pixels. Needs a display (Xvfb will do); without one, or
// without a Vulkan device, the benchmark says so and is skipped.
#include <GLFW/glfw3.h>
#include <benchmark/benchmark.h>
#include <imgui.h>

#include <memory>
#include <optional>
#include <vector>

#include "ui/shell/gl_renderer.hpp"
#include "ui/shell/vulkan_renderer.hpp"

namespace {

using namespace ts::ui;

constexpr int kWidth = 1440, kHeight = 920, kTextures = 50, kCommands = 1000, kSide = 256;

struct Window {
    GLFWwindow* handle = nullptr;
    explicit Window(bool opengl) {
        glfwWindowHint(GLFW_CLIENT_API, opengl ? GLFW_OPENGL_API : GLFW_NO_API);
        handle = glfwCreateWindow(kWidth, kHeight, "bench", nullptr, nullptr);
        if (handle && opengl) {
            glfwMakeContextCurrent(handle);
            glfwSwapInterval(0);
        }
    }
    ~Window() {
        if (handle) glfwDestroyWindow(handle);
    }
};

// One frame of draw data: 1,000 images, each command a texture switch.
void draw_frame(FrameRenderer& renderer, const std::vector<TextureId>& textures) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWidth, kHeight);
    io.DeltaTime = 1.0f / 60.0f;
    renderer.new_frame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    for (int i = 0; i < kCommands; ++i) {
        const ImVec2 at(float(i % 40) * 36.0f, float(i / 40) * 36.0f);
        list->AddImage(
            reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(textures[i % kTextures])), at,
            ImVec2(at.x + 34.0f, at.y + 34.0f));
    }
    ImGui::Render();
}

void run(benchmark::State& state, FrameRenderer& renderer) {
    ImGuiContext* context = ImGui::CreateContext();
    renderer.attach();
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
    std::vector<TextureId> textures;
    for (int t = 0; t < kTextures; ++t) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 + t * 31);
        if (auto id = renderer.upload(pixels.data(), kSide, kSide)) textures.push_back(*id);
    }
    if (textures.size() != kTextures) {
        state.SkipWithError("textures could not be made");
    } else {
        renderer.prepare();
        draw_frame(renderer, textures);
        for (auto _ : state) {
            if (!renderer.render(*ImGui::GetDrawData(), ImVec4(1, 1, 1, 1), nullptr)) {
                state.SkipWithError("the renderer failed");
                break;
            }
        }
        state.counters["commands"] = double(ImGui::GetDrawData()->CmdLists[0]->CmdBuffer.Size);
    }
    for (TextureId id : textures) renderer.release(id);
    renderer.detach();
    ImGui::DestroyContext(context);
}

bool window_system() {
    static const bool ready = glfwInit() == GLFW_TRUE;
    if (ready) glfwWindowHint(GLFW_VISIBLE, GLFW_TRUE);
    return ready;
}

void BM_SubmitFrameOpenGl(benchmark::State& state) {
    if (!window_system()) return state.SkipWithError("no display");
    Window window(true);
    if (!window.handle) return state.SkipWithError("no OpenGL window");
    GlRenderer renderer(window.handle);
    run(state, renderer);
}
BENCHMARK(BM_SubmitFrameOpenGl)->Unit(benchmark::kMillisecond);

void BM_SubmitFrameVulkan(benchmark::State& state) {
    if (!window_system()) return state.SkipWithError("no display");
    Window window(false);
    if (!window.handle) return state.SkipWithError("no window");
    auto renderer = VulkanRenderer::create(window.handle, std::nullopt);
    if (!renderer) return state.SkipWithError(renderer.error().c_str());
    run(state, **renderer);
}
BENCHMARK(BM_SubmitFrameVulkan)->Unit(benchmark::kMillisecond);

}  // namespace
