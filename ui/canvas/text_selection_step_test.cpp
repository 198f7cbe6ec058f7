// Text selection on painted pages whose texts were extracted from generated
// PDFs: the search hits and the selection painted, and the selection made by
// presses, drags and clicks.
#include "ui/canvas/text_selection_step.hpp"

#include <gtest/gtest.h>

#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"
#include "ui/canvas/text_selection.hpp"

namespace ts::ui {
namespace {

using testing::colour_bounds;
using testing::filled_bounds;
using testing::near;
using testing::run_centre;
using testing::runs_of_word;

// An inclusive range of run indices, lower one first. The default comparison lets the tests check
// a whole range at once.
struct Runs {
    std::uint64_t first = 0;
    std::uint64_t last = 0;
    friend bool operator==(const Runs&, const Runs&) = default;
};

// The selected runs in order, none without a run selection on the page.
std::optional<Runs> selected_runs(const ViewState& view, std::uint64_t page) {
    if (!view.text_selection || view.text_selection->page != page) return std::nullopt;
    const auto* runs = std::get_if<RunSelection>(&view.text_selection->shape);
    if (!runs) return std::nullopt;
    // A backward drag leaves the focus below the anchor, so the two are put in order here and the
    // expected ranges need not depend on direction.
    return Runs{std::min(runs->anchor, runs->focus), std::max(runs->anchor, runs->focus)};
}

// Lays out two pages of 400 by 300, page 0 upright and page 1 turned by 90 degrees, and puts their
// extracted texts into the cache that the page step reads. Tests change the view, the tools or the
// cache between frames and then look at the selection or the draw list.
struct TextSelectionFrames : ::testing::Test {
    testing::OverlayFrames f;
    std::shared_ptr<const render::PageText> columns;
    std::shared_ptr<const render::PageText> turned;

    void SetUp() override {
        const auto pdf = testing::column_pdf();
        columns = testing::extracted_text(pdf, 0);
        turned = testing::extracted_text(pdf, 1);
        // A fatal failure in SetUp keeps the test body from running, so the tests can take sizes
        // and runs of both texts without checking again.
        ASSERT_FALSE(columns->empty());
        ASSERT_FALSE(turned->empty());
        f.lay_out({testing::page_of(400, 300), testing::page_of(400, 300, 90)});
        f.caches.page_texts[0] = columns;
        f.caches.page_texts[1] = turned;
        f.pause();  // the window exists and takes the pointer from here on
    }

