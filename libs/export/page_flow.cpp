// The flow of pages in reading order: paragraphs with heading levels,
// tables and pictures from the top of each page down, page breaks between.
#include <algorithm>
#include <cmath>
#include <compare>

#include "export/export_text.hpp"
#include "export/layout_model.hpp"

namespace ts::export_ {
namespace {

// Runs this long are body text whatever their size.
constexpr std::size_t kLongRunBytes = 200;
constexpr std::size_t kMaxBoldHeadingBytes = 79;

struct FlowItem {
    double top = 0;
    double left = 0;
    LayoutBlock block;
};

}  // namespace

double body_font_size(std::span<const ExportPage> pages) {
    struct Total {
        std::int64_t key = 0;
        std::size_t bytes = 0;
    };
    std::vector<Total> totals;  // in the order the sizes were first seen
    for (const ExportPage& page : pages)
        for (const ExportRun& run : page.runs) {
            const std::int64_t key = round_saturating(run.font_size * 2);
            auto it = std::find_if(totals.begin(), totals.end(),
                                   [&](const Total& t) { return t.key == key; });
            if (it == totals.end()) it = totals.insert(totals.end(), {key, 0});
            it->bytes += run.text.size();
        }
    if (totals.empty()) return 11;
    const Total* best = &totals.front();
    for (const Total& t : totals)
        if (t.bytes >= best->bytes) best = &t;
    return static_cast<double>(best->key) / 2;
}

int heading_level(const ExportRun& run, double body) {
    const std::size_t length = run.text.size();
    const double size = run.font_size;
    if (length >= kLongRunBytes || std::isnan(size)) return 0;
    if (size >= 1.6 * body) return 1;
    if (size >= 1.25 * body) return 2;
    const bool full_stop = !run.text.empty() && run.text.back() == '.';
    if (length <= kMaxBoldHeadingBytes && size >= body && run.bold && !full_stop) return 2;
    return 0;
}

std::vector<LayoutBlock> layout_pages(std::span<const ExportPage> pages) {
    const double body = body_font_size(pages);
    std::vector<LayoutBlock> flow;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const ExportPage& page = pages[p];
        if (p > 0) flow.emplace_back(layout_block::PageBreak{});
        PageTables found = detect_tables(page.runs);
        std::vector<FlowItem> items;
        for (std::size_t i = 0; i < page.runs.size(); ++i) {
            if (found.in_table[i]) continue;
            const ExportRun& run = page.runs[i];
            items.push_back(
                {run.y1, run.x0, layout_block::Paragraph{&run, heading_level(run, body)}});
        }
        for (LayoutTable& table : found.tables) {
            const double top = table.y1;
            const double left = table.x0;
            items.push_back({top, left, layout_block::Table{std::move(table)}});
        }
        for (const ExportImage& image : page.images)
            items.push_back({image.y1, image.x0, layout_block::Image{&image}});
        std::stable_sort(items.begin(), items.end(), [](const FlowItem& a, const FlowItem& b) {
            const auto by_top = std::strong_order(b.top, a.top);
            if (by_top != 0) return by_top < 0;
            return std::strong_order(a.left, b.left) < 0;
        });
        for (FlowItem& item : items) flow.push_back(std::move(item.block));
    }
    return flow;
}

}  // namespace ts::export_
