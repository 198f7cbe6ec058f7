#pragma once
// A texture store that hands out numbered textures and remembers what it
// was given and what came back.
#include <cstdint>
#include <vector>

#include "ui/canvas/page_rendering.hpp"

namespace ts::ui::testing {

class CountingTextures final : public TextureStore {
  public:
    ImTextureID upload(const render::RenderResult& raster) override {
        sizes.push_back({raster.width, raster.height});
        return reinterpret_cast<ImTextureID>(std::uintptr_t(sizes.size()));
    }
    void release(ImTextureID texture) override { released.push_back(texture); }

    static ImTextureID nth(std::uintptr_t n) { return reinterpret_cast<ImTextureID>(n); }

    struct Size {
        std::uint32_t width = 0;
        std::uint32_t height = 0;
    };
    std::vector<Size> sizes;  // of each upload, in order
    std::vector<ImTextureID> released;
};

}  // namespace ts::ui::testing
