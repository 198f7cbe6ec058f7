// Frame submission on both renderers of the window shell, in one run, to a
// window of 1440 x 920 pixels: a frame of 1,000 textured draw commands over
// 50 textures, and a frame of one page (a page image of 1100 x 850 pixels
// under 200 small commands, as the interface draws around a page). Needs a display (Xvfb will do);
// without one, or without a Vulkan device, the benchmark says so and is skipped.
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

ImTextureID texture_id(TextureId id) {
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id));
}

enum class Scene { Commands, Page };

// One frame of draw data; each small image switches texture.
void draw_frame(FrameRenderer& renderer, const std::vector<TextureId>& textures, Scene scene) {
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(kWidth, kHeight);
    io.DeltaTime = 1.0f / 60.0f;
    renderer.new_frame();
    ImGui::NewFrame();
    ImDrawList* list = ImGui::GetForegroundDrawList();
    if (scene == Scene::Page)
        list->AddImage(texture_id(textures.back()), ImVec2(170, 60), ImVec2(1270, 910));
    const int commands = scene == Scene::Commands ? kCommands : 200;
    for (int i = 0; i < commands; ++i) {
        const ImVec2 at(float(i % 40) * 36.0f, float(i / 40) * 36.0f);
        list->AddImage(texture_id(textures[i % kTextures]), at, ImVec2(at.x + 34.0f, at.y + 34.0f));
    }
    ImGui::Render();
}

// Argument 0: the 1,000 commands; 1: the page.
void run(benchmark::State& state, FrameRenderer& renderer) {
    const Scene scene = state.range(0) == 0 ? Scene::Commands : Scene::Page;
    ImGuiContext* context = ImGui::CreateContext();
    renderer.attach();
    std::vector<std::uint8_t> pixels(std::size_t(kSide) * kSide * 4);
    std::vector<TextureId> textures;
    for (int t = 0; t < kTextures; ++t) {
        for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = std::uint8_t(i * 7 + t * 31);
        if (auto id = renderer.upload(pixels.data(), kSide, kSide)) textures.push_back(*id);
    }
    std::vector<std::uint8_t> page(std::size_t(1100) * 850 * 4, 0xff);
    if (auto id = renderer.upload(page.data(), 1100, 850)) textures.push_back(*id);
    if (textures.size() != kTextures + 1) {
        state.SkipWithError("textures could not be made");
    } else {
        renderer.prepare();
        draw_frame(renderer, textures, scene);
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
BENCHMARK(BM_SubmitFrameOpenGl)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_SubmitFrameVulkan(benchmark::State& state) {
    if (!window_system()) return state.SkipWithError("no display");
    Window window(false);
    if (!window.handle) return state.SkipWithError("no window");
    auto renderer = VulkanRenderer::create(window.handle, std::nullopt);
    if (!renderer) return state.SkipWithError(renderer.error().c_str());
    run(state, **renderer);
}
BENCHMARK(BM_SubmitFrameVulkan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
