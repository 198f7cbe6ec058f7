// The page grid's layout, and headless frames of the grid: clicks, the
// card buttons and menu, drags, the zoom, the scroll to a card and which
// thumbnails it asks for.

#include "ui/organize/organize_page_grid.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "cos/testing/save_oracle.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/organize/page_grid_layout.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

using Pages = std::set<std::uint64_t>;
using PageList = std::vector<std::uint64_t>;

// By default the pages are twice as wide as high and have no label, so their cards show page
// numbers.
std::vector<PageInfo> grid_pages(std::size_t count, float width = 200, float height = 100) {
    PageInfo page;
    page.x1 = page.width = width;
    page.y1 = page.height = height;
    return std::vector<PageInfo>(count, page);
}

TEST(PageGridLayout, ZoomStaysWithinItsLimits) {
    // 0.2 is raised to 0.5 and 5 is cut to 3. NAN needs its own answer, 1, since comparisons with
    // it are false and an ordinary clamp could let it through.
    const struct {
        float asked;
        float kept;
    } cases[] = {{1.0f, 1.0f}, {0.2f, 0.5f}, {5.0f, 3.0f}, {2.5f, 2.5f}, {NAN, 1.0f}};
    for (const auto& c : cases) EXPECT_EQ(clamp_grid_zoom(c.asked), c.kept) << c.asked;
}

TEST(PageGridLayout, RowsHoldWhatTheWidthAllowsAndCardsFollowTheirIndex) {
    const PageGridLayout one = page_grid_layout(7, 1.0f, 10.0f);
    EXPECT_EQ(one.columns, 1u) << "a narrow area still has a column";
    EXPECT_EQ(one.rows(), 7u);

    const PageGridLayout wide = page_grid_layout(7, 1.0f, 1000.0f);
    // The checks below need cards 0 and 1 in the same row.
    ASSERT_GE(wide.columns, 2u);
    // Each column pitch includes a gap, but none is needed after the last card, so one gap is
    // taken off before comparing with the width.
    EXPECT_LE(wide.left + static_cast<float>(wide.columns) * wide.column_pitch() - wide.gap,
              1000.0f);
    const ImRect first = card_rect(wide, ImVec2(0, 0), 0);
    const ImRect next = card_rect(wide, ImVec2(0, 0), 1);
    // The index equal to the column count is the first card of the second row.
    const ImRect below = card_rect(wide, ImVec2(0, 0), wide.columns);
    EXPECT_FLOAT_EQ(next.Min.x - first.Min.x, wide.column_pitch());
    EXPECT_FLOAT_EQ(below.Min.y - first.Min.y, wide.row_pitch());
    EXPECT_FLOAT_EQ(below.Min.x, first.Min.x);

    // Three times the zoom gives three times the picture side, so fewer cards fit into the same
    // 1000 units.
    const PageGridLayout zoomed = page_grid_layout(7, 3.0f, 1000.0f);
    EXPECT_FLOAT_EQ(zoomed.side, 3 * kGridPictureSide);
    EXPECT_LT(zoomed.columns, wide.columns);
}

TEST(PageGridLayout, DropIndexTakesTheNearestGapOfTheRowUnderThePoint) {
    // Five cards in two columns leave card 4 alone in the third row, so a point right of its
    // centre must give 5, the end of the document.
    const PageGridLayout layout = page_grid_layout(5, 1.0f, 450.0f);
    ASSERT_EQ(layout.columns, 2u) << "the cases assume two cards a row";
    const ImVec2 o(0, 0);
    const ImRect c0 = card_rect(layout, o, 0);
    const ImRect c1 = card_rect(layout, o, 1);
    const ImRect c4 = card_rect(layout, o, 4);
    const struct {
        ImVec2 point;
        std::uint64_t index;
    } cases[] = {
        {ImVec2(c0.Min.x + 1, c0.GetCenter().y), 0},          // left half of the first card
        {ImVec2(c0.GetCenter().x, c0.GetCenter().y), 1},      // at a centre: after it
        {ImVec2(c1.GetCenter().x - 1, c1.GetCenter().y), 1},  // left half of the second
        {ImVec2(c1.Max.x + 200, c1.GetCenter().y), 2},        // right of the row's end
        {ImVec2(c0.Min.x - 200, c0.Min.y - 300), 0},          // above and left of all
        {ImVec2(c4.GetCenter().x + 1, c4.Max.y + 900), 5},    // below the last card
    };
    for (const auto& c : cases)
        EXPECT_EQ(grid_drop_index(layout, c.point), c.index) << c.point.x << ", " << c.point.y;
    // An empty grid has one gap, index 0, wherever the point is.
    EXPECT_EQ(grid_drop_index(page_grid_layout(0, 1.0f, 600), ImVec2(50, 50)), 0u);
}

