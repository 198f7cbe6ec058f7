/*
 * Checks layout_sheets from the outside, by comparing its returned sheets, matrices and messages
 * with numbers worked out by hand. The tests build a PrintJobSettings through settings_with, which
 * leaves the paper at its default of 612 x 792 points, and lay out pages that are mostly Letter
 * size. The expected values therefore rest on an 18-point margin (8 for labels), a 6-point gap
 * between grid cells and a printable area of 576 x 756. Changing one of those distances in the
 * layout shifts the expected numbers in several tests at once.
 */
#include "print/sheet_layout.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace ts::print {
namespace {

using Sizes = std::vector<std::pair<double, double>>;

// The same size as the default paper, so at actual size it overruns the 576 x 756 printable area
// by 36 points each way. That is why Fit and Shrink reduce it and a 100 % poster needs more than
// one tile.
constexpr std::pair<double, double> kLetter{612, 792};
constexpr std::pair<double, double> kLandscapeLetter{792, 612};

// Fields not passed in keep their defaults: Letter paper, Auto orientation and no label areas.
// Tests that need another paper or a fixed orientation set it on the returned object.
PrintJobSettings settings_with(SheetLayout layout, std::vector<std::uint64_t> pages) {
    PrintJobSettings settings;
    settings.layout = layout;
    settings.pages = std::move(pages);
    return settings;
}

// Success and failure both become a string, so one table can hold either expectation. A case that
// is laid out by mistake shows up as "laid out" in the failure text, and the error is read only
// when there is no value.
std::string layout_message(const Sizes& sizes, const PrintJobSettings& settings) {
    const auto sheets = layout_sheets(sizes, settings);
    return sheets ? std::string("laid out") : print_error_text(sheets.error());
}

// Compares with a tolerance because the scales come from divisions such as 576 / 612, which have
// no exact binary form. Tests that expect an exact zero or whole number use EXPECT_EQ instead.
void expect_matrix(const cos::Matrix& m, const cos::Matrix& want) {
    EXPECT_NEAR(m.a, want.a, 1e-9);
    EXPECT_NEAR(m.b, want.b, 1e-9);
    EXPECT_NEAR(m.c, want.c, 1e-9);
    EXPECT_NEAR(m.d, want.d, 1e-9);
    EXPECT_NEAR(m.e, want.e, 1e-9);
    EXPECT_NEAR(m.f, want.f, 1e-9);
}

// Where the page's display-space point lands on the sheet.
std::pair<double, double> on_sheet(const cos::Matrix& m, double x, double y) {
    // Points are row vectors, so e and f are the shift and b and c carry the quarter turns. With
    // {0, 1, -1, 0, 10, 0} the point (2, 3) lands on (7, 2).
    return {m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f};
}

// Each row is meant to fail for one reason, so its other settings stay valid. For a new row, keep
// to that, or the message may come from a different check.
TEST(SheetLayout, RefusalsCarryTheirMessages) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Sizes letter{kLetter};
    const Sizes a0{{2383.94, 3370.39}};
    const Sizes huge{{inf, 1e308}};
    struct Case {
        const char* name;
        Sizes sizes;
        PrintJobSettings settings;
        std::string message;
    };
    // Only the short side is too small, by a tenth of a point under the 72 points of an inch. The
    // long side of 800 shows that one good side is not enough.
    PrintJobSettings narrow_paper = settings_with(Single{}, {0});
    narrow_paper.paper_width = 71.9;
    narrow_paper.paper_height = 800;
    PrintJobSettings nan_paper = settings_with(Single{}, {0});
    nan_paper.paper_width = nan;
    // Some rows sit close to a rule's edge. A 16 x 16 grid has 256 cells and fails on the count,
    // while 255 x 1 passes the count and fails on space, since 254 gaps of 6 points already take
    // 1524. In the overflow row 2^33 times 2^32 is 2^65, which wraps to 0 in 64 bits, so a plain
    // product could not be relied on to reject it. A zero-size page is refused in a grid, although
    // SinglePageScalings accepts one on its own.
    const std::vector<Case> cases{
        {"only pages past the end", letter, settings_with(Single{}, {5}),
         "there are no pages to print"},
        {"no pages", letter, settings_with(Single{}, {}), "there are no pages to print"},
        {"paper below an inch", letter, narrow_paper, "invalid paper size"},
        {"paper not a number", letter, nan_paper, "invalid paper size"},
        {"custom scale 0", letter, settings_with(Single{Scaling::Custom, 0}, {0}),
         "the scale must be more than 0%"},
        {"custom scale NaN", letter, settings_with(Single{Scaling::Custom, nan}, {0}),
         "the scale must be more than 0%"},
        {"grid of 16 x 16", letter, settings_with(Multiple{16, 16, 256}, {0}),
         "invalid number of pages per sheet"},
        {"grid of 255 cells", letter, settings_with(Multiple{255, 1, 1}, {0}),
         "the page grid does not fit on the paper"},
        {"grid of 0 columns", letter, settings_with(Multiple{0, 2, 2}, {0}),
         "invalid number of pages per sheet"},
        {"grid overflowing", letter,
         settings_with(Multiple{std::uint64_t{1} << 33, std::uint64_t{1} << 32, 4}, {0}),
         "invalid number of pages per sheet"},
        {"0 pages per sheet", letter, settings_with(Multiple{2, 2, 0}, {0}),
         "invalid number of pages per sheet"},
        {"zero-size page in a grid",
         {{0, 0}},
         settings_with(Multiple{2, 1, 2}, {0}),
         "invalid page size"},
        {"poster scale 0", letter, settings_with(Poster{0, 0, false}, {0}),
         "invalid tile scale or overlap"},
        {"poster negative overlap", letter, settings_with(Poster{100, -1, false}, {0}),
         "invalid tile scale or overlap"},
        {"poster infinite overlap", letter, settings_with(Poster{100, inf, false}, {0}),
         "invalid tile scale or overlap"},
        {"poster overlap past the tile", letter, settings_with(Poster{100, 300, false}, {0}),
         "the overlap is larger than the tile"},
        {"poster of 10000 % of A0", a0, settings_with(Poster{10000, 0, false}, {0}),
         "the poster would need more than 1024 sheets"},
        {"infinite page, single", huge, settings_with(Single{}, {0}), "invalid page size"},
        {"infinite page, grid", huge, settings_with(Multiple{}, {0}), "invalid page size"},
        {"infinite page, booklet", huge, settings_with(Booklet{}, {0}), "invalid page size"},
        {"infinite page, poster", huge, settings_with(Poster{}, {0}), "invalid page size"},
        {"infinite page, labels", huge, settings_with(Labels{}, {0}), "invalid page size"},
        {"NaN page, single", {{nan, 100}}, settings_with(Single{}, {0}), "invalid page size"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(layout_message(c.sizes, c.settings), c.message) << c.name;
    }
}

// The limit applies to sheets, not pages, so each layout is tried with the page count at which its
// own number of sheets crosses 100,000.
TEST(SheetLayout, JobsNeedingTooManySheetsAreRefused) {
    const std::string message = "the print job would need more than 100000 sheets";
    const Sizes letters(1000, kLetter);
    std::vector<std::uint64_t> all(1000);
    for (std::uint64_t i = 0; i < all.size(); ++i) all[i] = i;
    // 121 tiles per page: allowed for one page, not for a thousand.
    EXPECT_EQ(layout_message(letters, settings_with(Poster{1000, 0, false}, {0})), "laid out");
    // At 1000 % the page is 6120 x 7920 points. Over tiles of 576 x 756 that rounds up to 11
    // columns and 11 rows, so a thousand pages would take 121,000 sheets.
    EXPECT_EQ(layout_message(letters, settings_with(Poster{1000, 0, false}, all)), message);

    // The list repeats page 0, which shows that repeats count towards the limit just as different
    // pages do.
    const std::vector<std::uint64_t> many(kMaxPrintSheets + 1, 0);
    EXPECT_EQ(layout_message(letters, settings_with(Single{}, many)), message);
    EXPECT_EQ(layout_message(letters, settings_with(Labels{}, many)), message);
    // Two sides to a sheet of four pages.
    const std::vector<std::uint64_t> booklet(2 * kMaxPrintSheets + 1, 0);
    // 100,001 pages round up to 100,004, a multiple of four, and give 50,002 sides. The longer
    // list of 200,001 rounds up to 200,004 and gives 100,002 sides, just over the limit.
    EXPECT_EQ(layout_message(letters, settings_with(Booklet{}, many)), "laid out");
    EXPECT_EQ(layout_message(letters, settings_with(Booklet{}, booklet)), message);
    // The limit is inclusive: exactly 100,000 sheets are laid out and one page more is refused.
    const std::vector<std::uint64_t> exactly(kMaxPrintSheets, 0);
    EXPECT_EQ(layout_message(letters, settings_with(Multiple{1, 1, 1}, exactly)), "laid out");
    std::vector<std::uint64_t> over = exactly;
    over.push_back(0);
    EXPECT_EQ(layout_message(letters, settings_with(Multiple{1, 1, 1}, over)), message);
}

// Index 5 is past the end of a three-page document and disappears without failing the job, because
// page 0 is still there to print. A list with nothing left after the dropping is refused, as
// RefusalsCarryTheirMessages checks.
TEST(SheetLayout, PagesPastTheEndAreDroppedAndSmallPaperAccepted) {
    PrintJobSettings settings = settings_with(Single{}, {0, 5});
    const auto sheets = layout_sheets(Sizes{kLetter, kLetter, kLetter}, settings);
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 1u);
    EXPECT_EQ(sheets->front().placements.front().page, 0u);
    // 72 points on both sides is the smallest paper accepted, the counterpart of the 71.9 refused
    // above.
    settings.paper_width = settings.paper_height = 72;
    EXPECT_TRUE(layout_sheets(Sizes{kLetter}, settings));
}

