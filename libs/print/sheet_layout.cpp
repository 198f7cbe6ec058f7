/*
 * Turns print job settings and page sizes into a list of sheets, each holding placements that pair
 * a source rectangle and page index with the matrix that puts it on paper. Control enters at
 * layout_sheets, which drops page numbers with no size, checks the paper and hands the job to the
 * function for the chosen layout. Those functions index the sizes directly, so they depend on that
 * filtering and on the page list not being empty. Coordinates start at the lower left with y
 * pointing up, so rows counted from the top are subtracted from the sheet height. Any error ends
 * the whole job, and no partial list is returned.
 */
#include "print/sheet_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "content/operands.hpp"

namespace ts::print {
namespace {

using Size = std::pair<double, double>;
using Sheets = std::vector<Sheet>;
using LayoutResult = std::expected<Sheets, PrintError>;

// The mark functions write this margin as a plain 18, so a change here has to be made there too.
constexpr double kSheetMargin = 18;
constexpr double kLabelMargin = 8;
constexpr double kCellGap = 6;
constexpr std::uint64_t kMaxGridCells = 255;
// Applies to the tiles of one page; the sum over all pages is held to kMaxPrintSheets instead.
constexpr std::uint64_t kMaxPosterTiles = 1024;

std::unexpected<PrintError> layout_error(std::string message) {
    return std::unexpected(PrintError{InvalidLayout{std::move(message)}});
}

// The limit is spelled out in the text, so changing kMaxPrintSheets does not change the message.
std::unexpected<PrintError> too_many_sheets() {
    return layout_error("the print job would need more than 100000 sheets");
}

// A page spanning ±1e308 points gives infinite or NaN matrices, which are
// written as 0: a blank sheet reported as success.
bool layout_size_finite(const Size& size) {
    return std::isfinite(size.first) && std::isfinite(size.second);
}

// The sides must be given in order, because portrait() and landscape() do not compare them.
// layout_sheets sorts them before building this.
struct Paper {
    double short_side = 0;
    double long_side = 0;

