#pragma once
// The document view of the App's tabs: the page area of one tab, and the
// per-frame driver that feeds the drawn tabs' pages from their documents'
// render pools into textures of the window.
#include <cstddef>

#include "ui/canvas/document_tab.hpp"
#include "ui/canvas/page_rendering.hpp"

namespace ts::ui {

struct App;
class ShellContext;

// Draws the document of the tab over the rest of the current window.
void document_view(App& app, std::size_t tab_index);

// For every tab drawn this frame: queues its wanted pages on its document's
// render pool and takes the finished ones; asks for another frame while any
// wanted page is still missing.
void drive_page_rendering(App& app, ShellContext& context);

// Page textures of the window shell.
class ShellTextures final : public TextureStore {
  public:
    explicit ShellTextures(ShellContext& context) : context_(context) {}
    ImTextureID upload(const render::RenderResult& raster) override;
    void release(ImTextureID texture) override;

  private:
    ShellContext& context_;
};

// True while the tab's painter wants an image it neither holds nor saw fail.
bool waiting_for_pages(const DocumentTab& tab);

}  // namespace ts::ui