TEST(SheetLayout, SinglePageScalings) {
    struct Case {
        Scaling scaling;
        double percent;
        std::pair<double, double> page;
        double scale;
    };
    // The width decides here: 576 / 612 is about 0.941 and 756 / 792 about 0.955. The smaller
    // ratio must win, or the page would overrun the printable width.
    const double fit = std::min(576.0 / 612, 756.0 / 792);
    // The percent is 0 in the rows that are not Custom, which shows that it is read for Custom
    // alone. Shrink leaves a 300 x 400 page at scale 1 but reduces Letter, and a page without size
    // gets scale 1 instead of a division by zero.
    const std::vector<Case> cases{
        {Scaling::Fit, 0, kLetter, fit},      {Scaling::ActualSize, 0, kLetter, 1},
        {Scaling::Shrink, 0, {300, 400}, 1},  {Scaling::Shrink, 0, kLetter, fit},
        {Scaling::Custom, 250, kLetter, 2.5}, {Scaling::Fit, 0, {0, 0}, 1},
    };
    for (const Case& c : cases) {
        const auto sheets =
            layout_sheets(Sizes{c.page}, settings_with(Single{c.scaling, c.percent}, {0}));
        ASSERT_TRUE(sheets);
        const Sheet& sheet = sheets->front();
        EXPECT_EQ(sheet.width, 612);
        EXPECT_EQ(sheet.height, 792);
        EXPECT_TRUE(sheet.borders.empty() && sheet.marks.empty());
        const PlacedPage& placed = sheet.placements.front();
        // The clip is the whole page even at 250 %, where the page is larger than the sheet.
        EXPECT_EQ(placed.clip, (cos::Rect{0, 0, c.page.first, c.page.second}));
        const double s = c.scale;
        // The page is centred on the sheet, so the shift is half of what is left over. For Fit
        // that is 18 across and about 23.3 up; at 250 % it is negative, (612 - 1530) / 2 = -459
        // across.
        expect_matrix(placed.matrix,
                      {s, 0, 0, s, (612 - s * c.page.first) / 2, (792 - s * c.page.second) / 2});
    }
    // Auto orientation follows the page.
    const auto wide = layout_sheets(Sizes{kLandscapeLetter}, settings_with(Single{}, {0}));
    ASSERT_TRUE(wide);
    EXPECT_EQ(wide->front().width, 792);
}

