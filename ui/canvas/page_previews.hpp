#pragma once
// Page pictures for windows other than the document view: a preview notes
// the pages it wants, the tab's rendering keeps or makes pictures of them,
// and the preview draws whatever picture the tab already holds.
#include <imgui.h>

#include <cstdint>
#include <optional>

#include "ui/canvas/page_caches.hpp"

namespace ts::ui {

inline constexpr std::size_t kMaxWantedPages = 256;

// Notes that a page is (or may be) wanted. A full map gives way only to a
// wanted page, and only by dropping an entry that is not wanted.
void mark_page_wanted(PageCaches& caches, std::uint64_t page_count, std::uint64_t page,
                      bool wanted);

// The Print dialog's picture of the page, else its view picture, else
// none; the preview's plan, not this lookup, decides what is rendered.
std::optional<ImTextureID> print_preview_picture(const PageCaches& caches, std::uint64_t page);

// Notes the page as wanted; its whole-page picture, else its thumbnail.
std::optional<ImTextureID> preview_page_picture(PageCaches& caches, std::uint64_t page_count,
                                                std::uint64_t page);

}  // namespace ts::ui
