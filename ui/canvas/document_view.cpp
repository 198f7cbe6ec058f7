#include "ui/canvas/document_view.hpp"

#include <cstdint>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

ImTextureID ShellTextures::upload(const render::RenderResult& raster) {
    const auto id =
        context_.upload_texture(reinterpret_cast<const std::uint8_t*>(raster.pixels.data()),
                                static_cast<int>(raster.width), static_cast<int>(raster.height));
    if (!id) return nullptr;
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(*id));
}

void ShellTextures::release(ImTextureID texture) {
    if (texture) context_.release_texture(reinterpret_cast<std::uintptr_t>(texture));
}

bool waiting_for_pages(const DocumentTab& tab) {
    for (const PageImageWant& want : tab.frame.painted.image_wants) {
        if (tab.caches.failed_pages.contains(want.page)) continue;
        if (want.kind == ImageKind::Tile) {
            if (!tab.caches.page_tiles.contains(key_of(want))) return true;
            continue;
        }
        const auto it = tab.caches.page_images.find(want.page);
        if (it == tab.caches.page_images.end() || it->second.scale_key != want.scale_key ||
            it->second.stale)
            return true;
    }
    return !print_picture_requests(tab.caches, tab.view.page_count).empty();
}

}  // namespace ts::ui