TEST(PageGridLayout, CardsInViewAreThoseOfTheRowsReachingIt) {
    const PageGridLayout layout = page_grid_layout(2000, 1.0f, 450.0f);
    ASSERT_EQ(layout.columns, 2u);
    // The range reaches one unit into the first row, so it holds that row's two cards and no
    // others.
    const auto [begin, end] = cards_in(layout, 0, layout.top + 1);
    EXPECT_EQ(begin, 0u);
    EXPECT_EQ(end, 2u);
    // Row ten starts at card 20 with two columns. The range begins just inside it and ends exactly
    // at the top of row eleven, which counts as reached, so cards 20 to 23 are in view and the
    // exclusive end is 24.
    const float row_ten = layout.top + 10 * layout.row_pitch();
    const auto [b2, e2] = cards_in(layout, row_ten + 1, row_ten + layout.row_pitch());
    EXPECT_EQ(b2, 20u);
    EXPECT_EQ(e2, 24u) << "the next row's top reaches into the range";
    // Past the end of the grid the range must be empty; where it lies does not matter.
    const auto [b3, e3] = cards_in(layout, layout.height() + 100, layout.height() + 500);
    EXPECT_EQ(b3, e3);
    const auto [b4, e4] = cards_in(page_grid_layout(0, 1.0f, 600), 0, 600);
    EXPECT_EQ(b4, e4);
}

TEST(PageGridLayout, PictureKeepsThePageShapeInsideItsSquare) {
    const PageGridLayout layout = page_grid_layout(1, 1.0f, 600);
    const ImRect card = card_rect(layout, ImVec2(0, 0), 0);
    // A 200 by 100 page fills the square's width and takes half its height.
    const ImRect wide = card_picture_rect(layout, card, 200, 100);
    EXPECT_FLOAT_EQ(wide.GetWidth(), layout.side);
    EXPECT_FLOAT_EQ(wide.GetHeight(), layout.side / 2);
    // A width of 0 would scale to a picture of no width, so at least one unit is expected.
    const ImRect tall = card_picture_rect(layout, card, 0, 500);
    EXPECT_FLOAT_EQ(tall.GetHeight(), layout.side);
    EXPECT_GE(tall.GetWidth(), 1.0f) << "a page without width still shows";
    const ImRect check = card_check_rect(card);
    EXPECT_FLOAT_EQ(check.Min.x - card.Min.x, 8.0f);
    EXPECT_FLOAT_EQ(check.Min.y - card.Min.y, 8.0f);
    EXPECT_FLOAT_EQ(check.GetWidth(), 20.0f);
    EXPECT_FLOAT_EQ(check.GetHeight(), 20.0f);
}

