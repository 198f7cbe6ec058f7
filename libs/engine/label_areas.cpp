/*
 * Finds where pages have ink by drawing each listed page, boxing its inked pixels and converting
 * that box to page points. scan_label_areas first works out the text direction of the listed pages
 * from a document loaded for that purpose, then renders page by page and joins the two results. A
 * page that fails to render or shows no ink keeps the default area.
 */
#include "engine/label_areas.hpp"

#include <algorithm>
#include <cmath>

#include "cos/document.hpp"
#include "cos/open.hpp"
#include "cos/page_tree.hpp"
#include "print/text_direction.hpp"

namespace ts::engine {

namespace {

constexpr double kAreaMargin = 1.5;

// The picture's scale: its longer side 1000 pixels, within 0.1 to 4 per point.
float scan_scale(const std::array<float, 2>& size) {
    const float longer = std::max(size[0], size[1]);
    // The negated comparison also catches NaN, since comparing NaN is false, along with zero and
    // negative sizes.
    if (!(longer > 0) || !std::isfinite(longer)) return 1.0f;
    // A 400 point side gives 2.5. A 100 point side would give 10 and is held to 4.
    return std::clamp(1000.0f / longer, 0.1f, 4.0f);
}

bool is_ink(const render::Rgba& p) {
    // One dark channel is enough, so pale yellow (255, 255, 200) is ink, while a black pixel below
    // the alpha limit is not.
    return p.a >= kInkAlpha && (p.r < kInkChannel || p.g < kInkChannel || p.b < kInkChannel);
}

// One byte per page: 1 for a listed page whose text runs upward as shown.
std::vector<std::uint8_t> upward_text_pages(const RenderSnapshot& snapshot,
                                            std::span<const std::uint64_t> pages) {
    std::vector<std::uint8_t> flags(snapshot.page_count, 0);
    const std::optional<std::string> password =
        snapshot.options.password ? std::optional(*snapshot.options.password) : std::nullopt;
    auto document = cos::load_document(snapshot.bytes, cos::OpenCredentials::password(password),
                                       cos::kFullDecodeLimit);
    // A failed load leaves the flags at 0, so the scan goes on as if no text ran upward.
    if (!document) return flags;
    const std::vector<cos::PageEntry> entries = cos::collect_pages(*document);
    for (const std::uint64_t page : pages)
        if (page < flags.size() && page < entries.size())
            flags[page] = print::page_entry_text_runs_up(*document, entries[page]) ? 1 : 0;
    return flags;
}

}  // namespace

std::optional<print::LabelArea> ink_area(std::span<const render::Rgba> pixels, std::uint32_t width,
                                         std::uint32_t height, double page_width,
                                         double page_height) {
    // Widening before the multiplication keeps large 32-bit sizes from wrapping.
    if (width == 0 || height == 0 || pixels.size() < std::size_t(width) * height)
        return std::nullopt;
    // The box starts inverted, so the first ink pixel sets all four sides. right and bottom are
    // exclusive, hence the + 1 below.
    std::uint32_t left = width, right = 0, top = height, bottom = 0;
    for (std::uint32_t y = 0; y < height; ++y) {
        const render::Rgba* row = pixels.data() + std::size_t(y) * width;
        for (std::uint32_t x = 0; x < width; ++x) {
            if (!is_ink(row[x])) continue;
            left = std::min(left, x);
            right = std::max(right, x + 1);
            top = std::min(top, y);
            bottom = std::max(bottom, y + 1);
        }
    }
    if (left >= right) return std::nullopt;
    const double w = width, h = height;
    // Rows count down but page y counts up, so bottom gives the lower edge. With ink in row 0 of 2
    // on a 20 point page, bottom = 1 gives 20 * (1 - 0.5) - 1.5 = 8.5. The margin is not clipped,
    // so a box can reach past the page edge.
    return print::LabelArea{
        page_width * left / w - kAreaMargin, page_height * (1 - bottom / h) - kAreaMargin,
        page_width * right / w + kAreaMargin, page_height * (1 - top / h) + kAreaMargin, 0};
}

std::optional<std::vector<print::LabelArea>> scan_label_areas(
    const RenderSnapshot& snapshot, std::span<const std::uint64_t> pages,
    const std::function<bool()>& keep_going) {
    std::vector<print::LabelArea> areas(snapshot.page_count);
    if (pages.empty()) return areas;
    const std::vector<std::uint8_t> upward = upward_text_pages(snapshot, pages);
    PagePictureSource source = page_picture_source(snapshot);
    for (const std::uint64_t page : pages) {
        // Must come before page indexes page_sizes, upward and areas. A page skipped here does not
        // ask keep_going either.
        if (page >= snapshot.page_count) continue;
        const std::array<float, 2>& size = snapshot.page_sizes[page];
        render::RenderRequest request;
        request.page = page;
        request.scale = scan_scale(size);
        const render::RenderResult result = render::run_render_request(source.renderer, request);
        if (!result.error) {
            if (auto area =
                    ink_area(result.pixels, result.width, result.height, size[0], size[1])) {
                area->turn = upward[page];
                areas[page] = *area;
            }
        }
        // A false after the last listed page still discards the finished areas.
        if (keep_going && !keep_going()) return std::nullopt;
    }
    return areas;
}

}  // namespace ts::engine
