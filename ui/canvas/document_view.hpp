#pragma once
// The document view's side of the window's textures: the page textures of
// the window shell.

#include "ui/canvas/page_rendering.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {

class ShellContext;

// Page textures of the window shell.
class ShellTextures final : public TextureStore {
  public:
    explicit ShellTextures(ShellContext& context) : context_(context) {}
    ImTextureID upload(const render::RenderResult& raster) override;
    void release(ImTextureID texture) override;

  private:
    ShellContext& context_;
};

}  // namespace ts::ui
