/*
 * Turns the glyphs of a page into one export run per text line, with its text, box, size, rotation
 * and style. A single pass keeps at most one run open; a new line id or the end of the page closes
 * it, and it is kept when its trimmed text isn't empty. The style is looked up once per run, at
 * the centre of its first non-blank glyph. Glyph y runs downwards and box y upwards, so values are
 * subtracted from `page_height` to meet.
 */
#include "engine/export_runs.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "base/white_space.hpp"

namespace ts::engine {
namespace {

// The styles looked at for one line: real pages give a handful.
constexpr std::size_t kStylesPerLine = 256;

double em_height(const render::TextRun& run) {
    // Measured between two corners, not as a difference of y, so turned text keeps its height:
    // corners 12 apart vertically or horizontally both give 12.
    return std::hypot(run.quad[3].x - run.quad[0].x, run.quad[3].y - run.quad[0].y);
}

// The styles whose boxes reach the band [top, bottom] of the text's
// downward y, as indices into `styles` sorted by their upper edge.
class StyleIndex {
  public:
    StyleIndex(std::span<const RunStyle> styles, double page_height)
        : styles_(styles), page_height_(page_height) {
        order_.resize(styles.size());
        for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = i;
        // Boxes with equal upper edges keep the order of `styles`, so the earlier of two such
        // boxes is tried first.
        std::ranges::stable_sort(order_, [&](std::size_t a, std::size_t b) {
            return styles_[a].box.y1 > styles_[b].box.y1;
        });
    }

    // The first style holding the point (downward y), else none.
    std::optional<std::size_t> style_at(double x, double y) const {
        // With a page height of 792, y = 92 becomes 700; of boxes with upper edges 720, 705 and
        // 690, the first two are candidates.
        const double up = page_height_ - y;
        // Sorted by upper edge descending: skip those whose top is below y.
        auto first = std::ranges::partition_point(
            order_, [&](std::size_t i) { return styles_[i].box.y1 >= up; });
        std::size_t looked = 0;
        for (auto it = order_.begin(); it != first && looked < kStylesPerLine; ++it, ++looked) {
            const DisplayRect& b = styles_[*it].box;
            if (b.x0 <= x && x <= b.x1 && b.y0 <= up && up <= b.y1) return *it;
        }
        return std::nullopt;
    }

  private:
    std::span<const RunStyle> styles_;
    double page_height_;
    std::vector<std::size_t> order_;
};

struct OpenRun {
    export_::ExportRun run;
    bool has_text = false;
};

}  // namespace

std::vector<export_::ExportRun> export_runs(const render::PageText& text, double page_height,
                                            std::span<const RunStyle> styles) {
    const StyleIndex index(styles, page_height);
    std::vector<export_::ExportRun> out;
    std::optional<OpenRun> open;
    const auto close = [&] {
        if (!open) return;
        const std::string_view kept = base::trim_white_space(open->run.text);
        if (!kept.empty()) {
            // `kept` views the run's own text, so it is copied out before that text is replaced.
            open->run.text = std::string(kept);
            out.push_back(std::move(open->run));
        }
        open.reset();
    };
    const auto& runs = text.runs();
    const auto& lines = text.line_ids();
    const auto& spaces = text.space_before();
    std::optional<std::uint32_t> line;
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const render::TextRun& glyph = runs[i];
        const std::uint32_t glyph_line = i < lines.size() ? lines[i] : 0;
        const bool blank = render::is_blank_text(glyph.text);
        if (line != glyph_line) close();
        line = glyph_line;
        const bool space = blank || (i < spaces.size() && spaces[i]);
        if (!open) {
            open.emplace();
            export_::ExportRun& run = open->run;
            run.x0 = INFINITY;
            run.y0 = INFINITY;
            run.x1 = -INFINITY;
            run.y1 = -INFINITY;
        }
        export_::ExportRun& run = open->run;
        // A run gets no space at its start and none after another space; a trailing one goes when
        // the run is closed. A run of blanks alone stays empty and is dropped there, infinite box
        // and all.
        if (space && !run.text.empty() && run.text.back() != ' ') run.text += ' ';
        if (blank) continue;
        if (!open->has_text) {
            // The first glyph's size, direction and style stand for the run.
            run.font_size = em_height(glyph);
            // Negated because the text's y points down: a direction of (0, -1), up the page, gives
            // 90 degrees.
            run.rotation = std::atan2(-glyph.direction32.y, glyph.direction32.x) * 180 / M_PI;
            if (const auto style = index.style_at((glyph.bbox[0] + glyph.bbox[2]) / 2,
                                                  (glyph.bbox[1] + glyph.bbox[3]) / 2)) {
                const RunStyle& s = styles[*style];
                run.color = s.color;
                run.bold = s.bold;
                run.italic = s.italic;
            }
        }
        open->has_text = true;
        run.text += glyph.text;
        run.x0 = std::fmin(run.x0, glyph.bbox[0]);
        run.x1 = std::fmax(run.x1, glyph.bbox[2]);
        // The glyph's lower edge has the larger downward y: 100 to 112 on a page 792 high becomes
        // 680 to 692.
        run.y0 = std::fmin(run.y0, page_height - glyph.bbox[3]);
        run.y1 = std::fmax(run.y1, page_height - glyph.bbox[1]);
    }
    close();
    return out;
}

}  // namespace ts::engine