// The grid drawn alone in a window, with what its frames saw.
struct GridFrames {
    // The pointer starts outside the window so that nothing is hovered. The two frames fill in
    // origin and width, which layout, card and button depend on, and let the window settle before
    // a test reads them.
    explicit GridFrames(std::size_t count) : tab(new_tab(1, grid_pages(count), {})) {
        tab.page_grid = true;
        ImGui::GetIO().MousePos = ImVec2(-100, -100);
        frame();
        frame();
    }
    void frame() {
        ui.frame([&] {
            // Origin and width are taken just before the grid is drawn, with the grid's own width
            // formula, so layout() matches what is on screen. The origin does not follow the
            // child's scroll, so card positions hold only while the grid is scrolled to the top.
            origin = ImGui::GetCursorScreenPos();
            width = ImGui::GetContentRegionAvail().x - ImGui::GetStyle().ScrollbarSize;
            // Cleared in each frame, so the map holds the requests of the latest frame alone.
            tab.caches.wanted_pages.clear();
            texts = logged_text([&] { show_page_grid({tab, can_edit}); });
        });
        // Runs once the ImGui frame is over, so a test can change the tab without disturbing the
        // drawing.
        if (after_frame) after_frame(tab);
    }
    PageGridLayout layout() const {
        return page_grid_layout(tab.pages.size(), tab.grid_zoom, width);
    }
    ImRect card(std::size_t page) const { return card_rect(layout(), origin, page); }
    // The three buttons under a card: rotate left, rotate right, delete.
    ImVec2 button(std::size_t page, int which) const {
        // The buttons sit side by side: button 2 is two sizes and two spacings from the left, plus
        // half a size to reach its centre.
        const ImVec2 at = card_buttons_origin(card(page));
        return ImVec2(at.x + static_cast<float>(which) * (kCardButtonSize + kCardButtonSpacing) +
                          kCardButtonSize / 2,
                      at.y + kCardButtonSize / 2);
    }
    // Two frames of hovering first: a widget over the card takes the
    // pointer from the card in the frame after it arrived, as it does for a
    // user's pointer.
    void click(ImVec2 at, int button = 0) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        frame();
        frame();
        // Press and release each get a frame of their own, since ImGui finds a click by comparing
        // the button's state between frames. Modifier keys are left to the caller.
        io.MouseDown[button] = true;
        frame();
        io.MouseDown[button] = false;
        frame();
    }

    testing::WidgetFrame ui{false, ImVec2(700, 600)};
    DocumentTab tab;
    bool can_edit = true;
    ImVec2 origin;
    float width = 0;
    std::string texts;
    std::function<void(DocumentTab&)> after_frame;  // what the program does after drawing
};

// Null when no edit waits, and expected to be null for an edit of another kind. Tests call it
// again after each click, because a click may replace the edit that an earlier pointer came from.
const engine::edits::RotatePages* rotation_of(const DocumentTab& tab) {
    return tab.pending_edit ? tab.pending_edit->as<engine::edits::RotatePages>() : nullptr;
}

TEST(PageGridFrames, CardsShowTheirLabelsAndAskForTheirThumbnailsOnly) {
    // With 2000 pages most cards are out of view, so a grid that asked for all thumbnails would
    // fail below.
    GridFrames f(2000);
    for (const char* label : {"1", "2", "3"})
        EXPECT_NE(f.texts.find(label), std::string::npos) << f.texts;
    ASSERT_FALSE(f.tab.caches.wanted_pages.empty());
    // 600 is the height of the whole window, so this range covers at least the cards the grid can
    // show. The grid is not scrolled, so checking the end is enough.
    const auto [begin, end] = cards_in(f.layout(), 0, 600);
    for (const auto& [page, wanted] : f.tab.caches.wanted_pages) {
        EXPECT_TRUE(wanted);
        EXPECT_LT(page, end) << "page " << page << " is out of view";
    }
    EXPECT_TRUE(f.tab.caches.wanted_pages.contains(0));
    // Drawing alone must not queue an edit.
    EXPECT_FALSE(f.tab.pending_edit);
}

TEST(PageGridFrames, AnEmptyDocumentShowsAnEmptyGrid) {
    GridFrames f(0);
    // There is no card here to take the click, so nothing may be selected, queued or asked for.
    f.click(ImVec2(100, 100));
    EXPECT_TRUE(f.tab.caches.wanted_pages.empty());
    EXPECT_FALSE(f.tab.pending_edit);
    EXPECT_FALSE(f.tab.queued_action);
}