TEST(SheetLayout, GridsPlacePagesInTheirCells) {
    // 1 x 2 on Auto becomes a landscape sheet with two cells side by side.
    Multiple two_up{1, 2, 2, PageOrder::Horizontal, true, true};
    auto sheets = layout_sheets(Sizes{kLetter, kLetter}, settings_with(two_up, {0, 1}));
    ASSERT_TRUE(sheets);
    ASSERT_EQ(sheets->size(), 1u);
    const Sheet& sheet = sheets->front();
    EXPECT_EQ(sheet.width, 792);
    EXPECT_EQ(sheet.height, 612);
    ASSERT_EQ(sheet.placements.size(), 2u);
    // The landscape sheet has 756 x 576 points to print on. Less one gap of 6 that makes two cells
    // of 375 x 576, the second starting 381 points after the first. The scale is 375 / 612, about
    // 0.613.
    const double s = std::min(375.0 / 612, 576.0 / 792);
    expect_matrix(sheet.placements[0].matrix,
                  {s, 0, 0, s, 18 + (375 - s * 612) / 2, 18 + (576 - s * 792) / 2});
    expect_matrix(sheet.placements[1].matrix,
                  {s, 0, 0, s, 18 + 381 + (375 - s * 612) / 2, 18 + (576 - s * 792) / 2});
    ASSERT_EQ(sheet.borders.size(), 2u);
    // The border follows the page as placed. At this scale the page fills the cell's width of 375,
    // so the second border starts at x = 399.
    EXPECT_NEAR(sheet.borders[1].x0, 18 + 381 + (375 - s * 612) / 2, 1e-9);
    EXPECT_NEAR(sheet.borders[1].x1 - sheet.borders[1].x0, s * 612, 1e-9);

    // A landscape page in a portrait cell is turned counter-clockwise: its
    // lower-left corner goes to the cell's lower-right.
    sheets = layout_sheets(Sizes{kLandscapeLetter}, settings_with(two_up, {0}));
    ASSERT_TRUE(sheets);
    const cos::Matrix turned = sheets->front().placements.front().matrix;
    // A quarter turn must give an exact 0 here, not a tiny remainder. A positive b with a negative
    // c is the counter-clockwise turn.
    EXPECT_EQ(turned.a, 0);
    EXPECT_GT(turned.b, 0);
    EXPECT_LT(turned.c, 0);
    const auto [x, y] = on_sheet(turned, 0, 0);
    // Turned, the 792 x 612 page is 612 * b wide and 792 * b high, with b holding the scale of
    // about 0.613. Its origin goes to x = 18 + 375 = 393 and y of about 63.4.
    EXPECT_NEAR(x, 18 + (375 - turned.b * 612) / 2 + turned.b * 612, 1e-9);
    EXPECT_NEAR(y, 18 + (576 - turned.b * 792) / 2, 1e-9);

    // Nearly square pages are never turned.
    sheets = layout_sheets(Sizes{{600.5, 600}}, settings_with(two_up, {0}));
    ASSERT_TRUE(sheets);
    // The page is half a point wider than high, which would call for a turn if the sides were
    // compared strictly.
    EXPECT_EQ(sheets->front().placements.front().matrix.b, 0);
}

