// The Fill & Sign items as edits: the boxes of text items, the marks'
// squares, drawn and typed signatures placed at the click, in black.
#include "ui/editing/fill_sign_items.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "fonts/text_width.hpp"
#include "ui/canvas/tab_state.hpp"

namespace ts::ui {
namespace {

// EXPECT_TRUE does not end a test, so an edit of another type is reported here and the caller goes
// on with an empty comment instead of a null pointer.
const annot::NewComment& fill_added(const engine::DocumentEdit& edit) {
    const auto* add = edit.as<engine::edits::AddComment>();
    EXPECT_TRUE(add) << "an added annotation";
    static const annot::NewComment none;
    return add ? add->comment : none;
}

// The added comment's kind as the type the test expects. std::get_if gives null when the variant
// holds another alternative; that is reported and a default-made Kind is returned, as in
// fill_added.
template <class Kind>
const Kind& fill_kind_of(const engine::DocumentEdit& edit) {
    const auto* kind = std::get_if<Kind>(&fill_added(edit).kind);
    EXPECT_TRUE(kind);
    static const Kind none{};
    return kind ? *kind : none;
}

// Sorts two opposite corners into (x0, y0, x1, y1), the order fit_text_box_width uses, so the
// tests leave open which corner of the item is `a`.
std::array<double, 4> fill_box_of(const annot::Point& a, const annot::Point& b) {
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void expect_fill_box(const std::array<double, 4>& got, const std::array<double, 4>& want,
                     const std::string& what) {
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], want[i], 1e-6) << what << " side " << i;
}

TEST(FillTextBox, WidthFollowsTheWidestLineWithinItsLimits) {
    // "iiii" at 10 pt is about 8.9 pt wide: 8.9 + 8 is below the 40 pt floor.
    const double narrow = fonts::helvetica_text_width("iiii", 10);
    // The first case rests on this: with a wider text the 40 point floor would not be what sets
    // the box.
    ASSERT_LT(narrow + 8, 40);
    // Grown until it measures 310 points or more, so that with the 8 points added it passes the
    // 300 point ceiling and has to wrap onto a second line.
    std::string wide;
    while (fonts::helvetica_text_width(wide, 10) < 310) wide += "word ";
    const struct {
        std::string text;
        double width;
        int lines;
    } cases[] = {
        {"iiii", 40, 1},
        {"Ada Lovelace", fonts::helvetica_text_width("Ada Lovelace", 10) + 8, 1},
        {"short\nAda Lovelace", fonts::helvetica_text_width("Ada Lovelace", 10) + 8, 2},
        {wide, 300, 2},
    };
    for (const auto& c : cases) {
        const auto box = fit_text_box_width({100, 500}, c.text, 10, 0);
        // At 10 pt a line takes 12 points and the box adds 6: one line gives 18, so the box runs
        // from y 482 to 500, and two lines give 30, from 470. The top stays at the click.
        expect_fill_box(box, {100, 500 - (10 * c.lines * 1.2 + 6), 100 + c.width, 500}, c.text);
    }
}

TEST(FillTextBox, ThePositionIsTheTopLeftCornerAsThePageIsShown) {
    // "ii" is narrower than the floor, so w is 40, and one line makes h 18. At 90 the sides swap,
    // giving {100, 500, 118, 540}; at 180 the box reaches left and up, {60, 500, 100, 518}. 45 is
    // not a quarter turn and gives the box of an unturned page.
    const double w = 40, h = 10 * 1.2 + 6;
    const struct {
        std::uint16_t rotation;
        std::array<double, 4> box;
    } cases[] = {
        {0, {100, 500 - h, 100 + w, 500}},   {90, {100, 500, 100 + h, 500 + w}},
        {180, {100 - w, 500, 100, 500 + h}}, {270, {100 - h, 500 - w, 100, 500}},
        {45, {100, 500 - h, 100 + w, 500}},
    };
    for (const auto& c : cases)
        expect_fill_box(fit_text_box_width({100, 500}, "ii", 10, c.rotation), c.box,
                        "rotation " + std::to_string(c.rotation));
}

TEST(FillTextItem, AFinishedEntryBecomesABlackTextBoxOnItsPage) {
    std::vector<PageInfo> pages(2);
    pages[1].rotation = 90;
    // The entry names page 1, the turned one of the two, so a box made with rotation 0 would fail
    // the last check.
    const FillSignInput entry{"  Ada \n", 1, {100, 500}, 10, false};
    const engine::DocumentEdit edit = fill_item_for_page(pages, "Ann", entry);
    const annot::NewComment& c = fill_added(edit);
    EXPECT_EQ(c.contents, "Ada") << "trimmed";
    EXPECT_EQ(c.author, "Ann");
    EXPECT_EQ(c.page, 1u);
    EXPECT_EQ(c.colour, (annot::Rgb{0, 0, 0}));
    EXPECT_EQ(c.opacity, 1.0);
    EXPECT_EQ(c.width, 0.0);
    const auto& text = fill_kind_of<annot::kinds::Typewriter>(edit);
    EXPECT_EQ(text.font_size, 10);
    expect_fill_box(fill_box_of(text.a, text.b), fit_text_box_width({100, 500}, "Ada", 10, 90),
                    "turned");

    const FillSignInput past{"Ada", 7, {100, 500}, 10, false};
    const auto& unturned =
        fill_kind_of<annot::kinds::Typewriter>(fill_item_for_page(pages, "Ann", past));
    expect_fill_box(fill_box_of(unturned.a, unturned.b),
                    fit_text_box_width({100, 500}, "Ada", 10, 0),
                    "a page past the document counts as unturned");
}

TEST(FillMarks, MarksAreSquaresAndTheLineADashCentredOnTheClick) {
    // The marks reach 6 points from the click in each direction, a 12 point square; the line
    // reaches 18 sideways and 2 up and down, a dash 36 by 4.
    const struct {
        annot::FillSignSymbol symbol;
        std::array<double, 4> box;
    } cases[] = {
        {annot::FillSignSymbol::Check, {94, 494, 106, 506}},
        {annot::FillSignSymbol::Cross, {94, 494, 106, 506}},
        {annot::FillSignSymbol::Dot, {94, 494, 106, 506}},
        {annot::FillSignSymbol::Line, {82, 498, 118, 502}},
    };
    for (const auto& c : cases) {
        const engine::DocumentEdit edit = fill_mark_item(3, c.symbol, {100, 500}, "Ann");
        const auto& mark = fill_kind_of<annot::kinds::FillSignMark>(edit);
        EXPECT_EQ(mark.symbol, c.symbol);
        expect_fill_box(fill_box_of(mark.a, mark.b), c.box,
                        "symbol " + std::to_string(int(c.symbol)));
        EXPECT_EQ(fill_added(edit).width, 1.5);
        EXPECT_EQ(fill_added(edit).colour, (annot::Rgb{0, 0, 0}));
        EXPECT_EQ(fill_added(edit).page, 3u);
    }
}

TEST(DrawnSignature, ThePadsLeftEdgeSitsAtTheClickAndTheInkIsCentredOnIt) {
    // The stroke spans the full pad, 150 points. It has no height of its own, so it lies on the
    // lower edge of a band 7.5 points high that is centred on the click, 3.75 below it.
    const Strokes across{{{0, 0.1f}, {1, 0.1f}}};
    const double h = 0.05 * 150 / 2;  // 3.75: a flat stroke counts 0.05 pad units high
    // In page space the stroke runs right at 0, up at 90, left at 180 and down at 270. At 180 it
    // ends at x -50, so the ink is not pushed back to positive coordinates.
    const struct {
        std::uint16_t rotation;
        annot::Point first, last;
    } cases[] = {
        {0, {100, 500 - h}, {250, 500 - h}},
        {90, {100 + h, 500}, {100 + h, 650}},
        {180, {100, 500 + h}, {-50, 500 + h}},
        {270, {100 - h, 500}, {100 - h, 350}},
    };
    for (const auto& c : cases) {
        const auto edit = drawn_signature_item(0, {100, 500}, across, c.rotation, "Ann");
        ASSERT_TRUE(edit);
        const auto& ink = fill_kind_of<annot::kinds::DrawnSignature>(*edit);
        ASSERT_EQ(ink.strokes.size(), 1u);
        ASSERT_EQ(ink.strokes[0].size(), 2u);
        const std::string what = "rotation " + std::to_string(c.rotation);
        EXPECT_NEAR(ink.strokes[0][0].x, c.first.x, 1e-4) << what;
        EXPECT_NEAR(ink.strokes[0][0].y, c.first.y, 1e-4) << what;
        EXPECT_NEAR(ink.strokes[0][1].x, c.last.x, 1e-4) << what;
        EXPECT_NEAR(ink.strokes[0][1].y, c.last.y, 1e-4) << what;
        EXPECT_EQ(fill_added(*edit).width, 1.5);
    }
    // Ink only in the pad's right half lands right of the click.
    const auto right = drawn_signature_item(0, {100, 500}, {{{0.6f, 0.2f}, {0.9f, 0.3f}}}, 0, "");
    ASSERT_TRUE(right);
    // 0.6 pad units are 90 points, so the first point is at x 190; the ink is not moved left to
    // start at the click.
    EXPECT_NEAR(fill_kind_of<annot::kinds::DrawnSignature>(*right).strokes[0][0].x, 190, 1e-4);
}

TEST(DrawnSignature, DamagedPointsAreLeftOutAndNoInkMakesNoEdit) {
    const float nan = std::nanf("");
    const float inf = INFINITY;
    // One bad coordinate drops the whole point: the first stroke keeps its first and last points,
    // the second loses its only one and the third is empty from the start.
    const Strokes mixed{{{0, 0.1f}, {nan, 0.5f}, {0.5f, inf}, {1, 0.3f}}, {{nan, nan}}, {}};
    const auto edit = drawn_signature_item(0, {100, 500}, mixed, 0, "Ann");
    ASSERT_TRUE(edit);
    const auto& ink = fill_kind_of<annot::kinds::DrawnSignature>(*edit);
    ASSERT_EQ(ink.strokes.size(), 1u) << "strokes left without points go";
    ASSERT_EQ(ink.strokes[0].size(), 2u);
    // The height comes from the finite points only: 0.1 to 0.3.
    EXPECT_NEAR(ink.strokes[0][0].y, 500 - 0.2 * 150 / 2, 1e-4);
    // 0.3 lies 0.2 pad units, or 30 points, above 0.1, so the two points end up 15 below and 15
    // above the click.
    EXPECT_NEAR(ink.strokes[0][1].y, 500 + 0.2 * 150 / 2, 1e-4);
    for (const auto& p : ink.strokes[0]) EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));

    EXPECT_FALSE(drawn_signature_item(0, {100, 500}, {{{nan, 0}, {0, inf}}}, 0, "Ann"));
    EXPECT_FALSE(drawn_signature_item(0, {100, 500}, {}, 0, "Ann"));
}

