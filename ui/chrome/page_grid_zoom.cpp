/*
 * Keys the stored zoom by the document id's decimal text, so tabs of the same document share one
 * entry.
 */
#include "ui/chrome/page_grid_zoom.hpp"

#include <imgui.h>

#include <string>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

PageGridZoom& page_grid_zoom(std::uint64_t document_id) {
    const ImGuiID id = memory_id("tessolan-page-grid-zoom-" + std::to_string(document_id));
    return memory_get_or_insert<PageGridZoom>(ImGui::GetCurrentContext(), id);
}

}  // namespace ts::ui
