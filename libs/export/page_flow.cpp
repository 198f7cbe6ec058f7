// The flow of pages in reading order: paragraphs with heading levels in
// reading order, tables and pictures among them, page breaks between.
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
// Text columns of one page searched for tables of their own.
constexpr std::size_t kColumnsSearched = 16;
// Pictures of one page placed among its runs; later ones go to its end.
constexpr std::size_t kPlacedPictures = 1000;
// A line's pitch in sizes where a paragraph of one line shows none.
constexpr double kSingleLinePitch = 1.2;
// White above a paragraph is kept up to this many points.
constexpr double kMaxSpaceBefore = 72;

// A picture or table and the run of the page it comes before.
struct Placed {
    std::size_t before = 0;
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

namespace {

bool overlaps_across(const ExportImage& image, const ExportRun& run) {
    return std::fmin(image.x1, run.x1) - std::fmax(image.x0, run.x0) > 0;
}

// Where a picture goes among the page's runs (the index of the run it comes
// before; the run count for the end): before the first run of its column
// whose top lies below its top, else after the last run of its column, else
// before the first run anywhere below its top.
std::size_t picture_place(std::span<const ExportRun> runs, const ExportImage& image) {
    std::optional<std::size_t> last_beside;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!overlaps_across(image, runs[i])) continue;
        if (runs[i].y1 <= image.y1) return i;
        last_beside = i + 1;
    }
    if (last_beside) return *last_beside;
    for (std::size_t i = 0; i < runs.size(); ++i)
        if (runs[i].y1 <= image.y1) return i;
    return runs.size();
}

// The page's tables, and then those of each text column among the runs left:
// a table in one column sits between lines of the other that break its rows
// on the page as a whole.
PageTables tables_by_column(std::span<const ExportRun> ordered, const ReadingOrder& reading) {
    PageTables found = detect_tables(ordered);
    for (std::size_t column = 1; column <= reading.columns && column <= kColumnsSearched;
         ++column) {
        std::vector<std::size_t> inside;
        for (std::size_t i = 0; i < ordered.size(); ++i)
            if (reading.column[i] == column && !found.in_table[i]) inside.push_back(i);
        if (inside.size() < 6) continue;  // two cells on each of three rows, at the least
        std::vector<ExportRun> runs;
        for (const std::size_t i : inside) runs.push_back(ordered[i]);
        PageTables more = detect_tables(runs);
        for (std::size_t k = 0; k < inside.size(); ++k)
            if (more.in_table[k]) found.in_table[inside[k]] = true;
        for (LayoutTable& table : more.tables) {
            table.first_run = inside[table.first_run];
            found.tables.push_back(std::move(table));
        }
    }
    return found;
}

// Where each text column's lines start and end at the furthest, by column
// number (0: the lines in no column).
struct ColumnEdges {
    std::vector<double> left;
    std::vector<double> right;
};

ColumnEdges column_edges(std::span<const ExportRun> ordered, const ReadingOrder& reading,
                         const PageTables& found) {
    ColumnEdges edges{std::vector<double>(reading.columns + 1, INFINITY),
                      std::vector<double>(reading.columns + 1, -INFINITY)};
    for (std::size_t i = 0; i < ordered.size(); ++i) {
        const std::size_t c = reading.column[i];
        if (found.in_table[i] || c >= edges.right.size()) continue;
        edges.left[c] = std::fmin(edges.left[c], ordered[i].x0);
        edges.right[c] = std::fmax(edges.right[c], ordered[i].x1);
    }
    return edges;
}

// A page's lines in reading order gathered into paragraphs, each written to
// the flow once its last line is known.
class ParagraphFlow {
  public:
    ParagraphFlow(std::vector<LayoutBlock>& flow, double body, ColumnEdges edges, double pitch)
        : flow_(flow), body_(body), edges_(std::move(edges)), pitch_(pitch) {}

    void add(const ExportRun& line, std::size_t column) {
        const int level = heading_level(line, body_);
        if (!lines_.empty() && level == level_ && goes_on(line, column)) {
            lines_.push_back(&line);
            column_ = column;
            return;
        }
        close();
        lines_.push_back(&line);
        column_ = column;
        level_ = level;
    }

    // A table, a picture or the page's end: the next line starts a
    // paragraph, with no white measured above it.
    void interrupt() {
        close();
        above_ = nullptr;
    }

