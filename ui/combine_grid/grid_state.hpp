#pragma once
// What the Combine grid keeps between frames besides the list itself: the
// page pictures, the page lists of expanded files, the card kept in place
// while the page size changes, and the pages the preview steps through.
#include <imgui.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/combine_grid/grid_state_handle.hpp"
#include "ui/combine_grid/thumbnail_store.hpp"

namespace ts::ui {

using SharedPageList = std::shared_ptr<const std::vector<std::uint64_t>>;

// The pages a page-range text takes, with the text and page count they
// were worked out from.
struct CachedPageList {
    std::string text;
    std::uint64_t page_count = 0;
    SharedPageList pages;   // in the text's order
    SharedPageList sorted;  // the same, ascending
};

struct ZoomAnchor {
    std::uint64_t entry_id = 0;
    std::uint64_t slot = 0;
    float offset = 0.0f;  // of the card's top below the visible top
    double time = 0.0;
};

// The preview as last laid out: the file, the page shown and the file's
// taken pages.
struct PreviewLayout {
    std::uint64_t entry_id = 0;
    std::uint64_t shown_page = 0;
    CachedPageList pages;
};

struct CombineGridState {
    ThumbnailStore thumbnail_store;
    std::map<std::uint64_t, CachedPageList> expanded_pages_cache;
    std::optional<ZoomAnchor> zoom_anchor;
    std::optional<PreviewLayout> preview;
    // The page-size slider's widget id: while it has the keyboard the
    // list's keys leave it alone.
    ImGuiID zoom_slider_id = 0;
};

// The page-size slider took the keyboard (a click on it gives it focus).
bool zoom_slider_has_keyboard(const CombineGridState& grid);

}  // namespace ts::ui
