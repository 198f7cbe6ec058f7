/*
 * Drops a tab's page images through the window's textures, or through a store that does nothing
 * when there is no window, and forgets which pages failed.
 */
#include "ui/app/tab_images.hpp"

#include "ui/app/app.hpp"
#include "ui/canvas/document_view.hpp"

namespace ts::ui {

namespace {

// Without a window no texture was ever made.
class NoTextures final : public TextureStore {
  public:
    ImTextureID upload(const render::RenderResult&) override { return nullptr; }
    void release(ImTextureID) override {}
};

}  // namespace

void invalidate_page_images(App& app, DocumentTab& tab) {
    if (app.gui_context) {
        ShellTextures textures(*app.gui_context);
        drop_page_images(tab.caches, textures);
    } else {
        NoTextures textures;
        drop_page_images(tab.caches, textures);
    }
    // Failures noted under the old look must not count against the new one.
    tab.caches.failed_pages.clear();
}

}  // namespace ts::ui