TEST(PageGridFrames, ClicksSelectThroughThePageSelectionRules) {
    GridFrames f(6);
    f.click(f.card(2).GetCenter());
    EXPECT_EQ(f.tab.selected_pages, (Pages{2}));
    EXPECT_EQ(f.tab.view.current_page, 2u);

    // Shift is held through all the frames of the click and let go afterwards, so that the check
    // clicks below are plain ones.
    ImGui::GetIO().KeyShift = true;
    f.click(f.card(4).GetCenter());
    ImGui::GetIO().KeyShift = false;
    // The range runs from page 2, clicked before, to page 4, and takes in page 3 between them.
    EXPECT_EQ(f.tab.selected_pages, (Pages{2, 3, 4}));
    EXPECT_EQ(f.tab.view.current_page, 2u) << "a range keeps the current page";

    f.click(card_check_rect(f.card(3)).GetCenter());
    EXPECT_EQ(f.tab.selected_pages, (Pages{2, 4})) << "the check button toggles its page";
    f.click(card_check_rect(f.card(0)).GetCenter());
    // Page 0 joins the selection, where a plain click on its card would have replaced it.
    EXPECT_EQ(f.tab.selected_pages, (Pages{0, 2, 4}));
}

// A card is a button named by its page, selected with it; its check is a
// check box, on while the page is selected. A click where the widget tree
// puts one selects as a click on it does.
TEST(PageGridFrames, CardsAndChecksTellTheWidgetTreeTheirNamesAndStates) {
    // Labels count from one and the sets from zero: "Page 2" is page 1, the one selected at the
    // start. Clicking card 3 replaces the selection with {2}, while the check of page 1 adds 0 to
    // it.
    const struct {
        WidgetRole role;
        const char* label;
        std::optional<bool> selected;
        std::optional<WidgetToggle> toggled;
        Pages after_click;
    } cases[] = {
        {WidgetRole::Button, "Page 2", true, std::nullopt, Pages{1}},
        {WidgetRole::Button, "Page 3", false, std::nullopt, Pages{2}},
        {WidgetRole::CheckBox, "Select page 2", std::nullopt, WidgetToggle::True, Pages{}},
        {WidgetRole::CheckBox, "Select page 1", std::nullopt, WidgetToggle::False, Pages{0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // A fresh grid for each case keeps one case's click out of the next one's selection.
        GridFrames f(3);
        f.tab.selected_pages = {1};
        const testing::RecordedWidgets shown =
            testing::recorded_widgets(f.ui.context(), [&] { f.frame(); });
        const WidgetNode* node = shown.only(c.role, c.label);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->clickable && node->focusable);
        EXPECT_EQ(node->selected, c.selected);
        EXPECT_EQ(node->toggled, c.toggled);
        f.click(testing::centre_of(*node));
        EXPECT_EQ(f.tab.selected_pages, c.after_click);
    }
}

TEST(PageGridFrames, CardButtonsQueueOneRotationOrDeletion) {
    GridFrames f(3);
    // Button 1 turns right, +90, and button 0 turns left, -90. Nothing applies the edits in this
    // test, so each click meets the edit left by the one before and must replace it.
    f.click(f.button(1, 1));
    ASSERT_NE(rotation_of(f.tab), nullptr);
    EXPECT_EQ(rotation_of(f.tab)->pages, PageList{1});
    EXPECT_EQ(rotation_of(f.tab)->degrees, 90);
    f.click(f.button(2, 0));
    ASSERT_NE(rotation_of(f.tab), nullptr) << "the second click replaces the first";
    EXPECT_EQ(rotation_of(f.tab)->pages, PageList{2});
    EXPECT_EQ(rotation_of(f.tab)->degrees, -90);
    f.click(f.button(0, 2));
    ASSERT_TRUE(f.tab.pending_edit);
    const auto* deletion = f.tab.pending_edit->as<engine::edits::DeletePages>();
    ASSERT_NE(deletion, nullptr);
    EXPECT_EQ(deletion->pages, PageList{0});
    // The buttons lie within reach of the card's own clicks; a click that also got through to the
    // card would leave its page selected.
    EXPECT_TRUE(f.tab.selected_pages.empty()) << "a button leaves the selection alone";
}

TEST(PageGridFrames, OnePageCanBeRotatedButNotDeletedAndLockedPagesNeither) {
    GridFrames single(1);
    single.click(single.button(0, 2));
    EXPECT_FALSE(single.tab.pending_edit) << "the last page stays";
    // The rotation shows that clicks do reach this card's buttons, so the missing deletion above
    // is not just a missed click.
    single.click(single.button(0, 1));
    ASSERT_NE(rotation_of(single.tab), nullptr);

    GridFrames locked(3);
    locked.can_edit = false;
    // Each of the three buttons is tried, and none may queue an edit while editing is off.
    for (int which = 0; which < 3; ++which) locked.click(locked.button(1, which));
    EXPECT_FALSE(locked.tab.pending_edit);
}

// Opens the card's menu and clicks at each height of it in turn, collecting
// the page actions the clicks queued.
std::set<std::pair<int, bool>> menu_actions(GridFrames& f, std::size_t page) {
    std::set<std::pair<int, bool>> seen;
    // Steps of 3 are smaller than a menu entry, so no entry is skipped; hitting one twice does no
    // harm, as the set keeps a single copy. The limit of 200 ends the loop if the menu's bottom is
    // not reached first.
    for (float dy = 2; dy < 200; dy += 3) {
        // Cleared for each try, so an action found afterwards comes from this click.
        f.tab.queued_action.reset();
        f.click(f.card(page).GetCenter(), 1);
        f.frame();  // the menu takes its size in its first frame
        const ImGuiContext& g = *ImGui::GetCurrentContext();
        // Without an open popup window there is no rectangle to aim at, so this height is passed
        // over.
        if (g.OpenPopupStack.empty() || !g.OpenPopupStack.back().Window) continue;
        const ImRect menu = g.OpenPopupStack.back().Window->Rect();
        // Past the bottom edge there are no more entries to try.
        if (menu.Min.y + dy >= menu.Max.y) break;
        f.click(ImVec2(menu.Min.x + 20, menu.Min.y + dy));
        if (f.tab.queued_action) seen.emplace(f.tab.queued_action->code, f.tab.queued_action->flag);
        // Whatever was clicked, the menu goes before the next try.
        ImGui::GetIO().MousePos = ImVec2(690, 590);
        f.click(ImVec2(690, 590));
    }
    return seen;
}

TEST(PageGridFrames, CardMenuOffersThePageEntriesDisabledWithoutEditing) {
    // Each pair is an action's code and its flag. Without editing, clicks on {2, false}, {6, true}
    // and {7, false} must queue nothing, while the two pairs in the second set still work.
    const std::set<std::pair<int, bool>> all = {
        {4, false}, {2, false}, {6, true}, {6, false}, {7, false}};
    const std::set<std::pair<int, bool>> reading = {{4, false}, {6, false}};
    for (const bool can_edit : {true, false}) {
        GridFrames f(4);
        f.can_edit = can_edit;
        EXPECT_EQ(menu_actions(f, 1), can_edit ? all : reading) << can_edit;
    }
}

TEST(PageGridFrames, RightClickSelectsTheCardUnlessItIsSelectedAlready) {
    // The history column tells a real change of page from none: going from page 0 to 3 records 0,
    // while a right click on the page that is already current records nothing.
    const struct {
        const char* name;
        Pages selected;
        std::uint64_t current;
        std::uint64_t clicked;
        Pages selected_after;
        std::uint64_t current_after;
        std::vector<std::uint64_t> history;
    } cases[] = {
        {"inside a selection of several", {1, 2, 3}, 0, 2, {1, 2, 3}, 0, {}},
        {"the current page unselected", {}, 2, 2, {2}, 2, {}},
        {"another page", {1}, 0, 3, {3}, 3, {0}},
    };
    for (const auto& c : cases) {
        GridFrames f(5);
        f.tab.selected_pages = c.selected;
        f.tab.view.current_page = c.current;
        f.click(f.card(c.clicked).GetCenter(), 1);
        EXPECT_EQ(f.tab.selected_pages, c.selected_after) << c.name;
        EXPECT_EQ(f.tab.view.current_page, c.current_after) << c.name;
        EXPECT_EQ(std::vector<std::uint64_t>(f.tab.view.back_history.begin(),
                                             f.tab.view.back_history.end()),
                  c.history)
            << c.name;
        // Opening the menu is not a choice, so no action may wait yet.
        EXPECT_FALSE(f.tab.queued_action) << c.name;
    }
}

TEST(PageGridFrames, DraggingACardBehindTheNextQueuesAMove) {
    GridFrames f(4);
    // Cards 0 and 1 must share a row, because the drag below moves the pointer sideways at one
    // height.
    ASSERT_GE(f.layout().columns, 3u);
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 from = f.card(0).GetCenter();
    // Ten units right of card 1's centre is the gap after it, drop index 2.
    const ImVec2 to(f.card(1).GetCenter().x + 10, f.card(1).GetCenter().y);
    io.MousePos = from;
    f.frame();
    io.MouseDown[0] = true;
    f.frame();
    // The pointer moves in ten small steps, so the drag passes ImGui's distance threshold on the
    // way, as a user's would.
    for (int step = 1; step <= 10; ++step) {
        io.MousePos = ImVec2(from.x + (to.x - from.x) * static_cast<float>(step) / 10, from.y);
        f.frame();
    }
    io.MouseDown[0] = false;
    f.frame();
    ASSERT_TRUE(f.tab.pending_edit);
    const auto* move = f.tab.pending_edit->as<engine::edits::MovePages>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->pages, PageList{0});
    // The target counts the pages left once the moved one is taken out: gap 2 less the one page
    // before it gives 1.
    EXPECT_EQ(move->to, 1u);
    // The selection already names the page's new index, although the edit is still waiting.
    EXPECT_EQ(f.tab.selected_pages, (Pages{1})) << "the moved page stays selected";

    f.can_edit = false;
    // The first move is removed so that it cannot be mistaken for one queued by the locked drag.
    f.tab.pending_edit.reset();
    io.MousePos = f.card(0).GetCenter();
    f.frame();
    io.MouseDown[0] = true;
    f.frame();
    io.MousePos = f.card(3).GetCenter();
    // The button stays down for two frames at the far card, so a drag has time to start if the
    // lock fails to stop it.
    f.frame();
    f.frame();
    io.MouseDown[0] = false;
    f.frame();
    EXPECT_FALSE(f.tab.pending_edit) << "locked pages stay where they are";
}