TEST(SheetLayout, GridOrders) {
    const Sizes pages(5, kLetter);
    // Gives the page indices on each sheet in drawing order, so the expectations read as lists of
    // sheets.
    auto slots = [&](PageOrder order, std::uint64_t columns, std::uint64_t rows) {
        Multiple grid{columns, rows, columns * rows, order, false, false};
        PrintJobSettings settings = settings_with(grid, {0, 1, 2, 3, 4});
        // The orientation is fixed because Auto may turn the sheet and swap the grid, as it does
        // with 1 x 2 in the test above.
        settings.orientation = Orientation::Portrait;
        const auto sheets = layout_sheets(pages, settings);
        std::vector<std::vector<std::uint64_t>> out;
        for (const Sheet& sheet : *sheets) {
            std::vector<std::uint64_t> on;
            for (const PlacedPage& placed : sheet.placements) on.push_back(placed.page);
            out.push_back(on);
        }
        return out;
    };
    using Pages = std::vector<std::vector<std::uint64_t>>;
    // Five pages in two cells need three sheets, so each cell's stack runs through three
    // consecutive pages: 0, 1, 2 on the left and 3, 4 on the right. Once cut, the right stack goes
    // under the left one and the pages are in order.
    EXPECT_EQ(slots(PageOrder::CutAndStack, 2, 1), (Pages{{0, 3}, {1, 4}, {2}}));
    EXPECT_EQ(slots(PageOrder::Horizontal, 2, 1), (Pages{{0, 1}, {2, 3}, {4}}));

    // Where slot 1 lands in a 2 x 2 grid, for each order.
    auto second_slot = [&](PageOrder order) {
        Multiple grid{2, 2, 4, order, false, false};
        PrintJobSettings settings = settings_with(grid, {0, 1});
        settings.orientation = Orientation::Portrait;
        const auto sheets = layout_sheets(pages, settings);
        const cos::Matrix m = sheets->front().placements[1].matrix;
        // Without turning, e and f are the page's lower-left corner. The right cells start at 309
        // and the top cells at 399, just past the sheet's middle of 306 and 396, so the corner
        // alone tells the cell.
        return std::pair<bool, bool>{m.e > 306, m.f > 396};  // right half, top half
    };
    // Slot 1 stays in the top row for the horizontal orders and drops to the bottom row for the
    // vertical ones. Reversing mirrors left and right and leaves the row alone.
    EXPECT_EQ(second_slot(PageOrder::Horizontal), (std::pair<bool, bool>{true, true}));
    EXPECT_EQ(second_slot(PageOrder::HorizontalReversed), (std::pair<bool, bool>{false, true}));
    EXPECT_EQ(second_slot(PageOrder::Vertical), (std::pair<bool, bool>{false, false}));
    EXPECT_EQ(second_slot(PageOrder::VerticalReversed), (std::pair<bool, bool>{true, false}));
}

