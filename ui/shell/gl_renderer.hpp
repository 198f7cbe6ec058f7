#pragma once
// The OpenGL 3 renderer: Dear ImGui's own OpenGL backend on the window's
// current context, with textures made by name.
#include "ui/shell/frame_renderer.hpp"

struct GLFWwindow;

namespace ts::ui {

class GlRenderer : public FrameRenderer {
  public:
    explicit GlRenderer(GLFWwindow* window) : window_(window) {}

    void attach() override;
    void prepare() override;
    void new_frame() override;
    void reload_fonts() override;
    void detach() override;
    std::expected<void, std::string> render(const ImDrawData& data, ImVec4 clear,
                                            std::optional<Screenshot>* screenshot) override;
    std::optional<TextureId> upload(const std::uint8_t* rgba, int width, int height) override;
    void release(TextureId id) override;

  private:
    GLFWwindow* window_;
};

}  // namespace ts::ui
