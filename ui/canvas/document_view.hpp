#pragma once
// The document view's side of the window's textures: the page textures of
// the window shell, and whether a tab still waits for page images.

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_rendering.hpp"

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

// True while the tab's painter or the print preview wants an image the tab
// neither holds nor saw fail.
bool waiting_for_pages(const DocumentTab& tab);

}  // namespace ts::ui