TEST(SheetLayout, CutAndStackMarksTheGaps) {
    Multiple grid{2, 2, 4, PageOrder::CutAndStack, false, false};
    PrintJobSettings settings = settings_with(grid, {0});
    settings.orientation = Orientation::Portrait;
    const auto sheets = layout_sheets(Sizes{kLetter}, settings);
    ASSERT_TRUE(sheets);
    // The cells are 285 x 375, so the middles of the gaps lie at x = 306 and y = 396. One page
    // fills one of the four cells, yet the marks for the whole grid are expected.
    const double cw = (576 - 6) / 2.0, ch = (756 - 6) / 2.0;
    const double x = 18 + cw + 3, y = 774 - ch - 3;
    // The comparison is exact and includes the order: the vertical cut's bottom and top ends, then
    // the horizontal cut's left and right ends. Each mark runs 8 points inwards from the edge of
    // the printable area.
    EXPECT_EQ(
        sheets->front().marks,
        (std::vector<Segment>{{x, 18, x, 26}, {x, 766, x, 774}, {18, y, 26, y}, {586, y, 594, y}}));
}

TEST(SheetLayout, BookletSides) {
    auto sides = [](std::uint64_t n, Booklet booklet) {
        std::vector<std::uint64_t> pages(n);
        for (std::uint64_t i = 0; i < n; ++i) pages[i] = i;
        const auto sheets = layout_sheets(Sizes(n, kLetter), settings_with(booklet, pages));
        std::vector<std::pair<int, int>> out;  // 1-based page on the left and right, 0 blank
        for (const Sheet& sheet : *sheets) {
            EXPECT_EQ(sheet.width, 792);
            std::pair<int, int> side{0, 0};
            // The sheet is 792 wide, so a page whose shift is below 396 sits on the left half.
            // Adding 1 to the index keeps 0 free to mean a blank half.
            for (const PlacedPage& placed : sheet.placements) {
                (placed.matrix.e < 396 ? side.first : side.second) =
                    static_cast<int>(placed.page) + 1;
            }
            out.push_back(side);
        }
        return out;
    };
    using Sides = std::vector<std::pair<int, int>>;
    // Eight pages make two folded sheets with four sides, listed front then back from the
    // outermost sheet inwards. The two numbers on a side add up to 9, with the lower one on the
    // right on fronts and on the left on backs.
    EXPECT_EQ(sides(8, {}), (Sides{{8, 1}, {2, 7}, {6, 3}, {4, 5}}));
    EXPECT_EQ(sides(8, {BookletSubset::FrontOnly}), (Sides{{8, 1}, {6, 3}}));
    EXPECT_EQ(sides(8, {BookletSubset::BackOnly}), (Sides{{2, 7}, {4, 5}}));
    // One page is padded to four with blanks. Page 1 is on the right of the front, and the empty
    // back is still returned as a sheet of its own. Binding on the right swaps the halves.
    EXPECT_EQ(sides(1, {}), (Sides{{0, 1}, {0, 0}}));
    EXPECT_EQ(sides(1, {BookletSubset::BothSides, Binding::Right}), (Sides{{1, 0}, {0, 0}}));
}