    // The screen point at the middle of a word's first run.
    ViewPoint on_word(const std::string& word, std::uint64_t page = 0) {
        const render::PageText& text = page == 0 ? *columns : *turned;
        const auto runs = runs_of_word(text, word);
        // A function that returns a value cannot use ASSERT, so a missing word is reported here
        // and run 0 stands in to give a usable point.
        EXPECT_FALSE(runs.empty()) << word;
        return f.screen(page, run_centre(text, runs.empty() ? 0 : runs.front()));
    }
    // The word's whole range, where on_word aims at its first run only. A missing word gives 0 to
    // 0.
    Runs word_runs(const std::string& word, std::uint64_t page = 0) {
        const auto runs = runs_of_word(page == 0 ? *columns : *turned, word);
        return runs.empty() ? Runs{} : Runs{runs.front(), runs.back()};
    }
};

TEST_F(TextSelectionFrames, QuickPressesSelectTheWordTheLineAndThePage) {
    const Runs beta = word_runs("beta");
    const Runs line{word_runs("alpha").first, word_runs("gamma").last};
    // Ranges include their last run, hence the size less one.
    const Runs page{0, columns->size() - 1};
    struct Case {
        int presses;
        PageTool tool;
        std::optional<Runs> expected;
    };
    const Case cases[] = {
        {1, PageTool::Select, std::nullopt},
        {2, PageTool::Select, beta},
        {3, PageTool::Select, line},
        {4, PageTool::Select, page},
        // Lines and pages need the select tool; the word does not.
        {2, PageTool::Hand, beta},
        {4, PageTool::Hand, beta},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.presses << " presses, tool " << int(c.tool.kind));
        f.tools.tool = c.tool;
        f.view.text_selection.reset();
        // The presses of one case must not count on from those of the case before, which hit the
        // same spot: without a break, the first press of the two-press case would already be the
        // second in a row.
        f.pause();
        f.clicks(on_word("beta"), c.presses);
        EXPECT_EQ(selected_runs(f.view, 0), c.expected);
    }
    // The word is exactly the text library's word around the pressed run.
    const auto word = text::word_run_range(*columns, beta.first);
    ASSERT_TRUE(word);
    // The extra parentheses keep the comma inside the braces from splitting the macro's arguments.
    EXPECT_EQ((Runs{word->first, word->second}), beta);
}

TEST_F(TextSelectionFrames, WordsOfTheTurnedPageAndOfAnArabicLine) {
    // The point goes through the page's own 90 degree turn on its way to the screen, so the hit
    // test has to undo that turn to find the word.
    f.clicks(on_word("page", 1), 2);
    EXPECT_EQ(selected_runs(f.view, 1), word_runs("page", 1));
    EXPECT_EQ(*selection_text(*f.view.text_selection, *turned), "page");

    // An Arabic line on a page of its own: the second press selects the
    // word around the pressed run, whatever its drawing order.
    const auto arabic = testing::extracted_text(testing::arabic_pdf(), 0);
    // Run 1 is pressed below, and the last check needs a line clearly longer than one word.
    ASSERT_GT(arabic->size(), 5u);
    f.lay_out({testing::page_of(300, 200)});
    // Replaces the whole map, so that the column texts do not linger beside the new single-page
    // layout.
    f.caches.page_texts = {{0, arabic}};
    f.pause();
    f.clicks(f.screen(0, run_centre(*arabic, 1)), 2);
    const auto word = text::word_run_range(*arabic, 1);
    ASSERT_TRUE(word);
    EXPECT_EQ(selected_runs(f.view, 0), (Runs{word->first, word->second}));
    EXPECT_LT(word->second - word->first + 1, arabic->size()) << "one word, not the line";
}

TEST_F(TextSelectionFrames, PressSeriesThatDoNotCount) {
    // A second press 7 points away starts a new series.
    f.click(on_word("beta"));
    const ViewPoint p = on_word("beta");
    f.click({p.x + 7, p.y});
    EXPECT_FALSE(f.view.text_selection);
    // A count of 1 shows that the series began again; had the second press been accepted, it would
    // be 2 and a word would be selected.
    EXPECT_EQ(f.area.overlays.press.count, 1u);

    // A double press on white space: the first click clears the selection
    // there was, the second selects nothing.
    f.pause();
    // Gives the first click something to clear, so that an empty result is not just the starting
    // state.
    f.view.text_selection = TextSelection{0, RunSelection{0, 3}};
    f.clicks(f.screen(0, {200, 200}), 2);
    EXPECT_FALSE(f.view.text_selection);
}

TEST_F(TextSelectionFrames, DragsSelectRunsAndGrowByWholeWords) {
    // A plain drag goes run by run: on_word aims at a word's first run, so the selection ends at
    // the first run of "epsilon" and not at its last.
    f.drag(on_word("beta"), on_word("epsilon"));
    EXPECT_EQ(selected_runs(f.view, 0),
              (Runs{word_runs("beta").first, word_runs("epsilon").first}));
    EXPECT_FALSE(f.area.selection_dragging) << "ends with the drag";

    // Press, press again and drag: whole words from the first word on.
    f.pause();
    const ViewPoint start = on_word("beta");
    // The full click is the first press of the series; the button pressed next at the same point
    // and held is the second, which turns the following drag into one by words.
    f.click(start);
    f.hover(start);
    f.button(true);
    f.frame();
    const ViewPoint end = on_word("gamma");
    // A stop halfway along the line lets the drag be seen under way before it reaches "gamma". The
    // height stays that of the start, as both words are on one line.
    f.hover({(start.x + end.x) / 2, start.y});
    f.frame();
    EXPECT_TRUE(f.area.selection_dragging);
    f.hover(end);
    f.frame();
    f.button(false);
    f.frame();
    // The pointer stopped on the first run of "gamma", yet the range reaches its last run, because
    // this drag takes in whole words.
    EXPECT_EQ(selected_runs(f.view, 0), (Runs{word_runs("beta").first, word_runs("gamma").last}));
}

TEST_F(TextSelectionFrames, AltDragsARectangleThatMustHoldText) {
    // The key stays down for both drags and is let go only after the second has ended.
    ImGui::GetIO().KeyAlt = true;
    // Over blank space: nothing is left when the drag ends.
    f.drag(f.screen(0, {20, 150}), f.screen(0, {300, 250}));
    EXPECT_FALSE(f.view.text_selection);

    // Around "one two": a rectangle, outlined while dragged.
    const ViewPoint from = f.screen(0, {10, 60}), to = f.screen(0, {200, 80});
    // The last argument leaves the button down, so the next frame shows the drag in progress with
    // its outline and crosshair.
    f.drag(from, to, false);
    ImDrawList& draw = f.frame();  // still held
    ASSERT_TRUE(f.view.text_selection);
    EXPECT_TRUE(std::holds_alternative<RectSelection>(f.view.text_selection->shape));
    EXPECT_EQ(f.shape, PointerShape::Crosshair);
    const auto outline = colour_bounds(draw, kSelectionOutline);
    ASSERT_TRUE(outline);
    EXPECT_TRUE(near(*outline, {from.x, from.y, to.x, to.y}, 1.5f));
    f.button(false);
    f.frame();
    ImGui::GetIO().KeyAlt = false;
    ASSERT_TRUE(f.view.text_selection);
    // The rectangle reaches past the words on both sides; only the runs in it give text.
    EXPECT_EQ(*selection_text(*f.view.text_selection, *columns), "one two");
}

TEST_F(TextSelectionFrames, ShiftClicksExtendRunsOnTheirPageOnly) {
    ImGuiIO& io = ImGui::GetIO();
    const Runs alpha = word_runs("alpha");
    struct Case {
        TextSelection before;
        std::uint64_t click_page;
        std::optional<Runs> after;
    };
    // Only a run selection on the clicked page has an anchor to extend from: it keeps alpha's
    // first run and moves the focus to the run under the click. A rectangle, or runs of page 1,
    // cannot be extended, and the click clears them.
    const Case cases[] = {
        {{0, RunSelection{alpha.first, alpha.first}}, 0, Runs{alpha.first, word_runs("two").first}},
        {{0, RectSelection{{0, 0}, {400, 300}}}, 0, std::nullopt},
        {{1, RunSelection{0, 0}}, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        f.pause();
        f.view.text_selection = c.before;
        io.KeyShift = true;
        f.click(on_word("two"));
        io.KeyShift = false;
        EXPECT_EQ(selected_runs(f.view, 0), c.after);
        // selected_runs also gives nothing for a rectangle or for runs of another page, so this
        // makes sure that the old selection is really gone.
        if (!c.after) {
            EXPECT_FALSE(f.view.text_selection);
        }
    }
}

TEST_F(TextSelectionFrames, LinksRestrictionsAndMissingTextKeepTheSelection) {
    const TextSelection kept{0, RunSelection{0, 2}};
    // A link over "beta": presses there neither count nor select, and the
    // pointer is the link's hand, not the text cursor.
    f.session.link_areas = {{{LinkAction::Uri{"https://example.org"}}, 0, {40, 240, 100, 262}}};
    f.view.text_selection = kept;
    // Two clicks on one spot would select the word if the link did not take them; the count
    // staying at 0 shows that the first did not even start a series.
    f.click(on_word("beta"));
    EXPECT_EQ(f.area.overlays.press.count, 0u);
    f.click(on_word("beta"));
    EXPECT_EQ(f.view.text_selection, kept);
    EXPECT_EQ(f.shape, PointerShape::PointingHand);
    f.session.link_areas.clear();

    // A document that allows neither modifying nor assembling.
    f.pause();
    f.tools.document_changes_allowed = false;
    // Tries both ways of selecting, by quick presses and by dragging, and checks afterwards that
    // neither touched the selection.
    f.clicks(on_word("gamma"), 2);
    f.drag(on_word("alpha"), on_word("two"));
    EXPECT_EQ(f.view.text_selection, kept);
    f.tools.document_changes_allowed = true;

    // A page whose text has not arrived: no gestures, no painting.
    f.pause();
    f.caches.page_texts.erase(0);
    f.view.find = FindState{};
    // Page 0 now has both a selection and a hit to paint, so the missing colours below come from
    // the missing text and not from having nothing to show.
    f.view.find->matches = {{0, 0, 3}};
    f.clicks(on_word("gamma"), 2);
    ImDrawList& draw = f.frame();
    EXPECT_EQ(f.view.text_selection, kept);
    EXPECT_FALSE(colour_bounds(draw, kSelectionFill));
    EXPECT_FALSE(colour_bounds(draw, kOtherMatchColour));
}

TEST_F(TextSelectionFrames, RestrictedDocumentStillPaintsHitsAndSelection) {
    f.tools.document_changes_allowed = false;
    f.view.text_selection = TextSelection{0, RunSelection{0, 2}};
    f.view.find = FindState{};
    // Runs 6 to 8, as the end is exclusive, clear of the selected runs 0 to 2. No match is
    // current, so the hit is gold.
    f.view.find->matches = {{0, 6, 9}};
    ImDrawList& draw = f.frame();
    EXPECT_TRUE(colour_bounds(draw, kSelectionFill));
    EXPECT_TRUE(colour_bounds(draw, kOtherMatchColour));
}

TEST_F(TextSelectionFrames, OnlyTheCurrentMatchIsOrange) {
    const Runs beta = word_runs("beta"), two = word_runs("two");
    // The screen box a hit should fill: the word's rectangle made one point larger on each side.
    // The range end is exclusive, hence the last run plus one. A word on one line gives a single
    // rectangle.
    auto expected = [&](Runs r) {
        const auto rects = text::text_range_rects(*columns, r.first, r.last + 1);
        EXPECT_EQ(rects.size(), 1u);
        const ViewPoint a = f.screen(0, {rects[0][0], rects[0][1]});
        const ViewPoint b = f.screen(0, {rects[0][2], rects[0][3]});
        return ViewRect{a.x - 1, a.y - 1, b.x + 1, b.y + 1};
    };
    struct Case {
        std::optional<std::size_t> current;
        bool searching;
        bool orange;
        int gold;  // matches painted gold
    };
    // With match 1 current, "two" is orange and "beta" gold; with none current both are gold;
    // without a search nothing is painted, whatever the index says.
    const Case cases[] = {{1, true, true, 1}, {std::nullopt, true, false, 2}, {1, false, false, 0}};
    for (const Case& c : cases) {
        f.view.find.reset();
        if (c.searching) {
            f.view.find = FindState{};
            f.view.find->matches = {{0, beta.first, beta.last + 1}, {0, two.first, two.last + 1}};
            f.view.find->current_match = c.current;
        }
        ImDrawList& draw = f.frame();
        const auto orange = filled_bounds(draw, kCurrentMatchColour);
        const auto gold = filled_bounds(draw, kOtherMatchColour);
        EXPECT_EQ(orange.has_value(), c.orange);
        if (orange) {
            EXPECT_TRUE(near(*orange, expected(two)));
        }
        EXPECT_EQ(gold.has_value(), c.gold > 0);
        // With two gold hits the bounds span both words, so they are compared with a single word's
        // box only when one hit is gold.
        if (c.gold == 1) {
            EXPECT_TRUE(near(*gold, expected(beta)));
        }
    }
}

TEST_F(TextSelectionFrames, SelectionCoversItsRunsInEveryViewRotation) {
    const Runs two = word_runs("two");
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        SCOPED_TRACE(rotation);
        f.view.view_rotation = rotation;
        const bool sideways = rotation % 180 == 90;
        // A quarter turn swaps the sides of the 400 by 300 page. Keeping one screen point per page
        // unit lets the lengths below be compared without scaling.
        f.rects[0] = {0, 0, sideways ? 300.0f : 400.0f, sideways ? 400.0f : 300.0f};
        f.rects[1] = {0, 420, 300, 820};
        // The second shape has anchor and focus swapped and must paint the same area.
        for (const RunSelection shape :
             {RunSelection{two.first, two.last}, RunSelection{two.last, two.first}}) {
            f.view.text_selection = TextSelection{0, shape};
            const auto painted = filled_bounds(f.frame(), kSelectionFill);
            ASSERT_TRUE(painted);
            const PageGeometry& g = f.area.page_geometries.at(0).second;
            // Taking the painted centre back to page units lets one expected rectangle serve all
            // four rotations.
            const ViewPoint middle = screen_to_page_units(g, painted->centre());
            const auto rect = text::text_range_rects(*columns, two.first, two.last + 1).at(0);
            EXPECT_NEAR(middle.x, (rect[0] + rect[2]) / 2, 0.05f);
            EXPECT_NEAR(middle.y, (rect[1] + rect[3]) / 2, 0.05f);
            // Turned sideways, the text runs down the screen, so its width in page units shows up
            // as painted height.
            EXPECT_NEAR(sideways ? painted->height() : painted->width(), rect[2] - rect[0], 0.05f);
        }
    }
}

TEST(TextUnit, LineUnitStopsAtTheLineAndBadRunsHaveNone) {
    const auto text = testing::text_of({{"a", 0, false, {0, 0, 5, 5}},
                                        {"b", 0, true, {6, 0, 10, 5}},
                                        {"c", 1, false, {0, 10, 5, 15}}});
    EXPECT_EQ(text_unit(*text, 1, 3), (std::pair<std::size_t, std::size_t>{0, 1}));
    EXPECT_EQ(text_unit(*text, 2, 3), (std::pair<std::size_t, std::size_t>{2, 2}));
    // Nine presses act like four and take the whole page.
    EXPECT_EQ(text_unit(*text, 0, 9), (std::pair<std::size_t, std::size_t>{0, 2}));
    // Index 3 is one past the last run, so it has no line and no word; an empty text has no unit
    // even for index 0.
    EXPECT_FALSE(text_unit(*text, 3, 3));
    EXPECT_FALSE(text_unit(*text, 3, 2));
    EXPECT_FALSE(text_unit(render::PageText{}, 0, 4));
}

}  // namespace
}  // namespace ts::ui
