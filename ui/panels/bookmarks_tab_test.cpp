// The Bookmarks tab: page labels, the menu's moves, open states and the
// options menu's levels, the search, and the rename box's guards.
#include "ui/panels/bookmarks_tab.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <string_view>

#include "engine/testing/session_fixtures.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/app/app.hpp"
#include "ui/testing/docked_panels.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/editing/testing/item_finder.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/widgets/shared_labels.hpp"

namespace ts::ui {
namespace {

// The operation is written as kind, dragged path, an empty field, the new parent's path and the
// index among that parent's children. Removing the dragged bookmark shifts later siblings up by
// one, so {0} dropped before {2} gets index 1. {1, 0} comes from another parent and shifts nothing
// at the top level, so it keeps index 2.
TEST(BookmarksTab, ADropNamesTheMoveOrNothing) {
    using Path = engine::OutlinePath;
    using Kind = BookmarkOp::Kind;
    const struct {
        Path dragged;
        std::optional<Path> before;
        std::optional<BookmarkOp> move;
    } cases[] = {
        // Down among its siblings: its own place is given up first.
        {{0}, Path{2}, BookmarkOp{Kind::Move, {0}, {}, {}, 1}},
        {{2}, Path{0}, BookmarkOp{Kind::Move, {2}, {}, {}, 0}},
        {{0}, std::nullopt, BookmarkOp{Kind::Move, {0}, {}, {}, 2}},
        {{1, 0}, Path{2}, BookmarkOp{Kind::Move, {1, 0}, {}, {}, 2}},
        {{2}, Path{0, 1}, BookmarkOp{Kind::Move, {2}, {}, {0}, 1}},
        {{0}, Path{0}, std::nullopt},     // onto itself
        {{0}, Path{1}, std::nullopt},     // just before its next sibling: where it is
        {{0}, Path{0, 1}, std::nullopt},  // into its own branch
        {{2}, std::nullopt, std::nullopt},
    };
    // The 3 is the number of top-level bookmarks, which matters when `before` is empty. {0}
    // dropped after the last one aims at index 3, less its own place, which gives 2. {2} already
    // stands last, so the same drop gives no operation.
    for (const auto& c : cases)
        EXPECT_EQ(bookmark_drop(c.dragged, c.before, 3), c.move)
            << c.dragged.size() << " " << (c.before ? c.before->size() : 0);
}

TEST(BookmarksTab, LongPageLabelsEndInAnEllipsisAndFit) {
    // Measuring a label needs a font, so the checks run inside a frame.
    testing::WidgetFrame ui;
    ui.frame([] {
        EXPECT_EQ(shortened_page_label("12"), "12");
        // Two hundred wide letters are far more than the 72 points hold, so this label has to be
        // cut.
        const std::string long_label(200, 'W');
        const auto started = std::chrono::steady_clock::now();
        const std::string shown = shortened_page_label(long_label);
        // The generous limit still catches a search for the prefix whose cost explodes with the
        // label's length.
        EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
        EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
        EXPECT_TRUE(page_label_fits(shown)) << shown;
        // The ellipsis takes three bytes in UTF-8, so dropping three bytes leaves the bare prefix,
        // which has to be the label's own beginning.
        EXPECT_TRUE(long_label.starts_with(shown.substr(0, shown.size() - 3)));
        // One more letter before the ellipsis must be too wide. Together with the fit above, this
        // pins the prefix to the longest possible one.
        EXPECT_FALSE(page_label_fits(shown.substr(0, shown.size() - 3) + "W\u2026"))
            << "the longest prefix that fits";

        // Cut between characters, never inside one.
        std::string accents;
        for (int i = 0; i < 100; ++i) accents += "\u00e9";
        const std::string cut = shortened_page_label(accents);
        EXPECT_TRUE(cut.ends_with("\u2026"));
        EXPECT_EQ((cut.size() - 3) % 2, 0u) << "whole two-byte characters";
    });
}

// The four flags stand for up, down, indent and outdent. Up and indent both need an earlier
// sibling, down needs a later one, and outdent needs a parent. So {1, 0} of 2 siblings can go down
// and out, but neither up nor in.
TEST(BookmarksTab, MovesFollowThePlaceAmongSiblings) {
    using Path = engine::OutlinePath;
    const struct {
        Path path;
        std::size_t siblings;
        BookmarkMoves moves;
    } cases[] = {
        {{0}, 3, {false, true, false, false}},   {{1}, 3, {true, true, true, false}},
        {{2}, 3, {true, false, true, false}},    {{0}, 1, {false, false, false, false}},
        {{1, 0}, 2, {false, true, false, true}}, {{3, 1, 1}, 2, {true, false, true, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(bookmark_moves(c.path, c.siblings), c.moves) << c.path.size() << c.path.back();
}

// One page and the outline
//   Alpha [Aone, Atwo (closed) [Deep]], Beta [Bone], Gamma
std::string outlined_pdf() {
    // The object numbers are reserved before any bookmark is written, because parents, children
    // and siblings refer to one another in both directions.
    render::fixtures::PdfBuilder pdf;
    const int catalog = pdf.reserve();
    const int tree = pdf.reserve();
    const int outlines = pdf.reserve();
    const int alpha = pdf.reserve(), aone = pdf.reserve(), atwo = pdf.reserve(),
              deep = pdf.reserve(), beta = pdf.reserve(), bone = pdf.reserve(),
              gamma = pdf.reserve();
    const int page = pdf.add("<< /Type /Page /Parent " + std::to_string(tree) +
                             " 0 R /MediaBox [0 0 200 100] >>");
    // Writes an indirect reference, so object 7 becomes "7 0 R".
    const auto r = [](int n) { return std::to_string(n) + " 0 R"; };
    const std::string dest = " /Dest [" + r(page) + " /Fit]";
    pdf.set(tree, "<< /Type /Pages /Kids [" + r(page) + "] /Count 1 >>");
    pdf.set(outlines,
            "<< /Type /Outlines /First " + r(alpha) + " /Last " + r(gamma) + " /Count 3 >>");
    // A positive /Count marks the item as open when the document is first shown, a negative one as
    // closed. Alpha therefore starts open, and Atwo with -1 hides Deep.
    pdf.set(alpha, "<< /Title (Alpha) /Parent " + r(outlines) + " /Next " + r(beta) + " /First " +
                       r(aone) + " /Last " + r(atwo) + " /Count 2" + dest + " >>");
    pdf.set(aone, "<< /Title (Aone) /Parent " + r(alpha) + " /Next " + r(atwo) + dest + " >>");
    pdf.set(atwo, "<< /Title (Atwo) /Parent " + r(alpha) + " /Prev " + r(aone) + " /First " +
                      r(deep) + " /Last " + r(deep) + " /Count -1" + dest + " >>");
    pdf.set(deep, "<< /Title (Deep) /Parent " + r(atwo) + dest + " >>");
    // Beta and Bone carry no /Dest, so the outline also holds bookmarks that lead to no page.
    pdf.set(beta, "<< /Title (Beta) /Parent " + r(outlines) + " /Prev " + r(alpha) + " /Next " +
                      r(gamma) + " /First " + r(bone) + " /Last " + r(bone) + " /Count 1 >>");
    pdf.set(bone, "<< /Title (Bone) /Parent " + r(beta) + " >>");
    pdf.set(gamma, "<< /Title (Gamma) /Parent " + r(outlines) + " /Prev " + r(beta) + dest + " >>");
    pdf.set(catalog, "<< /Type /Catalog /Pages " + r(tree) + " /Outlines " + r(outlines) + " >>");
    const std::vector<std::uint8_t> bytes = pdf.finish(catalog);
    return {bytes.begin(), bytes.end()};
}

// An app with the outlined document open in its one tab, drawn frame by frame in a 360 by 800
// window. Tests change the app, the stored memory or the mouse, call frame(), then read the logged
// text or the session.
struct BookmarkFrames {
    testing::WidgetFrame ui{false, ImVec2(360.0f, 800.0f)};
    App app = default_app();
    std::string texts;
    DocumentId id = 0;

    BookmarkFrames() {
        id =
            engine::testing::open_in(app.documents.engine, engine::testing::shared(outlined_pdf()));
        // Opening the document in the engine gives it a session but no tab here, so the tab is
        // added by hand and made the active one. Choosing the Bookmarks side panel then makes the
        // inspector draw the tree.
        app.documents.tabs.push_back(
            new_tab(id, session_pages(*session_of(app.documents, id)), app.documents.default_view));
        app.documents.active_tab = 0;
        app.workspace.side_panel = static_cast<std::uint8_t>(SidePanel::Bookmarks);
    }
    // The lookup is dereferenced unchecked, so `id` must name a document that is still open.
    engine::Session& session() { return *session_of(app.documents, id); }
    // Replaces `texts`, so it tells of the latest frame and nothing earlier.
    void frame() {
        ui.frame([&] { texts = logged_text([&] { show_inspector_panel(app); }); });
    }
    // Lists the titles found anywhere in the logged text, in the order of this fixed list and not
    // in drawing order. It works by substring, so no title may be part of another. The match is
    // case-sensitive, so a search text such as "deep" is not taken for the row "Deep".
    std::string shown() const {
        std::string out;
        for (const char* title : {"Alpha", "Aone", "Atwo", "Deep", "Beta", "Bone", "Gamma"})
            if (texts.find(title) != std::string::npos)
                out += std::string(out.empty() ? "" : " ") + title;
        return out;
    }
    // Stores a level under the document's own "bookmark_expand" key, the place from which the tab
    // takes a request of the options menu, then draws the frame that carries it out. The id and
    // the value's type must match what the tab reads.
    void expand(std::uint32_t level) {
        memory_insert(ui.context(), memory_id(std::to_string(id), memory_id("bookmark_expand")),
                      level);
        frame();
    }
    // Works like expand(), with the search text stored under "bookmark_search" for the same
    // document.
    void search(const std::string& text) {
        memory_insert(ui.context(), memory_id(std::to_string(id), memory_id("bookmark_search")),
                      text, MemoryLife::Context);
        frame();
    }
};

TEST(BookmarksTabFrames, OpenStatesAndExpandLevels) {
    BookmarkFrames f;
    // A failed parse of the outline would make the checks below meaningless, so the test stops
    // here unless Alpha, Beta and Gamma were read.
    ASSERT_EQ(f.session().structure.inspected.outline.size(), 3u);
    f.frame();
    EXPECT_EQ(f.shown(), "Alpha Aone Atwo Beta Bone Gamma")
        << "a closed item keeps its children hidden";
    // The largest level lies deeper than any branch, so it opens the whole tree.
    f.expand(std::numeric_limits<std::uint32_t>::max());
    EXPECT_EQ(f.shown(), "Alpha Aone Atwo Deep Beta Bone Gamma");
    // Branches above the given level open and the rest close. Level 1 opens Alpha and Beta at
    // depth 0 and closes Atwo at depth 1, and level 0 closes them all.
    f.expand(1);
    EXPECT_EQ(f.shown(), "Alpha Aone Atwo Beta Bone Gamma");
    f.expand(0);
    EXPECT_EQ(f.shown(), "Alpha Beta Gamma");
    // No new level is stored before this frame, so what it shows comes from the remembered open
    // states.
    f.frame();
    EXPECT_EQ(f.shown(), "Alpha Beta Gamma") << "the states stay";
}

// Each row is a list item named by its title; a row with children has a
// chevron button that says what a click on it does to which bookmark, and
// a click where the widget tree puts it does that.
TEST(BookmarksTabFrames, RowsAndChevronsTellTheWidgetTreeTheirNames) {
    const struct {
        const char* chevron;
        const char* shown_after_click;
    } cases[] = {
        {"Expand Atwo", "Alpha Aone Atwo Deep Beta Bone Gamma"},
        {"Collapse Alpha", "Alpha Beta Bone Gamma"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chevron);
        // A fresh fixture for each case keeps one click's open states from reaching the next case.
        BookmarkFrames f;
        f.frame();
        const testing::RecordedWidgets recorded =
            testing::recorded_widgets(f.ui.context(), [&] { f.frame(); });
        for (const char* title : {"Alpha", "Aone", "Atwo", "Beta", "Bone", "Gamma"}) {
            const WidgetNode* row = recorded.only(WidgetRole::ListItem, title);
            ASSERT_NE(row, nullptr) << title;
            EXPECT_TRUE(row->clickable && row->focusable) << title;
        }
        EXPECT_TRUE(recorded.named(WidgetRole::Button, "Expand Gamma").empty()) << "no children";
        const WidgetNode* chevron = recorded.only(WidgetRole::Button, c.chevron);
        ASSERT_NE(chevron, nullptr);
        testing::click_in_frames(testing::centre_of(*chevron), [&] { f.frame(); });
        // A row reads its open state while it is drawn, so one more frame makes sure that the
        // logged text follows the click.
        f.frame();
        EXPECT_EQ(f.shown(), c.shown_after_click);
    }
}

TEST(BookmarksTabFrames, TheHeaderButtonsRunCloseOptionsNewFromTheRight) {
    BookmarkFrames f;
    f.frame();
    const testing::RecordedWidgets recorded =
        testing::recorded_widgets(f.ui.context(), [&] { f.frame(); });
    // The button's name includes its shortcut, so the expected label is built from the same text
    // and command instead of being spelled out.
    const std::string new_label =
        label_with_shortcut(f.ui.context(), "New bookmark ({key})", "bookmark.add");
    // Starts to the right of any button, so the first comparison passes. The labels below then run
    // from right to left.
    double right = 1e9;
    for (const std::string& label : {std::string("Close"), std::string("Bookmark options"),
                                     new_label}) {
        const WidgetNode* button = recorded.only(WidgetRole::Button, label);
        ASSERT_TRUE(button && button->bounds) << label;
        // Compares this button's right edge with the left edge of the one before, so overlapping
        // buttons fail as well as swapped ones.
        EXPECT_LT(button->bounds->x1, right) << label << " left of the one before";
        right = button->bounds->x0;
    }
}

TEST(BookmarksTabFrames, SearchKeepsMatchesWithTheirAncestorsOrSaysNoMatches) {
    BookmarkFrames f;
    f.search("deep");
    // Atwo is closed in the document, so the search has to open it to bring Deep into view. The
    // lower-case text also shows that matching ignores case.
    EXPECT_EQ(f.shown(), "Alpha Atwo Deep") << "ancestors open, their other children hidden";
    f.search("nothing like it");
    EXPECT_NE(f.texts.find("No matches."), std::string::npos) << f.texts;
    EXPECT_EQ(f.shown(), "");
}

// The inspector's panel window, where the header row and the search stand.
ImGuiWindow* inspector_window() {
    // Dear ImGui builds a child window's name from its parent's, so the scrolling body's name can
    // contain "inspector-panel" too. The second condition skips it. The window is listed once a
    // frame has drawn it, so call this after frame().
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).find("inspector-panel") != std::string_view::npos &&
            std::string_view(window->Name).find("navigation-body") == std::string_view::npos)
            return window;
    return nullptr;
}

TEST(BookmarksTabFrames, TheSearchClearButtonClearsAndLeavesThePanelOpen) {
    BookmarkFrames f;
    // Gives the Clear button something to clear, and draws the frame that creates the window
    // looked up below.
    f.search("deep");
    testing::ItemFinder finder(f.ui, [&] { show_inspector_panel(f.app); });
    ImGuiWindow* window = inspector_window();
    ASSERT_TRUE(window);
    // The header's close button, then, straight below it, the first item
    // at the end of the search row.
    const auto close = finder.find(testing::item_id(window, {}, "x##icon"), {0, 0}, {360, 40});
    ASSERT_TRUE(close);
    std::optional<ImVec2> clear;
    ImGuiIO& io = ImGui::GetIO();
    // The scan starts on the close button itself. An item counts as the Clear button only after
    // the pointer has passed a spot with nothing under it, or the first hit would be the close
    // button again.
    bool left_close = false;
    for (float y = close->y; y < close->y + 120.0f && !clear; y += 2.0f) {
        // What the pointer is over is known once a frame has run with the new position, so each
        // step of 2 points draws one.
        io.MousePos = ImVec2(close->x, y);
        finder.frame();
        const bool over = ImGui::GetCurrentContext()->HoveredId != 0;
        if (!over) left_close = true;
        if (over && left_close) clear = io.MousePos;
    }
    ASSERT_TRUE(clear) << "a clear button beside the search";
    finder.click(*clear);
    finder.frame();
    // Reads the stored text back under the same key that search() writes.
    const std::string* search = memory_get<std::string>(
        f.ui.context(), memory_id(std::to_string(f.id), memory_id("bookmark_search")));
    ASSERT_TRUE(search);
    EXPECT_EQ(*search, "") << "the clear button empties the search";
    EXPECT_EQ(f.app.workspace.side_panel, static_cast<std::uint8_t>(SidePanel::Bookmarks))
        << "and the panel stays";
}

TEST(BookmarksTabFrames, ARenameBoxClosesWhenItsBookmarkOrTheDocumentChanged) {
    // The count right after opening, taken from a throwaway fixture. The fixtures below open the
    // same document, so they start with the same count.
    const std::uint64_t edits = BookmarkFrames().session().edit_count;
    // {0, 1} is Atwo, which exists. {0, 1, 5} asks for a sixth child where Atwo has one, and {9}
    // for a tenth top-level bookmark of three. In the last case the path is good, but the count
    // differs from the session's, as it would after an edit made while the box was open.
    const struct {
        engine::OutlinePath path;
        std::uint64_t edit_count;
        bool stays;
    } cases[] = {
        {{0, 1}, edits, true},
        {{0, 1, 5}, edits, false},
        {{9}, edits, false},
        {{0, 1}, edits + 1, false},
    };
    for (const auto& c : cases) {
        BookmarkFrames f;
        f.app.panels.bookmark_rename = BookmarkRename{c.path, "Renamed", c.edit_count};
        f.frame();
        EXPECT_EQ(f.app.panels.bookmark_rename.has_value(), c.stays) << c.path.size();
        // Closing the box drops the typed "Renamed" without making an edit, so there is nothing to
        // undo.
        EXPECT_EQ(f.session().undo.size(), 0u) << "nothing is written";
    }
}

TEST(BookmarksTabFrames, ANewBookmarkOpensItsRenameBoxWhichStaysOpen) {
    BookmarkFrames f;
    f.frame();
    InspectorRequests requests;
    // "New bookmark" goes through the request slot and the engine adds it.
    requests.bookmark = BookmarkOp{BookmarkOp::Kind::NewBookmark, {}, {}};
    // Adds the bookmark and opens its rename box. The box must hold a path and an edit count that
    // match the session after the insertion, or the next frame would close it as in the test
    // above.
    carry_out_inspector_requests(f.app, f.id, std::move(requests));
    EXPECT_EQ(f.session().structure.inspected.outline.size(), 4u);
    ASSERT_TRUE(f.app.panels.bookmark_rename);
    f.frame();
    EXPECT_TRUE(f.app.panels.bookmark_rename) << "the new bookmark's box stays open";
}

TEST(BookmarksTabFrames, DraggingARowBelowTheLastMovesItThereAsOneEdit) {
    BookmarkFrames f;
    ImGuiIO& io = ImGui::GetIO();
    f.frame();
    // The first row is where the pointer first turns into the pointing hand.
    std::optional<float> first_row;
    // Moves down the panel in steps of 2 points until the pointer's shape changes, so the test
    // does not depend on the exact height of the header and the search row.
    for (float y = 0.0f; y < 300.0f && !first_row; y += 2.0f) {
        io.MousePos = ImVec2(200.0f, y);
        f.frame();
        if (frame_pointer_shape(ImGui::GetCurrentContext()) == PointerShape::PointingHand)
            first_row = y + 6.0f;
    }
    ASSERT_TRUE(first_row) << "Alpha's row";
    // The button goes down in a frame of its own, while the pointer still rests on Alpha, so that
    // the drag belongs to that row.
    io.MouseDown[0] = true;
    f.frame();
    // Steps of 40 points carry the pointer past Gamma. No drawn row then has its middle below the
    // pointer, which means a drop after the last top-level bookmark.
    for (float y = *first_row; y < 790.0f; y += 40.0f) {
        io.MousePos = ImVec2(200.0f, y);
        f.frame();
    }
    EXPECT_TRUE(f.app.panels.dragged_bookmark);
    EXPECT_EQ(f.session().undo.size(), 0u) << "nothing moves while the row is dragged";
    // The drop happens on release. The two frames let it be carried out before the outline and the
    // undo list are checked.
    io.MouseDown[0] = false;
    f.frame();
    f.frame();
    EXPECT_FALSE(f.app.panels.dragged_bookmark);
    ASSERT_EQ(f.session().undo.size(), 1u);
    EXPECT_EQ(f.session().undo.back().label.text, "Move bookmark");
    std::string top;
    // Reads the top level alone. Alpha leaves index 0 and lands after the last of three, so it
    // ends at index 2.
    for (const inspect::OutlineNode& node : f.session().structure.inspected.outline)
        top += (top.empty() ? "" : " ") + node.title;
    EXPECT_EQ(top, "Beta Gamma Alpha");
}

TEST(BookmarksTabFrames, ASecondaryClickOnEachRowOpensOneMenu) {
    BookmarkFrames f;
    ImGuiIO& io = ImGui::GetIO();
    // Down the panel: every row that takes a secondary click opens exactly
    // one menu (a parent's and its children's rows have ids of their own).
    int menus = 0;
    // Steps of 8 points are smaller than a row's height, so no row is passed over.
    for (float y = 40.0f; y < 400.0f; y += 8.0f) {
        io.MousePos = ImVec2(200.0f, y);
        f.frame();
        io.MouseDown[1] = true;
        f.frame();
        io.MouseDown[1] = false;
        f.frame();
        f.frame();
        const auto& popups = ImGui::GetCurrentContext()->OpenPopupStack;
        EXPECT_LE(popups.Size, 1) << y;
        menus += popups.Size;
        // The primary click lands outside the window, so it closes the menu without choosing an
        // item or pressing a row.
        io.MousePos = ImVec2(-50.0f, -50.0f);
        io.MouseDown[0] = true;
        f.frame();
        io.MouseDown[0] = false;
        f.frame();
        EXPECT_EQ(ImGui::GetCurrentContext()->OpenPopupStack.Size, 0)
            << "a click elsewhere closes it";
    }
    EXPECT_GE(menus, 6) << "each of the six rows shown opens its menu";
}

// The navigation panel's scrolling body.
ImGuiWindow* panel_body_window() {
    // Dear ImGui lists the window once it has been drawn, so a frame must have run or the result
    // is null.
    for (ImGuiWindow* window : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(window->Name).find("navigation-body") != std::string_view::npos)
            return window;
    return nullptr;
}

// Top-level bookmarks "<1>" to "<n>", every tenth with a title long enough
// to wrap in the panel, and "<1>" with one child "<1.1>".
std::vector<inspect::OutlineNode> numbered_outline(std::size_t n) {
    // `n` must be at least 1, since the first bookmark is given a child without a check.
    std::vector<inspect::OutlineNode> outline(n);
    for (std::size_t i = 0; i < n; ++i) {
        outline[i].title = "<" + std::to_string(i + 1) + ">";
        // Index 9 is "<10>", index 19 is "<20>" and so on. Their wrapped titles make rows of
        // unequal height, so a row's place can't be found by multiplying.
        if (i % 10 == 9) outline[i].title += " and a title that runs on past the panel's edge";
    }
    outline[0].children.resize(1);
    outline[0].children[0].title = "<1.1>";
    return outline;
}

// The brackets make the match exact: "<1>" is found neither in "<10>" nor in "<1.1>".
bool shows(const std::string& texts, std::size_t number) {
    return texts.find("<" + std::to_string(number) + ">") != std::string::npos;
}

TEST(BookmarksTabFrames, OnlyTheRowsInViewAreDrawnAndScrollingReachesEveryOne) {
    BookmarkFrames f;
    constexpr std::size_t kRows = 3'000;
    // The outline is put straight into the session, with no PDF behind it and no edit recorded.
    f.session().structure.inspected.outline = numbered_outline(kRows);
    f.frame();
    f.frame();
    EXPECT_TRUE(shows(f.texts, 1) && shows(f.texts, 5)) << f.texts.substr(0, 200);
    EXPECT_NE(f.texts.find("<1.1>"), std::string::npos) << "a top-level branch shows open";
    EXPECT_FALSE(shows(f.texts, 200)) << "a row far below the view";
    // The window is at most 800 points high, so the scroll range checked below must exceed 28 *
    // 3000 - 800 = 83,200 points. A list that counted just its drawn rows would fall far short.
    ImGuiWindow* body = panel_body_window();
    ASSERT_NE(body, nullptr);
    // Every row is counted in the list's height: 28 points at least each.
    EXPECT_GT(body->ScrollMax.y, 28.0f * kRows - 800.0f);

    // Scrolled to the end: the last rows show, the first no longer.
    ImGui::SetScrollY(body, body->ScrollMax.y);
    f.frame();
    f.frame();
    // Drawing the rows at the end can change the list's measured height, so the scroll is set
    // again from the current maximum.
    ImGui::SetScrollY(body, body->ScrollMax.y);
    f.frame();
    EXPECT_TRUE(shows(f.texts, kRows)) << f.texts.substr(0, 200);
    EXPECT_FALSE(shows(f.texts, 1));

    // Half way: the rows shown follow one another without a gap.
    ImGui::SetScrollY(body, body->ScrollMax.y / 2);
    f.frame();
    std::vector<std::size_t> numbers;
    for (std::size_t i = 1; i <= kRows; ++i)
        if (shows(f.texts, i)) numbers.push_back(i);
    ASSERT_GE(numbers.size(), 10u) << f.texts.substr(0, 200);
    // Without gaps, the last number less the first plus one equals the count. Rows 1490 to 1510,
    // for example, are 21 rows.
    EXPECT_EQ(numbers.back() - numbers.front() + 1, numbers.size());
    // The rows must come from the middle half, between 750 and 2250. The range is wide because
    // rows differ in height, so half the scroll range need not fall on row 1500.
    EXPECT_GT(numbers.front(), kRows / 4);
    EXPECT_LT(numbers.back(), kRows * 3 / 4);
}

TEST(BookmarksTabFrames, ARenameBoxOutOfViewIsBroughtIntoViewWithTheKeyboard) {
    BookmarkFrames f;
    f.session().structure.inspected.outline = numbered_outline(2'000);
    f.frame();
    // Paths count from 0, so {1'499} is the bookmark titled "<1500>". The session's present edit
    // count keeps the box from being closed as out of date.
    f.app.panels.bookmark_rename = BookmarkRename{{1'499}, "<1500>", f.session().edit_count};
    // Several frames give the list time to scroll to the row and the field time to take the
    // keyboard.
    for (int i = 0; i < 3; ++i) f.frame();
    ASSERT_TRUE(f.app.panels.bookmark_rename) << "the box stays open";
    EXPECT_NE(ImGui::GetActiveID(), 0u) << "its field has the keyboard";
    // Dear ImGui logs an input field's text between braces, so this finds the rename field and not
    // a plain row with the same title.
    EXPECT_NE(f.texts.find("{ <1500> }"), std::string::npos) << "its field is in view: " << f.texts;
    EXPECT_TRUE(shows(f.texts, 1'499)) << "beside the rows around it";
    EXPECT_FALSE(shows(f.texts, 1));
}

}  // namespace
}  // namespace ts::ui