TEST(PageGridFrames, FilesDroppedOnTheGridGoInAtTheGapUnderThePointer) {
    GridFrames f(4);
    ImGuiIO& io = ImGui::GetIO();
    // Hovering is enough here, no button is pressed. Right of card 1's centre is the gap before
    // card 2; near card 0's left edge, below, it is the gap before the first page.
    io.MousePos = ImVec2(f.card(1).GetCenter().x + 5, f.card(1).GetCenter().y);
    f.frame();
    EXPECT_EQ(f.tab.drop_positions[0], 2u);
    io.MousePos = ImVec2(f.card(0).Min.x + 2, f.card(0).GetCenter().y);
    f.frame();
    EXPECT_EQ(f.tab.drop_positions[0], 0u);
}

TEST(PageGridFrames, ZoomAskedForIsTakenWithinItsLimitsAndTheTargetScrolledTo) {
    GridFrames f(300);
    // The side at the starting zoom of 1, which the check after zooming multiplies by 3.
    const float side = f.layout().side;
    // Asks for more than the limit, so 3 must be kept and the request emptied.
    f.tab.grid_zoom_pending = 5.0f;
    f.frame();
    EXPECT_EQ(f.tab.grid_zoom, 3.0f);
    EXPECT_FALSE(f.tab.grid_zoom_pending);
    EXPECT_FLOAT_EQ(f.layout().side, 3 * side);

    // Zoom and target are set together: the zoom has to be taken first, or the scroll would be
    // worked out from the old number of columns.
    f.tab.grid_zoom_pending = 1.0f;
    f.tab.page_grid_target = 250;
    // The first frame sets the scroll and the second draws with it. The wanted pages are cleared
    // in between, so they show the scrolled view alone.
    f.frame();
    f.frame();
    EXPECT_FALSE(f.tab.page_grid_target) << "taken once";
    EXPECT_TRUE(f.tab.caches.wanted_pages.contains(250));
    EXPECT_FALSE(f.tab.caches.wanted_pages.contains(0)) << "the top is out of view";
}

