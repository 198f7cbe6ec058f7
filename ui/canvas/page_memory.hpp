#pragma once
// One memory budget for everything a tab keeps of its pages: extracted
// texts and thumbnails each within a share of it, the page images and tiles
// within the rest. What does not fit is let go farthest from the view first,
// so scrolling through a long document keeps the memory of a few screens.
#include <cstdint>
#include <span>

#include "render/page_text.hpp"
#include "ui/canvas/page_caches.hpp"
#include "ui/canvas/page_requests.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

inline constexpr std::uint64_t kPageBudgetBytes = kTextureBudgetBytes;
inline constexpr std::uint64_t kPageTextBudgetBytes = std::uint64_t{32} << 20;
inline constexpr std::uint64_t kThumbnailBudgetBytes = std::uint64_t{16} << 20;

// The bytes of a page's text records, estimated from their counts without
// walking them (a run's text is taken to fit its string's own buffer).
std::uint64_t page_text_bytes(const render::PageText& text);

// How far a page lies outside [first, last]; 0 inside.
std::uint64_t distance_from(VisibleSpan span, std::uint64_t page);

// Lets go of page texts, farthest from `around` first, until the rest fit
// `budget`. Kept whatever they cost: the pages in `around`, the page of the
// text selection, and pages the running search has not read yet.
// Answers the bytes let go.
std::uint64_t trim_page_texts(PageCaches& caches, const ViewState& view, VisibleSpan around,
                              std::uint64_t budget = kPageTextBudgetBytes);

// Lets go of thumbnails farthest from the demanded pages (from `around` when
// none are demanded) until the rest fit `budget`; demanded ones stay. Their
// textures wait in `textures_to_release`. Answers the bytes let go.
std::uint64_t trim_thumbnails(PageCaches& caches, std::span<const std::size_t> demand,
                              VisibleSpan around, std::uint64_t budget = kThumbnailBudgetBytes);

// What is left of the page budget for page images and tiles once the texts
// and thumbnails are counted.
std::uint64_t image_budget(const PageCaches& caches);

// Counts bytes let go; once enough has gathered, hands the allocator's free
// pages back to the system (glibc keeps them for reuse otherwise), so that
// the process shrinks again when the view moves back to where it was.
void give_back_freed_memory(std::uint64_t bytes);

}  // namespace ts::ui
