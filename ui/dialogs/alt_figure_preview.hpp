#pragma once
// What the Set Alternate Text dialog keeps of the figure it shows: the
// picture asked of its render pool, and the texture once it arrived.
#include <imgui.h>

#include <cstdint>
#include <optional>

#include "engine/engine.hpp"
#include "renderpool/render_pool.hpp"

namespace ts::ui {

// The picture of one figure: asked of the pool, then held as a texture.
struct AltFigurePreview {
    engine::DocumentId document = 0;
    std::uint64_t edit_counter = 0;  // of the dialog's opening
    std::uint64_t render_generation = 0;
    std::optional<std::size_t> figure;  // the figure asked for or shown
    std::optional<renderpool::RenderPool> pool;
    ImTextureID texture = nullptr;
    std::uint32_t width = 0;  // pixels
    std::uint32_t height = 0;
};

}  // namespace ts::ui