  private:
    // In its column, or from the end of one text column to the start of
    // the next.
    bool goes_on(const ExportRun& line, std::size_t column) const {
        if (column >= edges_.right.size()) return false;
        if (column == column_)
            return continues_paragraph(lines_, line,
                                       {edges_.left[column], edges_.right[column], pitch_});
        return column_ > 0 && column == column_ + 1 &&
               continues_in_next_column(*lines_.back(), line, edges_.right[column_],
                                        edges_.left[column]);
    }

    void close() {
        if (lines_.empty()) return;
        layout_block::Paragraph paragraph = paragraph_of(lines_, level_);
        const ExportRun& first = *lines_.front();
        if (above_ && column_ == above_column_ && above_->y0 > first.y1) {
            const double pitch =
                paragraph.line_pitch > 0 ? paragraph.line_pitch
                : above_pitch_ > 0 && std::fabs(above_->font_size - first.font_size) < 0.5
                    ? above_pitch_
                    : kSingleLinePitch * first.font_size;
            paragraph.space_before = clamp_or(above_->y0 - first.y0 - pitch, 0, kMaxSpaceBefore, 0);
        }
        above_ = lines_.back();
        above_column_ = column_;
        above_pitch_ = paragraph.line_pitch;
        flow_.emplace_back(std::move(paragraph));
        lines_.clear();
    }

    std::vector<LayoutBlock>& flow_;
    double body_;
    ColumnEdges edges_;
    double pitch_;
    std::vector<const ExportRun*> lines_;
    std::size_t column_ = 0;
    int level_ = 0;
    const ExportRun* above_ = nullptr;  // the last line of the paragraph before
    std::size_t above_column_ = 0;
    double above_pitch_ = 0;
};

}  // namespace

std::vector<LayoutBlock> layout_pages(std::span<const ExportPage> pages) {
    const double body = body_font_size(pages);
    std::vector<LayoutBlock> flow;
    for (std::size_t p = 0; p < pages.size(); ++p) {
        const ExportPage& page = pages[p];
        if (p > 0) flow.emplace_back(layout_block::PageBreak{});
        const ReadingOrder reading = reading_order(page.runs);
        const std::vector<std::size_t>& order = reading.runs;
        std::vector<ExportRun> ordered;
        ordered.reserve(order.size());
        for (const std::size_t i : order) ordered.push_back(page.runs[i]);
        PageTables found = tables_by_column(ordered, reading);
        // Pictures and tables wait for the run they come before: pictures
        // first (they lie above or beside it), from the top down and left to
        // right, then tables.
        std::vector<const ExportImage*> images;
        for (const ExportImage& image : page.images) images.push_back(&image);
        std::stable_sort(images.begin(), images.end(),
                         [](const ExportImage* a, const ExportImage* b) {
                             const auto by_top = std::strong_order(b->y1, a->y1);
                             if (by_top != 0) return by_top < 0;
                             return std::strong_order(a->x0, b->x0) < 0;
                         });
        std::vector<Placed> placed;
        for (std::size_t k = 0; k < images.size(); ++k) {
            // Each placement reads every run: past a page's first pictures
            // (more than any writer keeps) they go to the page's end.
            const std::size_t before =
                k < kPlacedPictures ? picture_place(ordered, *images[k]) : ordered.size();
            placed.push_back({before, layout_block::Image{images[k]}});
        }
        for (LayoutTable& table : found.tables)
            placed.push_back({table.first_run, layout_block::Table{std::move(table)}});
        std::stable_sort(placed.begin(), placed.end(),
                         [](const Placed& a, const Placed& b) { return a.before < b.before; });
        ParagraphFlow paragraphs(flow, body, column_edges(ordered, reading, found),
                                 usual_line_pitch(ordered, reading.column, found.in_table));
        std::size_t next = 0;
        for (std::size_t i = 0; i <= ordered.size(); ++i) {
            while (next < placed.size() && placed[next].before <= i) {
                paragraphs.interrupt();
                flow.push_back(std::move(placed[next++].block));
            }
            if (i == ordered.size() || found.in_table[i]) {
                paragraphs.interrupt();
                continue;
            }
            paragraphs.add(page.runs[order[i]], reading.column[i]);
        }
        paragraphs.interrupt();
    }
    return flow;
}

}  // namespace ts::export_
