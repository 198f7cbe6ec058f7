#pragma once
// The zoom of a tab's page grid, and a new zoom for the grid to take on its
// next frame, kept in the toolkit's memory under the tab's document.
#include <cstdint>
#include <optional>

namespace ts::ui {

struct PageGridZoom {
    float zoom = 1.0f;
    std::optional<float> pending;
};

// Needs a current toolkit context.
PageGridZoom& page_grid_zoom(std::uint64_t document_id);

}  // namespace ts::ui
