/*
 * Hands page rasters to the window shell as textures, carrying the shell's numeric texture id
 * through ImGui's handle type and back.
 */
#include "ui/canvas/document_view.hpp"

#include <cstdint>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

ImTextureID ShellTextures::upload(const render::RenderResult& raster) {
    const auto id =
        context_.upload_texture(reinterpret_cast<const std::uint8_t*>(raster.pixels.data()),
                                static_cast<int>(raster.width), static_cast<int>(raster.height));
    // A failed upload gives a null handle, which release() skips.
    if (!id) return nullptr;
    return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(*id));
}

void ShellTextures::release(ImTextureID texture) {
    if (texture) context_.release_texture(reinterpret_cast<std::uintptr_t>(texture));
}

}  // namespace ts::ui
