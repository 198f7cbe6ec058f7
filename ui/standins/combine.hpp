#pragma once
// Stand-in for the Combine files tool's working state until the tool lands:
// the files, the page-card caches and the thumbnail render pools.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "renderpool/render_pool.hpp"
#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct CombineEntry {
    std::string path;
};

// The file list with its selection and sort order, as the tool's own
// history keeps it before each change.
struct CombineSnapshot {
    std::vector<CombineEntry> files;
    std::set<std::size_t> selected;
    std::uint8_t sort_column = 0;
    std::uint8_t sort_direction = 0;
};

struct CombineState {
    std::uint64_t generation = 0;
    std::vector<CombineEntry> files;
    std::set<std::size_t> selected;
    std::uint8_t sort_column = 0;
    std::uint8_t sort_direction = 0;
    bool dragging = false;                    // a row of the file table is being dragged
    std::uint64_t list_changes = 0;           // steps with every change of the list
    std::vector<CombineSnapshot> undo_stack;  // at most 100, oldest first
    std::vector<CombineSnapshot> redo_stack;
    std::vector<TextureId> thumbnail_textures;
    std::vector<std::vector<std::uint8_t>> thumbnail_images;
    std::vector<renderpool::RenderPool> file_thumbnail_pools;
    std::vector<renderpool::RenderPool> page_thumbnail_pools;
};

}  // namespace ts::ui
