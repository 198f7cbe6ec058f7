#pragma once
// Which page images a tab asks the render pool for and which it lets go:
// what the painter wants this frame, most wanted first, within a memory
// budget per tab, releasing the images farthest from the view first.
#include <cstdint>
#include <span>
#include <vector>

#include "ui/canvas/page_info.hpp"

namespace ts::ui {

inline constexpr std::uint64_t kTextureBudgetBytes = std::uint64_t{256} << 20;
// Unwanted images of pages this close to the view are kept while they fit
// the budget (scrolling back shows them at once); farther ones are let go,
// so that memory follows the view, not the pages seen before.
inline constexpr std::uint64_t kKeepPagesAround = 4;

// round(scale × 65536), saturating; the all-ones key is never a usable scale.
std::uint64_t scale_key(float scale);
inline constexpr std::uint64_t kNoScaleKey = ~std::uint64_t{0};

enum class ImageKind : std::uint32_t { WholePage = 0, Tile = 1 };

// One image the painter wants: a whole page, or a tile (pixel rectangle of
// the page image at that scale).
struct PageImageWant {
    std::uint64_t page = 0;
    std::uint64_t scale_key = 0;
    float scale = 0;  // image pixels per page point
    ImageKind kind = ImageKind::WholePage;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const PageImageWant&, const PageImageWant&) = default;
};

struct ImageKey {
    std::uint64_t page = 0;
    std::uint64_t scale_key = 0;
    ImageKind kind = ImageKind::WholePage;
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    friend auto operator<=>(const ImageKey&, const ImageKey&) = default;
};

ImageKey key_of(const PageImageWant& want);

// An image the tab holds as a texture.
struct HeldImage {
    ImageKey key;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Pages the view shows, first and last in page order.
struct VisibleSpan {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
};

struct PagePlan {
    std::vector<PageImageWant> to_render;  // most wanted first
    std::vector<ImageKey> to_release;      // farthest from the view first
    std::size_t left_out = 0;              // wanted, not held, and beyond the budget
};

// Bytes of a wanted image: its tile, or the whole page at its scale.
std::uint64_t want_bytes(const PageImageWant& want, std::span<const PageInfo> pages);

// Asks for the wanted images not held yet, in order, as long as they fit the
// budget beside the wanted images already held; then releases images nobody
// wants, farthest first: those more than kKeepPagesAround pages from the
// view, then more until everything fits. Images of pages the document no
// longer has are always released.
PagePlan plan_page_requests(std::span<const PageImageWant> wants, std::span<const HeldImage> held,
                            VisibleSpan visible, std::span<const PageInfo> pages,
                            std::uint64_t budget = kTextureBudgetBytes);

}  // namespace ts::ui
