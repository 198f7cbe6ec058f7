#pragma once
// The GPU renderer: Dear ImGui's draw data drawn with Vulkan on the GLFW
// window. One pipeline; per frame in flight a command buffer and vertex and
// index buffers; one descriptor set per texture, so that every draw command
// samples its own texture (page images, icon atlases, the font atlas).
#include <memory>

#include "ui/shell/frame_renderer.hpp"
#include "ui/shell/gpu_adapter.hpp"

struct GLFWwindow;

namespace ts::ui {

class VulkanRenderer : public FrameRenderer {
  public:
    // Instance, surface, adapter, device, swap chain and pipeline on the
    // window (made with GLFW_NO_API). `power_preference`: the variable that
    // lets the adapter be chosen by type alone, when set. A failure text
    // says what could not be set up.
    static std::expected<std::unique_ptr<VulkanRenderer>, std::string> create(
        GLFWwindow* window, const std::optional<std::string>& power_preference);
    ~VulkanRenderer() override;

    const GpuAdapter& adapter() const;
    const DeviceLimits& limits() const;

    void attach() override;
    void prepare() override {}
    void new_frame() override;
    void reload_fonts() override;
    std::expected<void, std::string> render(const ImDrawData& data, ImVec4 clear,
                                            std::optional<Screenshot>* screenshot) override;
    void detach() override;
    std::optional<TextureId> upload(const std::uint8_t* rgba, int width, int height) override;
    void release(TextureId id) override;

    struct State;

  private:
    explicit VulkanRenderer(std::unique_ptr<State> state);
    std::unique_ptr<State> state_;
};

}  // namespace ts::ui