// The width and turn of each page of a saved PDF in page order, as qpdf
// lists them: "210:90 200:0".
std::string widths_and_turns(const cos::SharedBytes& bytes) {
    cos::testing::TempFile file(*bytes);
    const auto listed = cos::testing::run_command(
        "qpdf --json --json-key=pages --json-key=qpdf " + file.path().string() +
        " | python3 -c 'import json, sys\n"
        "doc = json.load(sys.stdin)\n"
        "objects = doc[\"qpdf\"][1]\n"
        "pages = [objects[\"obj:\" + p[\"object\"]][\"value\"] for p in doc[\"pages\"]]\n"
        "print(\" \".join(\"%d:%d\" % (p[\"/MediaBox\"][2], p.get(\"/Rotate\", 0)) for p in "
        "pages))'");
    // The command's output is added to the failure, since it may hold the tool's own message.
    EXPECT_EQ(listed.exit_code, 0) << listed.output;
    std::string out = listed.output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

TEST(PageGridFile, CardButtonsAndADragEditTheSavedFileOneUndoStepEach) {
    App app = default_app();
    std::vector<render::fixtures::TestPage> pages;
    // The widths 200, 210, 220 and 230 identify the pages, so the saved file shows which page
    // ended up where.
    for (int i = 0; i < 4; ++i)
        pages.push_back({"/MediaBox [0 0 " + std::to_string(200 + 10 * i) + " 100]", "<< >>",
                         "0 0 1 rg 20 20 50 50 re f"});
    const engine::DocumentId id = engine::testing::open_in(
        app.documents.engine, engine::testing::shared(render::fixtures::make_pdf(pages)));
    // The session is held by reference, so its undo count below follows the edits as they are
    // applied.
    const engine::Session& session = *engine::find_session(app.documents.engine, id);
    app.documents.tabs.push_back(new_tab(id, session_pages(session), app.documents.default_view));
    app.documents.active_tab = 0;

    // Starts empty and then trades tabs with the program, so the grid shows the tab of the real
    // document.
    GridFrames f(0);
    std::swap(f.tab, app.documents.tabs[0]);
    // The program applies the waiting edit after the frame, as one step.
    f.after_frame = [&](DocumentTab& shown) {
        // The grid's tab is lent to the program while the edit is applied and taken back after, so
        // the next frame draws the changed pages. This also runs after frames in which no edit
        // waits, and true is expected there too.
        std::swap(app.documents.tabs[0], shown);
        EXPECT_TRUE(apply_pending_edit(edit_scope(app), 0));
        std::swap(app.documents.tabs[0], shown);
    };
    f.frame();
    f.click(f.button(1, 1));
    EXPECT_EQ(session.undo.size(), 1u) << "rotate the second page";
    f.click(f.button(2, 2));
    EXPECT_EQ(session.undo.size(), 2u) << "delete the third page";
    // The tab's page list must have followed the deletion, since the card positions below are
    // computed from its size. Pages 200, 210 and 230 wide are left.
    ASSERT_EQ(f.tab.pages.size(), 3u);
    ImGuiIO& io = ImGui::GetIO();
    const ImVec2 from = f.card(0).GetCenter();
    // The drop lands just right of the second card's centre, which puts the 200 wide page behind
    // the 210 wide one.
    const ImVec2 to(f.card(1).GetCenter().x + 10, from.y);
    io.MousePos = from;
    f.frame();
    io.MouseDown[0] = true;
    f.frame();
    for (int step = 1; step <= 10; ++step) {
        io.MousePos = ImVec2(from.x + (to.x - from.x) * static_cast<float>(step) / 10, from.y);
        f.frame();
    }
    io.MouseDown[0] = false;
    f.frame();
    // The drag took many frames but adds one undo step, because the move is queued at the release.
    EXPECT_EQ(session.undo.size(), 3u) << "move the first page behind the second";

    const auto saved = engine::save_rewritten(app.documents.engine, id);
    ASSERT_TRUE(saved);
    // The 210 wide page leads and keeps its quarter turn, the moved 200 follows, 220 is gone and
    // 230 stays last.
    EXPECT_EQ(widths_and_turns(*saved), "210:90 200:0 230:0");
}

}  // namespace
}  // namespace ts::ui