    Size portrait() const { return {short_side, long_side}; }
    Size landscape() const { return {long_side, short_side}; }
    Size sheet(bool landscape_sheet) const { return landscape_sheet ? landscape() : portrait(); }
};

Sheet empty_sheet(const Size& size) {
    Sheet sheet;
    sheet.width = size.first;
    sheet.height = size.second;
    return sheet;
}

// Portrait and Landscape as chosen; Auto follows the page.
bool landscape_for_page(Orientation orientation, const Size& page) {
    // A square page is not wider than it is high, so it gets a portrait sheet.
    if (orientation == Orientation::Auto) return page.first > page.second;
    return orientation == Orientation::Landscape;
}

cos::Rect whole_page(const Size& page) { return {0, 0, page.first, page.second}; }

LayoutResult layout_single(const std::vector<std::uint64_t>& pages, std::span<const Size> sizes,
                           const Paper& paper, const PrintJobSettings& settings,
                           const Single& single) {
    if (single.scaling == Scaling::Custom &&
        !(std::isfinite(single.custom_percent) && single.custom_percent > 0)) {
        return layout_error("the scale must be more than 0%");
    }
    // Each page gives exactly one sheet, so the count can be checked before memory is reserved for
    // it.
    if (pages.size() > kMaxPrintSheets) return too_many_sheets();
    Sheets sheets;
    sheets.reserve(pages.size());
    for (const std::uint64_t page : pages) {
        const Size& size = sizes[page];
        if (!layout_size_finite(size)) return layout_error("invalid page size");
        const auto [pw, ph] = size;
        Sheet sheet = empty_sheet(paper.sheet(landscape_for_page(settings.orientation, size)));
        const double w = sheet.width, h = sheet.height;
        // The scale at which the page just fills the area inside the margins along its tighter
        // side. A 595 by 842 page on paper of the same size gives min(559/595, 806/842), about
        // 0.94. A page with an empty side would divide by zero, so it keeps scale 1.
        const double fit = (pw <= 0 || ph <= 0)
                               ? 1.0
                               : std::min((w - 2 * kSheetMargin) / pw, (h - 2 * kSheetMargin) / ph);
        double s = fit;
        switch (single.scaling) {
            case Scaling::Fit:
                break;
            case Scaling::ActualSize:
                s = 1;
                break;
            case Scaling::Shrink:
                // Pages that already fit stay at full size; only larger ones are reduced.
                s = std::min(fit, 1.0);
                break;
            case Scaling::Custom:
                s = single.custom_percent / 100;
                break;
        }
        // The offsets centre the scaled page on the full sheet. They turn negative when the page
        // is larger than the paper: 700 wide at scale 1 on a 595 sheet starts at -52.5 and runs
        // over both edges equally.
        sheet.placements.push_back(
            {whole_page(size), {s, 0, 0, s, (w - s * pw) / 2, (h - s * ph) / 2}, page});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

struct GridSlot {
    std::uint64_t column = 0;
    std::uint64_t row = 0;  // from the top
};

// Maps the i-th place on a sheet to a cell. With 3 columns and 2 rows, i = 3 lands in column 0,
// row 1 for Horizontal, column 2, row 1 for HorizontalReversed, and column 1, row 1 for Vertical.
// The result stays inside the grid only while i is below columns * rows, which layout_multiple
// ensures by capping per_sheet.
GridSlot grid_slot(PageOrder order, std::uint64_t i, std::uint64_t columns, std::uint64_t rows) {
    switch (order) {
        case PageOrder::Horizontal:
        // Cut and stack fills cells in plain reading order, because its special ordering lies in
        // which page layout_multiple picks for each cell.
        case PageOrder::CutAndStack:
            return {i % columns, i / columns};
        case PageOrder::HorizontalReversed:
            return {columns - 1 - (i % columns), i / columns};
        case PageOrder::Vertical:
            return {i / rows, i % rows};
        case PageOrder::VerticalReversed:
            return {columns - 1 - (i / rows), i % rows};
    }
    return {i % columns, i / columns};
}

std::vector<Segment> cut_and_stack_marks(double w, double h, std::uint64_t columns,
                                         std::uint64_t rows, double cw, double ch) {
    std::vector<Segment> marks;
    for (std::uint64_t k = 1; k < columns; ++k) {
        // The middle of the gap to the left of column k. With cells 100 wide, k = 1 gives 18 + 106
        // - 3 = 121, halfway between the first cell's end at 118 and the second's start at 124.
        const double x = kSheetMargin + static_cast<double>(k) * (cw + kCellGap) - kCellGap / 2;
        marks.push_back({x, 18, x, 26});
        marks.push_back({x, h - 26, x, h - 18});
    }
    for (std::uint64_t k = 1; k < rows; ++k) {
        // Rows are counted down from the top margin, so the half gap is added here to move up from
        // the top of row k into the gap above it.
        const double y =
            (h - kSheetMargin) - static_cast<double>(k) * (ch + kCellGap) + kCellGap / 2;
        marks.push_back({18, y, 26, y});
        marks.push_back({w - 26, y, w - 18, y});
    }
    return marks;
}

LayoutResult layout_multiple(const std::vector<std::uint64_t>& pages, std::span<const Size> sizes,
                             const Paper& paper, const PrintJobSettings& settings,
                             const Multiple& grid) {
    const std::uint64_t columns = grid.columns, rows = grid.rows;
    // Each count is bounded before the two are multiplied, so the product cannot wrap around and
    // pass the test with a small value.
    const bool cells_valid = columns >= 1 && rows >= 1 && columns <= kMaxGridCells &&
                             rows <= kMaxGridCells && columns * rows <= kMaxGridCells;
    // A job may ask for fewer pages than there are cells, which leaves the last cells empty, but
    // not for more. A bad grid and a request for zero pages both end as 0 and share the error
    // below.
    const std::uint64_t per_sheet = cells_valid ? std::min(columns * rows, grid.per_sheet) : 0;
    if (per_sheet == 0) return layout_error("invalid number of pages per sheet");

    bool landscape = false;
    std::uint64_t c = columns, r = rows;
    switch (settings.orientation) {
        case Orientation::Portrait:
            break;
        case Orientation::Landscape:
            landscape = true;
            // The grid is turned together with the paper: 2 columns by 3 rows becomes 3 columns by
            // 2 rows.
            std::swap(c, r);
            break;
        case Orientation::Auto:
            // A square grid gives no hint about orientation, so the first page to be printed
            // decides for every sheet.
            if (columns == rows) {
                const Size& first = sizes[pages.front()];
                landscape = first.first > first.second;
            } else {
                c = std::max(columns, rows);
                r = std::min(columns, rows);
                landscape = columns < rows;
            }
            break;
    }
    const auto [w, h] = paper.sheet(landscape);
    // The width inside the margins, less the gaps between cells, shared out evenly. Two columns on
    // a 595 wide sheet give (559 - 6) / 2 = 276.5.
    const double cw =
        ((w - 2 * kSheetMargin) - kCellGap * static_cast<double>(c - 1)) / static_cast<double>(c);
    const double ch =
        ((h - 2 * kSheetMargin) - kCellGap * static_cast<double>(r - 1)) / static_cast<double>(r);
    // Many gaps on small paper can use up all the room: a 72 wide sheet has 36 inside its margins,
    // which the six gaps between seven columns consume entirely.
    if (!(cw > 0) || !(ch > 0)) return layout_error("the page grid does not fit on the paper");

    const std::uint64_t n = pages.size();
    // Rounds up, so 10 pages at 4 per sheet need 3 sheets.
    const std::uint64_t sheet_count = (n + per_sheet - 1) / per_sheet;
    if (sheet_count > kMaxPrintSheets) return too_many_sheets();
    const bool cut_and_stack = grid.order == PageOrder::CutAndStack;
    const std::vector<Segment> marks =
        cut_and_stack ? cut_and_stack_marks(w, h, c, r, cw, ch) : std::vector<Segment>{};
    const bool cell_landscape = cw > ch;

    Sheets sheets;
    sheets.reserve(sheet_count);
    for (std::uint64_t s_index = 0; s_index < sheet_count; ++s_index) {
        Sheet sheet = empty_sheet({w, h});
        sheet.marks = marks;
        for (std::uint64_t i = 0; i < per_sheet; ++i) {
            // For cut and stack, neighbouring pages go to the same cell on successive sheets. With
            // 10 pages, 4 per sheet and 3 sheets, the first sheet takes positions 0, 3, 6 and 9,
            // and the second 1, 4 and 7 with its last cell empty. Each cut pile is then in order,
            // and the piles follow one another.
            const std::uint64_t position =
                cut_and_stack ? i * sheet_count + s_index : s_index * per_sheet + i;
            if (position >= n) continue;
            const std::uint64_t page = pages[position];
            const Size& size = sizes[page];
            const auto [pw, ph] = size;
            // Empty pages are an error here, unlike in layout_single, because the scale below
            // divides by both sides.
            if (!(std::isfinite(pw) && pw > 0 && std::isfinite(ph) && ph > 0)) {
                return layout_error("invalid page size");
            }
            const GridSlot slot = grid_slot(grid.order, i, c, r);
            const double x = kSheetMargin + static_cast<double>(slot.column) * (cw + kCellGap);
            const double top = (h - kSheetMargin) - static_cast<double>(slot.row) * (ch + kCellGap);
            const double bottom = top - ch;
            // Turns a page only if its shape disagrees with the cell's. Sides must differ by more
            // than one point, so nearly square pages are not turned over a rounding difference.
            const bool turned =
                grid.auto_rotate && cell_landscape != (pw > ph) && std::fabs(pw - ph) > 1;
            // Once turned, the page's height runs across the cell and its width runs up it, so the
            // divisors trade places.
            const double scale = turned ? std::min(cw / ph, ch / pw) : std::min(cw / pw, ch / ph);
            // Positive finite sides can still overflow the division when both are extremely small,
            // and an infinite scale would spoil the matrix.
            if (!std::isfinite(scale) || scale == 0) {
                return layout_error("page size cannot be scaled to the grid");
            }
            // The turned matrix is a quarter turn counter-clockwise, which sends the page's height
            // towards negative x. The extra scale * ph in the x offset shifts it back into the
            // cell; the remaining terms centre it.
            const cos::Matrix matrix = turned ? cos::Matrix{0,
                                                            scale,
                                                            -scale,
                                                            0,
                                                            x + (cw - scale * ph) / 2 + scale * ph,
                                                            bottom + (ch - scale * pw) / 2}
                                              : cos::Matrix{scale,
                                                            0,
                                                            0,
                                                            scale,
                                                            x + (cw - scale * pw) / 2,
                                                            bottom + (ch - scale * ph) / 2};
            sheet.placements.push_back({whole_page(size), matrix, page});
            // The border follows the outline of the scaled page, not the cell, so it can be
            // smaller than the cell.
            if (grid.border)
                sheet.borders.push_back(content::transform_rect(matrix, whole_page(size)));
        }
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

// Each folded piece of paper carries four pages, two per side, and each side becomes one Sheet in
// the result. The paper is landscape whatever orientation the settings hold.
LayoutResult layout_booklet(const std::vector<std::uint64_t>& pages, std::span<const Size> sizes,
                            const Paper& paper, const Booklet& booklet) {
    const std::uint64_t n = pages.size();
    // Rounds up to a multiple of four: 10 pages become 12 positions on 3 pieces of paper, and
    // positions 10 and 11 stay blank.
    const std::uint64_t padded = (n + 3) / 4 * 4;
    const std::uint64_t physical = padded / 4;
    const bool both = booklet.subset == BookletSubset::BothSides;
    // The limit counts printed sides, so printing both sides reaches it with half as many pieces
    // of paper.
    if ((both ? physical * 2 : physical) > kMaxPrintSheets) return too_many_sheets();
    const auto [w, h] = paper.landscape();
    // The two halves meet at the fold without a gap; only the outer edges have a margin.
    const double half = (w - 2 * kSheetMargin) / 2;
    const double inner_height = h - 2 * kSheetMargin;

    // Places the page at `position` into the half starting at `left`.
    auto place = [&](Sheet& sheet, std::uint64_t position,
                     double left) -> std::expected<void, PrintError> {
        // A padding position is not an error. Its half simply gets no placement.
        if (position >= n) return {};
        const std::uint64_t page = pages[position];
        const Size& size = sizes[page];
        if (!layout_size_finite(size)) return layout_error("invalid page size");
        const auto [pw, ph] = size;
        const double s = (pw <= 0 || ph <= 0) ? 1.0 : std::min(half / pw, inner_height / ph);
        sheet.placements.push_back(
            {whole_page(size),
             {s, 0, 0, s, left + (half - s * pw) / 2, kSheetMargin + (inner_height - s * ph) / 2},
             page});
        return {};
    };
    auto side = [&](std::uint64_t left_position,
                    std::uint64_t right_position) -> std::expected<Sheet, PrintError> {
        // Binding on the right mirrors each side, so the first front holds position 0 on the left
        // and the last position on the right.
        if (booklet.binding == Binding::Right) std::swap(left_position, right_position);
        Sheet sheet = empty_sheet({w, h});
        if (auto placed = place(sheet, left_position, kSheetMargin); !placed) {
            return std::unexpected(placed.error());
        }
        if (auto placed = place(sheet, right_position, kSheetMargin + half); !placed) {
            return std::unexpected(placed.error());
        }
        return sheet;
    };

    Sheets sheets;
    sheets.reserve(both ? physical * 2 : physical);
    for (std::uint64_t i = 0; i < physical; ++i) {
        // Pairs run from the outermost piece inwards. With 12 positions, the first piece has 11
        // and 0 on the front, 1 and 10 on the back; the last has 7 and 4, then 5 and 6. The
        // subtractions cannot go below zero, since i stays under a quarter of the padded count.
        if (booklet.subset != BookletSubset::BackOnly) {
            auto front = side(padded - 1 - 2 * i, 2 * i);
            if (!front) return std::unexpected(front.error());
            sheets.push_back(std::move(*front));
        }
        if (booklet.subset != BookletSubset::FrontOnly) {
            auto back = side(2 * i + 1, padded - 2 - 2 * i);
            if (!back) return std::unexpected(back.error());
            sheets.push_back(std::move(*back));
        }
    }
    return sheets;
}

// Negative gives 0, too large saturates; then at least 1.
std::uint64_t tile_count(double value) {
    const double rounded = std::ceil(value);
    std::uint64_t count = 0;
    // Converting a double beyond the integer's range is undefined, so large values and infinity
    // are caught first. The literal rounds to 2^64 as a double. NaN fails both comparisons and
    // ends up as 1.
    if (rounded >= 18446744073709551615.0) {
        count = std::numeric_limits<std::uint64_t>::max();
    } else if (rounded > 0) {
        count = static_cast<std::uint64_t>(rounded);
    }
    return std::max<std::uint64_t>(count, 1);
}

std::vector<Segment> poster_marks(double w, double h) {
    std::vector<Segment> marks;
    const double corners[4][2] = {{18, 18}, {w - 18, 18}, {18, h - 18}, {w - 18, h - 18}};
    for (const auto& corner : corners) {
        const double x = corner[0], y = corner[1];
        // Marks point away from the tile into the margin, starting 2 points off the corner: at x =
        // 18 the line runs from 16 to 2. Comparing with exactly 18 tells the sides apart because
        // paper is at least 72 wide, which puts the far corner at 54 or more.
        const double dx = x == 18 ? -1 : 1;
        const double dy = y == 18 ? -1 : 1;
        marks.push_back({x + 2 * dx, y, x + 16 * dx, y});
        marks.push_back({x, y + 2 * dy, x, y + 16 * dy});
    }
    return marks;
}

LayoutResult layout_poster(const std::vector<std::uint64_t>& pages, std::span<const Size> sizes,
                           const Paper& paper, const PrintJobSettings& settings,
                           const Poster& poster) {
    if (!(std::isfinite(poster.tile_scale_percent) && poster.tile_scale_percent > 0) ||
        !(std::isfinite(poster.overlap) && poster.overlap >= 0)) {
        return layout_error("invalid tile scale or overlap");
    }
    const double s = poster.tile_scale_percent / 100;
    const double ov = poster.overlap;
    Sheets sheets;
    std::uint64_t total = 0;
    for (const std::uint64_t page : pages) {
        const Size& size = sizes[page];
        const auto [w, h] = paper.sheet(landscape_for_page(settings.orientation, size));
        const double tw = w - 2 * kSheetMargin, th = h - 2 * kSheetMargin;
        // Keeps the step between tiles above half a tile, so the divisors below are positive and
        // each tile advances.
        if (2 * ov >= std::min(tw, th)) return layout_error("the overlap is larger than the tile");
        if (!layout_size_finite(size)) return layout_error("invalid page size");
        const auto [pw, ph] = size;
        // n tiles cover n * (tw - ov) + ov, which solved for n gives this quotient. With tiles 559
        // wide, an overlap of 20 and a scaled page of 1200, 1180 / 539 is about 2.19, so 3 columns
        // are needed; two would reach only 1098.
        const std::uint64_t cols = tile_count((pw * s - ov) / (tw - ov));
        const std::uint64_t rows = tile_count((ph * s - ov) / (th - ov));
        // tile_count can return the largest integer, so both counts are tested before they are
        // multiplied.
        if (cols > kMaxPosterTiles || rows > kMaxPosterTiles || cols * rows > kMaxPosterTiles) {
            return layout_error("the poster would need more than 1024 sheets");
        }
        // Checked before this page's sheets are built, so an oversized job stops early.
        total += cols * rows;
        if (total > kMaxPrintSheets) return too_many_sheets();
        const double sx = tw - ov, sy = th - ov;
        const std::vector<Segment> marks =
            poster.cut_marks ? poster_marks(w, h) : std::vector<Segment>{};
        for (std::uint64_t r = 0; r < rows; ++r) {
            // The height of this row's top edge in the scaled page, measured from the page's
            // bottom. Rows therefore run from the top of the poster downwards.
            const double rest = ph * s - static_cast<double>(r) * sy;
            for (std::uint64_t c = 0; c < cols; ++c) {
                const double shift = static_cast<double>(c) * sx;
                Sheet sheet = empty_sheet({w, h});
                // The source rectangle is divided by s to get back to page units, and the matrix
                // puts its corners exactly on the sheet margins. With the numbers above, column 0
                // ends at 559 and column 1 starts at 539, so both print the 20 point overlap.
                // Tiles in the last row or column may reach beyond the page.
                sheet.placements.push_back(
                    {{shift / s, (rest - th) / s, (tw + shift) / s, rest / s},
                     {s, 0, 0, s, kSheetMargin - shift, (h - kSheetMargin) - rest},
                     page});
                sheet.marks = marks;
                sheets.push_back(std::move(sheet));
            }
        }
    }
    return sheets;
}

// Quarter turns counter-clockwise.
cos::Matrix label_matrix(int quarter_turns, double s, double ox, double oy, double bw, double bh,
                         double x0, double y0) {
    // bw and bh are the box's size after turning, so the caller has already swapped them for odd
    // turns. x0 and y0 are the box's corner in the page; each case cancels it and shifts the
    // turned box so that its lower left corner lands on ox, oy.
    switch (quarter_turns) {
        case 1:
            return {0, s, -s, 0, ox + s * bw + s * y0, oy - s * x0};
        case 2:
            return {-s, 0, 0, -s, ox + s * bw + s * x0, oy + s * bh + s * y0};
        case 3:
            return {0, -s, s, 0, ox - s * y0, oy + s * bh + s * x0};
        default:
            return {s, 0, 0, s, ox - s * x0, oy - s * y0};
    }
}

LayoutResult layout_labels(const std::vector<std::uint64_t>& pages, std::span<const Size> sizes,
                           const Paper& paper, const PrintJobSettings& settings,
                           const Labels& labels) {
    if (pages.size() > kMaxPrintSheets) return too_many_sheets();
    // Auto counts as portrait here, since the content is turned to suit the label rather than the
    // sheet.
    const auto [w, h] = paper.sheet(settings.orientation == Orientation::Landscape);
    const double aw = w - 2 * kLabelMargin, ah = h - 2 * kLabelMargin;
    Sheets sheets;
    sheets.reserve(pages.size());
    for (const std::uint64_t page : pages) {
        const Size& size = sizes[page];
        if (!layout_size_finite(size)) return layout_error("invalid page size");
        const auto [pw, ph] = size;
        cos::Rect box = whole_page(size);
        std::uint8_t turn = 0;
        // Areas are looked up by page number, not by place in the print order, and the list may be
        // shorter than the document. An entry with turn 2 is passed over, leaving the whole page
        // with turn 0.
        if (page < settings.label_areas.size() && settings.label_areas[page].turn != 2) {
            const LabelArea& area = settings.label_areas[page];
            turn = area.turn;
            // fmax and fmin pass over NaN, so a NaN side takes the page's.
            const cos::Rect clamped{std::fmax(area.x0, 0.0), std::fmax(area.y0, 0.0),
                                    std::fmin(area.x1, pw), std::fmin(area.y1, ph)};
            // An area that lies outside the page, is inverted or measures a point or less either
            // way falls back to the whole page.
            if (clamped.x1 - clamped.x0 > 1 && clamped.y1 - clamped.y0 > 1) box = clamped;
        }
        const double bw = box.x1 - box.x0, bh = box.y1 - box.y0;
        int quarter_turns = 0;
        // Turns only when one of box and label is wider than high and the other is not. A 300 by
        // 200 box on a tall label is turned; the area's turn merely chooses the direction, with 1
        // giving three quarter turns.
        if ((bh < bw) != (ah < aw)) quarter_turns = turn == 1 ? 3 : 1;
        // Adds a half turn on top, so 0 becomes 2 and 1 becomes 3. An odd count stays odd, and the
        // fit is unaffected.
        if (labels.upside_down) quarter_turns = (quarter_turns + 2) % 4;
        const bool sideways = quarter_turns % 2 == 1;
        const double placed_w = sideways ? bh : bw, placed_h = sideways ? bw : bh;
        const double s =
            (placed_w <= 0 || placed_h <= 0) ? 1.0 : std::min(aw / placed_w, ah / placed_h);
        const double ox = kLabelMargin + (aw - s * placed_w) / 2;
        const double oy = kLabelMargin + (ah - s * placed_h) / 2;
        Sheet sheet = empty_sheet({w, h});
        sheet.placements.push_back(
            {box, label_matrix(quarter_turns, s, ox, oy, placed_w, placed_h, box.x0, box.y0),
             page});
        sheets.push_back(std::move(sheet));
    }
    return sheets;
}

}  // namespace

std::expected<std::vector<Sheet>, PrintError> layout_sheets(std::span<const Size> page_sizes,
                                                            const PrintJobSettings& settings) {
    std::vector<std::uint64_t> pages;
    for (const std::uint64_t page : settings.pages) {
        // Pages without a size are dropped silently, while order and repeats are kept, so a page
        // listed twice prints twice.
        if (page < page_sizes.size()) pages.push_back(page);
    }
    if (pages.empty()) return std::unexpected(PrintError{NoPages{}});
    const double a = settings.paper_width, b = settings.paper_height;
    // The minimum of 72 leaves at least 36 points between the sheet margins, so the layouts start
    // from a positive area.
    if (!(std::isfinite(a) && std::isfinite(b) && a >= 72 && b >= 72)) {
        return layout_error("invalid paper size");
    }
    // The way round the paper was given does not matter: 842 by 595 and 595 by 842 produce the
    // same sheets.
    const Paper paper{std::min(a, b), std::max(a, b)};
    return std::visit(
        [&](const auto& layout) -> LayoutResult {
            using Layout = std::decay_t<decltype(layout)>;
            if constexpr (std::is_same_v<Layout, Single>) {
                return layout_single(pages, page_sizes, paper, settings, layout);
            } else if constexpr (std::is_same_v<Layout, Multiple>) {
                return layout_multiple(pages, page_sizes, paper, settings, layout);
            } else if constexpr (std::is_same_v<Layout, Booklet>) {
                return layout_booklet(pages, page_sizes, paper, layout);
            } else if constexpr (std::is_same_v<Layout, Poster>) {
                return layout_poster(pages, page_sizes, paper, settings, layout);
            } else {
                return layout_labels(pages, page_sizes, paper, settings, layout);
            }
        },
        settings.layout);
}

}  // namespace ts::print