TEST(SheetLayout, PosterTiles) {
    const auto sheets = layout_sheets(Sizes{kLetter}, settings_with(Poster{100, 0, true}, {0}));
    ASSERT_TRUE(sheets);
    // A Letter page is 36 points larger than the 576 x 756 tile in both directions, so it needs
    // two columns and two rows.
    ASSERT_EQ(sheets->size(), 4u);
    // Row by row from the top of the page; each tile maps its part of the
    // page onto the tile area.
    const PlacedPage& top_right = (*sheets)[1].placements.front();
    // The clip is a full tile and is not trimmed to the page: it runs to x = 1152 although the
    // page ends at 612. The matrix shifts by -558 and -18, which takes the tile's top-left corner
    // (576, 792) to (18, 774).
    EXPECT_EQ(top_right.clip, (cos::Rect{576, 792 - 756, 1152, 792}));
    expect_matrix(top_right.matrix, {1, 0, 0, 1, 18 - 576, 774 - 792});
    const PlacedPage& bottom_left = (*sheets)[2].placements.front();
    EXPECT_EQ(bottom_left.clip, (cos::Rect{0, 36 - 756, 576, 36}));
    // Whichever part of the page a tile shows, its top-left corner must land on the same sheet
    // point, or the tiles would not join up.
    const auto [x, y] = on_sheet(bottom_left.matrix, 0, 36);
    EXPECT_EQ(x, 18);
    EXPECT_EQ(y, 774);
    const std::vector<Segment>& marks = (*sheets)[0].marks;
    ASSERT_EQ(marks.size(), 8u);
    // Marks start 2 points outside the tile area and run 14 points outwards, as from x = 16 to x =
    // 2. The first two belong to the lower-left corner and the last to the upper-right one.
    EXPECT_EQ(marks[0], (Segment{16, 18, 2, 18}));
    EXPECT_EQ(marks[1], (Segment{18, 16, 18, 2}));
    EXPECT_EQ(marks[7], (Segment{594, 776, 594, 790}));
}

