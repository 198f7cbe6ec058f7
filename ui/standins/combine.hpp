#pragma once
// Stand-in for the Combine files tool's working state until the tool lands:
// the files, the page-card caches and the thumbnail render pools.
#include <cstdint>
#include <string>
#include <vector>

#include "renderpool/render_pool.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct CombineEntry {
    std::string path;
};

struct CombineState {
    std::uint64_t generation = 0;
    std::vector<CombineEntry> files;
    std::vector<TextureId> thumbnail_textures;
    std::vector<std::vector<std::uint8_t>> thumbnail_images;
    std::vector<renderpool::RenderPool> file_thumbnail_pools;
    std::vector<renderpool::RenderPool> page_thumbnail_pools;
};

}  // namespace ts::ui
