#pragma once
// What a tab keeps of its rendered pages: page images and tiles as
// textures, the pages that failed, and the extracted page texts.
#include <imgui.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ui/canvas/page_requests.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

struct PageImage {
    ImTextureID texture = nullptr;
    std::uint64_t scale_key = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

struct PageCaches {
    std::map<std::uint64_t, PageImage> page_images;  // whole pages
    std::map<ImageKey, PageImage> page_tiles;
    std::map<std::uint64_t, std::string> failed_pages;  // page → error text
    PageTexts page_texts;
    std::set<std::uint64_t> text_errors;  // pages whose text could not be extracted
    std::map<std::uint64_t, double>
        pending_since;  // input time a page was first shown without image
};

// The images a tab holds, for planning.
std::vector<HeldImage> held_images(const PageCaches& caches);

}  // namespace ts::ui