TEST(SheetLayout, LabelsAreCutTurnedAndFitted) {
    struct Case {
        const char* name;
        std::pair<double, double> page;
        std::vector<LabelArea> areas;
        bool upside_down;
        cos::Rect clip;
        int turn;  // quarter turns counter-clockwise
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The clamped area becomes 612 x 200, wider than high, so it is turned like a landscape page.
    // Upside down adds two quarter turns to the normal result: 0 becomes 2, and 1 becomes 3.
    const std::vector<Case> cases{
        {"no area, upright", kLetter, {}, false, {0, 0, 612, 792}, 0},
        {"thin area prints the whole page",
         kLetter,
         {{0, 0, 0.5, 100, 0}},
         false,
         {0, 0, 612, 792},
         0},
        {"landscape page turned counter-clockwise",
         kLandscapeLetter,
         {},
         false,
         {0, 0, 792, 612},
         1},
        {"upside down turns it clockwise", kLandscapeLetter, {}, true, {0, 0, 792, 612}, 3},
        {"upward text turns clockwise",
         kLandscapeLetter,
         {{0, 0, 792, 612, 1}},
         false,
         {0, 0, 792, 612},
         3},
        {"area clamped, NaN side takes the page's",
         kLetter,
         {{-5, 100, nan, 300, 0}},
         false,
         {0, 100, 612, 300},
         1},
        {"upright area upside down", kLetter, {{10, 20, 110, 220, 0}}, true, {10, 20, 110, 220}, 2},
    };
    for (const Case& c : cases) {
        PrintJobSettings settings = settings_with(Labels{c.upside_down}, {0});
        // Areas are looked up by page index, so an empty list leaves page 0 without one and the
        // whole page is printed.
        settings.label_areas = c.areas;
        const auto sheets = layout_sheets(Sizes{c.page}, settings);
        ASSERT_TRUE(sheets) << c.name;
        const Sheet& sheet = sheets->front();
        EXPECT_EQ(sheet.width, 612) << c.name;
        const PlacedPage& placed = sheet.placements.front();
        EXPECT_EQ(placed.clip, c.clip) << c.name;
        const cos::Matrix& m = placed.matrix;
        // The order of these tests depends on exact zeros in the matrix: a quarter turn whose a
        // came out slightly above 0 would be read as upright.
        const int turn = m.a > 0 ? 0 : m.b > 0 ? 1 : m.a < 0 ? 2 : 3;
        EXPECT_EQ(turn, c.turn) << c.name;
        // The box lands centred in the area, inside the 8-point margin,
        // without stretching.
        const cos::Rect box = c.clip;
        // A turn can swap which corner is lower or further left, so the edges are sorted before
        // they are measured.
        const auto p0 = on_sheet(m, box.x0, box.y0), p1 = on_sheet(m, box.x1, box.y1);
        const double x0 = std::min(p0.first, p1.first), x1 = std::max(p0.first, p1.first);
        const double y0 = std::min(p0.second, p1.second), y1 = std::max(p0.second, p1.second);
        // 604 and 784 are the paper sides less 8, so equal distances mean the box is centred. An
        // upright Letter page has x0 = 8 and y0 of about 10.4.
        EXPECT_NEAR(x0 - 8, 604 - x1, 1e-9) << c.name;
        EXPECT_NEAR(y0 - 8, 784 - y1, 1e-9) << c.name;
        // At least one direction must reach the margin; a box that is centred but smaller than it
        // could be fails here.
        EXPECT_TRUE(std::fabs(x0 - 8) < 1e-9 || std::fabs(y0 - 8) < 1e-9) << c.name;
        EXPECT_NEAR(std::hypot(m.a, m.b), std::hypot(m.c, m.d), 1e-12) << c.name;
    }
}

}  // namespace
}  // namespace ts::print
