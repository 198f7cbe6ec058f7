#pragma once
// What the window shell asks of its renderer (OpenGL or the GPU renderer):
// textures by the ids the toolkit hands out, the font atlas, and the frame.
#include <imgui.h>

#include <expected>
#include <optional>
#include <string>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

class FrameRenderer : public TextureBackend {
  public:
    // The GUI context was made current: the renderer joins it.
    virtual void attach() = 0;
    // Before the window shows: builds what the first frame needs.
    virtual void prepare() = 0;
    // Before every frame: uploads the font atlas when it has no texture.
    virtual void new_frame() = 0;
    // The font atlas was baked again: its texture is replaced.
    virtual void reload_fonts() = 0;
    // Draws the frame and shows it; with `screenshot`, also reads its pixels
    // back into it. A failure means the renderer cannot draw any more.
    virtual std::expected<void, std::string> render(const ImDrawData& data, ImVec4 clear,
                                                    std::optional<Screenshot>* screenshot) = 0;
    // Before the GUI context goes.
    virtual void detach() = 0;
};

}  // namespace ts::ui