TEST(TypedSignature, ANameFitsWithin150PointsAndItsHeightLimit) {
    const PageInfo page;
    for (const bool initials : {false, true}) {
        // A short and a long name, since the proportions of the outline decide which limit it
        // meets first: 150 points across, or 32 high, 24 as initials.
        for (const std::string name : {"Al", "Augusta Ada Lovelace"}) {
            const auto edit =
                place_signature_graphic(0, page, {100, 500}, TypedGraphic{name}, initials, "Ann");
            ASSERT_TRUE(edit) << name;
            const auto& typed = fill_kind_of<annot::kinds::TypedSignature>(*edit);
            const auto box = fill_box_of(typed.a, typed.b);
            const std::string what = name + (initials ? " as initials" : "");
            EXPECT_LE(box[2] - box[0], 150 + 1e-6) << what;
            EXPECT_LE(box[3] - box[1], (initials ? 24 : 32) + 1e-6) << what;
            EXPECT_GT(box[2] - box[0], 0) << what;
            EXPECT_FALSE(typed.outline.empty()) << what;
            EXPECT_EQ(fill_added(*edit).width, 0.0);
            EXPECT_EQ(fill_added(*edit).contents, "");
        }
    }
    EXPECT_FALSE(place_signature_graphic(0, page, {100, 500}, TypedGraphic{"   "}, false, "Ann"))
        << "a name without outlines places nothing";
    EXPECT_FALSE(place_signature_graphic(0, page, {100, 500}, ImageGraphic{}, false, "Ann"))
        << "an empty picture places nothing";
}

}  // namespace
}  // namespace ts::ui
