// Text regions with the edit tool: which part of a region the pointer
// grabs, when the regions are outlined, and real drags over a page made by
// the tests.
#include "ui/editing/text_regions_step.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "edit/testing/object_pages.hpp"
#include "engine/save_session.hpp"
#include "engine/session_queries.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/document_files/closing.hpp"
#include "ui/document_files/saving.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/recorded_widgets.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

// Handed out by reference, so the vector is a static that outlives the call; the case table below
// stores references to it. At 8 points wide, a quarter is 2, so the left edge is grabbed up to x =
// 102 and the right from 106, which leaves the middle to the body.
const std::vector<ViewRect>& narrow_region() {
    static const std::vector<ViewRect> narrow{{100, 100, 108, 130}};
    return narrow;
}

TEST(TextRegionHit, EdgesBodiesAndTies) {
    // A quarter of 20 is 5, below the limit of 6, so the left edge answers from 94 to 105 and the
    // right from 115 to 126. The cases sit on both sides of these borders.
    const std::vector<ViewRect> wide{{100, 100, 120, 130}};  // 20 points wide
    // Only a region without width is near both edges at once.
    const std::vector<ViewRect> line{{100, 100, 100, 130}};
    // `rects` is a reference, so the vectors in the table must outlive it: two are locals declared
    // ahead of the table, the third is a static. A temporary vector returned by a function would
    // not do here.
    struct Case {
        const char* name;
        const std::vector<ViewRect>& rects;
        float x, y;
        bool edges;
        RegionPart part;
    };
    // A y of 115 is the middle of the regions' height, so those rows depend on x alone. The rows
    // at 94 and 93 keep x near the left edge and test the reach above the top: 100 - 94 = 6 still
    // counts, 7 does not.
    const Case cases[] = {
        {"3 right of the left edge, 17 left of the right", wide, 103, 115, true,
         RegionPart::LeftEdge},
        {"5 inside the left edge (a quarter of 20)", wide, 105, 115, true, RegionPart::LeftEdge},
        {"6 inside is past the quarter", wide, 106, 115, true, RegionPart::Body},
        {"6 outside the right edge", wide, 126, 115, true, RegionPart::RightEdge},
        {"7 outside the right edge", wide, 127, 115, true, RegionPart::None},
        {"level with the region 6 above its top", wide, 101, 94, true, RegionPart::LeftEdge},
        {"7 above its top", wide, 101, 93, true, RegionPart::None},
        {"on a region without width: a tie, the left wins", line, 100, 115, true,
         RegionPart::LeftEdge},
        {"right of a region without width", line, 101, 115, true, RegionPart::RightEdge},
        {"left of a region without width", line, 99, 115, true, RegionPart::LeftEdge},
        {"the middle of 8 points is the body", narrow_region(), 104, 115, true, RegionPart::Body},
        {"2 inside an 8 point region (a quarter)", narrow_region(), 102, 115, true,
         RegionPart::LeftEdge},
        {"no edges: the edge point is the body", wide, 103, 115, false, RegionPart::Body},
        {"no edges: outside is nothing", wide, 98, 115, false, RegionPart::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compares the part and leaves the index aside, since each list in the table holds a
        // single region.
        EXPECT_EQ(text_region_hit(c.rects, c.x, c.y, c.edges).second, c.part);
    }
    // Overlapping regions: the last listed answers first.
    const std::vector<ViewRect> stacked{{0, 0, 100, 100}, {40, 40, 60, 60}};
    // The point lies in both rectangles, so here the index matters as well: 1 is the smaller
    // region's place in the list, although region 0 also contains the point.
    EXPECT_EQ(text_region_hit(stacked, 50, 50, false),
              (std::pair<std::uint64_t, RegionPart>{1, RegionPart::Body}));
}

// The caret of a click that opens a paragraph: two lines, the second of two
// pieces, shown at twice the size with its top left at (10, 20).
TEST(TextOffsetAt, TheCharacterUnderTheClick) {
    // Bytes 0 to 10 are the first line, 11 is the line break, 12 to 15 "Link" and 16 to 20 "
    // here". The pieces' end offsets are exclusive, and each piece gives every character 10 units
    // (110 for 11, 40 for 4, 50 for 5), which makes the expected offsets easy to work out. Page y
    // runs upwards, so the first line has the larger y values.
    edit::TextRegion region;
    region.text = "Lorem ipsum\nLink here";
    region.bbox = {100, 500, 210, 524};
    region.pieces = {{0, 11, 0, {100, 512, 210, 524}},
                     {12, 16, 1, {100, 500, 140, 512}},
                     {16, 21, 2, {150, 500, 200, 512}}};
    // 220 by 48 on the screen for a box of 110 by 24, so one character is 20 screen points wide
    // and a screen x of 10 + 2 * n means n units into the region.
    const ViewRect shown{10, 20, 230, 68};
    // The x of 10 + 2 * 48 is 148 on the page, between the pieces ending at 140 and starting at
    // 150; 150 is nearer, so the answer is that piece's start, 16. With 2 * 99 the point is 49
    // units into the last piece, 4.9 characters, which rounds to its end: 16 + 5 = 21. A y of 60
    // is 20 units below the top, at 504, inside the second line.
    const struct {
        const char* name;
        ViewPoint point;
        std::size_t offset;
    } cases[] = {
        {"the start of the first word", {11, 30}, 0},
        {"inside \"ipsum\"", {10 + 2 * 70, 25}, 7},
        {"the first line's end", {229, 30}, 11},
        {"the second line's first piece", {10 + 2 * 20, 60}, 14},
        {"between the pieces, nearer the second", {10 + 2 * 48, 60}, 16},
        {"the second piece's end", {10 + 2 * 99, 60}, 21},
    };
    for (const auto& c : cases)
        EXPECT_EQ(text_offset_at(region, shown, c.point), c.offset) << c.name;
    // A default region has no pieces to measure against, so there is no offset at all, which
    // callers must tell apart from offset 0.
    EXPECT_FALSE(text_offset_at(edit::TextRegion{}, shown, {20, 30}));
    // Left and right are both 10, so the rectangle has no width and a screen distance can't be
    // scaled back to the page.
    EXPECT_FALSE(text_offset_at(region, ViewRect{10, 20, 10, 68}, {20, 30}));
}

TEST(TextRegionDrag, EdgesStopTwelvePointsFromEachOther) {
    const ViewRect r{100, 100, 200, 120};
    struct Case {
        RegionPart part;
        ViewPoint by;
        ViewRect expected;
    };
    // The body follows both directions, while the edges ignore the vertical part: the 40 in the
    // second case changes nothing. The two long drags show the limit: the left edge stops at 200 -
    // 12 = 188 and the right at 100 + 12 = 112, rather than crossing the other edge.
    for (const Case& c : {
             Case{RegionPart::Body, {10, -5}, {110, 95, 210, 115}},
             Case{RegionPart::LeftEdge, {-30, 40}, {70, 100, 200, 120}},
             Case{RegionPart::LeftEdge, {500, 0}, {188, 100, 200, 120}},
             Case{RegionPart::RightEdge, {-500, 0}, {100, 100, 112, 120}},
             Case{RegionPart::RightEdge, {25, 0}, {100, 100, 225, 120}},
         }) {
        EXPECT_EQ(dragged_region_rect(r, c.part, c.by), c.expected);
    }
}

// A paragraph of four short lines, and the image of the object page.
constexpr const char* kParagraph =
    "BT /F1 12 Tf 14 TL 1 0 0 1 100 600 Tm (one two three) Tj T* (four five six) Tj "
    "T* (seven eight nine) Tj T* (ten eleven twelve) Tj ET";

// Runs the whole app on a one-page PDF written to a test folder, with the edit tool chosen. The
// helpers send pointer and keyboard input and then draw frames, since input has an effect once a
// frame has handled it; the tests then compare the tab's editing record with the document in the
// engine.
struct RegionFrames {
    // Declared before `frames`, so it is destroyed after it: members go in reverse order, and the
    // app is gone before the folder its document was opened from.
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // The app must have drawn the page before the constructor returns, because region_on_screen
    // reads the page's place on the screen from the tab's view. A `rotate` of 0 leaves the page as
    // it is built.
    explicit RegionFrames(std::uint16_t rotate = 0, const char* content = kParagraph) {
        std::string page = edit::testing::object_page(content);
        // The rotation is put in right behind the media box, which must appear in the page exactly
        // as spelled here; otherwise find gives npos and replace throws. The qpdf run below then
        // writes the changed text out as a new file.
        if (rotate) {
            const std::string box = "/MediaBox [0 0 612 792]";
            page.replace(page.find(box), box.size(), box + " /Rotate " + std::to_string(rotate));
        }
        const auto raw = folder.path() / "raw.pdf";
        const auto path = file();
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement, before qpdf reads it.
        std::ofstream(raw, std::ios::binary) << page;
        // With --warning-exit-0 qpdf reports success when it had only warnings about the hand-made
        // input. The exit code is looked up in the returned text, which is also why words_only
        // cuts an "exit" line off the end.
        const std::string out = testing::command_output("qpdf --warning-exit-0 '" + raw.string() +
                                                        "' '" + path.string() + "'");
        // An EXPECT because GoogleTest's ASSERT macros return from the function and can't be used
        // in a constructor.
        EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
        open_paths(area_scope(app), path.string());
        app.workspace.page_tool = PageTool::EditText;
        frames.start();
        frames.frame();
    }
    std::filesystem::path file() const { return folder.path() / "regions.pdf"; }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    const engine::Session& session() { return *session_of(app.documents, tab().document_id); }
    // Asks the engine each time instead of the tab's cache, so a test sees what the document holds
    // now. The list is returned by value: keep a copy of a region, not a reference into the
    // temporary.
    std::vector<edit::TextRegion> regions() { return engine::page_text_regions(session(), 0); }
    // Where region `i` is drawn at present. Call it again after a move or a resize, since an
    // earlier result still gives the old place.
    ViewRect region_on_screen(std::size_t i) {
        const PageScreenRect& shown = tab().view.page_screen_rects.at(0);
        const PageInfo& info = tab().pages[0];
        const PageGeometry geometry{shown.rect, {info.width, info.height}, 0};
        const cos::Rect b = regions().at(i).bbox;
        const ViewRect r = to_page_fraction(geometry, info,
                                            {static_cast<float>(b.x0), static_cast<float>(b.y0),
                                             static_cast<float>(b.x1), static_cast<float>(b.y1)});
        // Page y grows upwards and screen y downwards, and a turned page swaps directions too, so
        // the mapped corners can come out in reverse order. Sorting them gives a rectangle with
        // min below max, which the middle and edge points in the tests rely on.
        return {std::min(r.min_x, r.max_x), std::min(r.min_y, r.max_y), std::max(r.min_x, r.max_x),
                std::max(r.min_y, r.max_y)};
    }
    // Holds the button over nine frames, at t = 0, 1/8 and so on up to 1, so the press lands
    // exactly on `from` and the last held position is `to`. A drag of 200 points thus goes in
    // steps of 25. With `from` equal to `to` it is a press that never moves.
    void drag(ImVec2 from, ImVec2 to) {
        constexpr int kSteps = 8;
        for (int i = 0; i <= kSteps; ++i) {
            const float t = static_cast<float>(i) / kSteps;
            frames.shell.hold_pointer(
                ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            frames.frame();
        }
        // Moving without holding is the release. It happens at `to`, so it adds no distance to the
        // drag.
        frames.shell.move_pointer(to);
        frames.frame();
        frames.frame();
    }
    // A click in the middle of region `i`.
    void click_into_region(std::size_t i) {
        const ViewRect r = region_on_screen(i);
        const ImVec2 inside{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
        frames.shell.click(inside);
        frames.frame();
        // Releases at the very point of the press; a release elsewhere could be taken for a drag
        // of the region instead of a click.
        frames.shell.move_pointer(inside);
        frames.frame();
    }
    // A click on empty page space 120 points below region `i`, which lets
    // the field go.
    void click_below_region(std::size_t i) {
        // Relies on the page having nothing 120 screen points under the region. Over another
        // region the click would open that one.
        const ViewRect r = region_on_screen(i);
        const ImVec2 below{(r.min_x + r.max_x) / 2, r.max_y + 120};
        frames.shell.click(below);
        frames.frame();
        frames.shell.move_pointer(below);
        frames.frame();
    }
    // A click on region i, then `typed` at the end of its text.
    void type_into_region(std::size_t i, const char* typed) {
        // Each step needs its own frame: the click opens the editor, the next frame gives the
        // field the keyboard, End takes the caret away from where the click put it, and then the
        // characters arrive. On return the text is in the open field and not yet in the document.
        click_into_region(i);
        // A failed ASSERT leaves this helper but not the test that called it, so the test's own
        // checks still run afterwards.
        ASSERT_TRUE(tool_record<EditingTabRecord>(tab()).text_edit);
        frames.frame();  // the field takes the keyboard
        frames.shell.press_key(ImGuiKey_End);
        frames.frame();
        ImGui::GetIO().AddInputCharactersUTF8(typed);
        frames.frame();
        ASSERT_TRUE(tool_record<EditingTabRecord>(tab()).text_edit);
        EXPECT_NE(tool_record<EditingTabRecord>(tab()).text_edit->text.find(typed),
                  std::string::npos)
            << tool_record<EditingTabRecord>(tab()).text_edit->text;
    }
    // Saves a rewritten copy next to the opened file, has qpdf check its structure and returns
    // what pdftotext reads from it. This looks at the PDF from outside the engine, so an error
    // shared by the engine's reading and writing would still show. The opened file, regions.pdf,
    // is not touched.
    std::string page_text() {
        const auto saved = engine::save_rewritten(app.documents.engine, tab().document_id);
        EXPECT_TRUE(saved.has_value());
        const auto path = folder.path() / "saved.pdf";
        if (saved)
            std::ofstream(path, std::ios::binary)
                .write(reinterpret_cast<const char*>((*saved)->data()),
                       static_cast<std::streamsize>((*saved)->size()));
        const std::string check = testing::command_output("qpdf --check '" + path.string() + "'");
        EXPECT_NE(check.find("exit 0"), std::string::npos) << check;
        return testing::command_output("pdftotext -layout '" + path.string() + "' -");
    }
};

// Puts text on one line with single spaces, so that two page texts compare equal when only the
// line breaks or the layout differ. "  one\n two \nexit 0" becomes "one two".
std::string words_only(std::string text) {
    std::string out;
    bool space = false;
    // Cuts at the last "\nexit", so an earlier line of the page that starts with that word stays.
    // Without a match rfind gives npos and substr keeps the whole text.
    for (const char c : text.substr(0, text.rfind("\nexit"))) {
        // The cast is needed because isspace is undefined for negative values, which the bytes of
        // non-ASCII text are where char is signed.
        if (std::isspace(static_cast<unsigned char>(c))) {
            // A space is noted here and written only ahead of the next word, so leading and
            // trailing white space leave nothing behind.
            space = !out.empty();
            continue;
        }
        if (space) out += ' ';
        space = false;
        out += c;
    }
    return out;
}

TEST(TextRegionDrag, WideningARegionKeepsItsTextRewrapped) {
    RegionFrames f;
    ASSERT_EQ(f.regions().size(), 1u);
    const edit::TextRegion before = f.regions()[0];
    const std::string text_before = words_only(f.page_text());
    ASSERT_NE(text_before.find("one two three four five six"), std::string::npos) << text_before;
    const ViewRect r = f.region_on_screen(0);
    // One point outside the right edge, within the 6 that still grab it, and at mid height so that
    // the edge is what answers.
    const ImVec2 edge{r.max_x + 1, (r.min_y + r.max_y) / 2};
    f.drag(edge, {edge.x + 200, edge.y});
    const edit::TextRegion after = f.regions().at(0);
    // The label tells the two results of a drag apart: an edge drag rewrites the text, while a
    // body drag is labelled "Move object".
    EXPECT_EQ(f.session().undo.back().label.text, "Edit text");
    // The drag is 200 points on the screen, which is another length in page units depending on the
    // zoom, and lines break at words before the new edge. So the check asks for a clear gain of 50
    // rather than an exact width.
    EXPECT_GT(after.bbox.x1 - after.bbox.x0, before.bbox.x1 - before.bbox.x0 + 50)
        << "the lines run wider";
    EXPECT_LT(after.lines.size(), before.lines.size()) << "fewer lines once re-wrapped";
    EXPECT_NEAR(after.bbox.x0, before.bbox.x0, 0.5) << "the left edge stays";
    EXPECT_EQ(words_only(f.page_text()), text_before) << "every word kept, in order";
}

TEST(TextRegionDrag, AMoveIsOneObjectAndAReleaseAtTheStartNothing) {
    RegionFrames f;
    const ViewRect r = f.region_on_screen(0);
    const ImVec2 inside{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
    // Counted before both drags, so the one check after them covers the two: the first must add
    // exactly one edit and the second none.
    const std::uint64_t edits = f.session().edit_count;
    f.drag(inside, {inside.x + 30, inside.y});
    // The region has moved 30 points by now, so this presses in its middle again and lets go
    // without having moved.
    f.drag({inside.x + 30, inside.y}, {inside.x + 30, inside.y});
    ASSERT_EQ(f.session().edit_count, edits + 1) << "a drag back to its start makes no edit";
    EXPECT_EQ(f.session().undo.back().label.text, "Move object");
    const ViewRect moved = f.region_on_screen(0);
    EXPECT_NEAR(moved.min_x - r.min_x, 30.0f, 1.0f);
}

TEST(TextRegionDrag, ARotatedPageOnlyMovesRegions) {
    RegionFrames f(90);
    const ViewRect r = f.region_on_screen(0);
    // The edge of a page turned a quarter moves the region instead.
    const ImVec2 edge{r.max_x - 1, (r.min_y + r.max_y) / 2};
    // In page units, where a resize would show. An unchanged width together with the "Move object"
    // label proves that the edge point acted as the body.
    const double width = f.regions().at(0).bbox.x1 - f.regions().at(0).bbox.x0;
    f.drag(edge, {edge.x + 20, edge.y});
    ASSERT_FALSE(f.session().undo.empty());
    EXPECT_EQ(f.session().undo.back().label.text, "Move object");
    EXPECT_NEAR(f.regions().at(0).bbox.x1 - f.regions().at(0).bbox.x0, width, 0.5);
}

TEST(TextRegionDrag, AnEditElsewhereDropsTheDrag) {
    RegionFrames f;
    const ViewRect r = f.region_on_screen(0);
    const ImVec2 inside{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
    // Five held frames move the pointer 20 points and leave the button down, so the drag is still
    // under way when its record is changed below.
    for (int i = 0; i <= 4; ++i) {
        f.frames.shell.hold_pointer(ImVec2(inside.x + 5.0f * i, inside.y));
        f.frames.frame();
    }
    ASSERT_EQ(tool_record<EditingTabRecord>(f.tab()).text_region_drag.part, RegionPart::Body);
    // The drag's counter no longer equals the session's edit count, just as after a real edit made
    // while the button was held.
    ++tool_record<EditingTabRecord>(f.tab())
          .text_region_drag.edit_counter;  // as if the document changed meanwhile
    const std::uint64_t edits = f.session().edit_count;
    // The release is 40 points from the press, enough for a move if the drag were still valid; the
    // unchanged edit count shows that it was given up.
    f.frames.shell.move_pointer(ImVec2(inside.x + 40, inside.y));
    f.frames.frame();
    f.frames.frame();
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_region_drag.part, RegionPart::None);
    EXPECT_EQ(f.session().edit_count, edits);
}

TEST(TextRegionClick, AClickOpensTheRegionInTheEditor) {
    RegionFrames f;
    f.click_into_region(0);
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit);
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->paragraph, 0u);
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->text, f.regions()[0].text);
    EXPECT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit->multi_line);
}

TEST(TextRegionClick, TypedTextIsCommittedWhenTheFieldLetsGo) {
    RegionFrames f;
    f.type_into_region(0, " thirteen");
    // Taken after the typing, so the one edit expected below is the commit, with all nine typed
    // characters in it.
    const std::uint64_t edits = f.session().edit_count;
    f.click_below_region(0);
    EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).text_edit);
    ASSERT_EQ(f.session().edit_count, edits + 1);
    EXPECT_EQ(f.session().undo.back().label.text, "Edit text");
    EXPECT_NE(words_only(f.page_text()).find("thirteen"), std::string::npos);
}

// Read mode by its command (Ctrl+H, the View menu, the palette) ends the
// edit tool as the mode bar does: the typed paragraph is one edit.
TEST(TextRegionClick, TypedTextIsCommittedOnEnteringReadMode) {
    // Both ways into Read mode must finish the open paragraph. The lambdas capture nothing, which
    // lets them convert to plain function pointers.
    const struct {
        const char* what;
        void (*enter_read)(App&);
    } cases[] = {
        {"the Read mode command",
         [](App& app) { EXPECT_TRUE(invoke_command(app, "view.read_mode")); }},
        {"the mode bar",
         [](App& app) { set_workspace_mode(area_scope(app), WorkspaceMode::Read, true); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegionFrames f;
        f.type_into_region(0, " thirteen");
        const std::uint64_t edits = f.session().edit_count;
        c.enter_read(f.app);
        // One frame before the checks, so it makes no difference whether the text is committed at
        // the switch itself or while the next frame is drawn.
        f.frames.frame();
        EXPECT_EQ(f.app.workspace.mode, WorkspaceMode::Read);
        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        ASSERT_EQ(f.session().edit_count, edits + 1);
        EXPECT_EQ(f.session().undo.back().label.text, "Edit text");
        EXPECT_NE(f.regions().at(0).text.find("thirteen"), std::string::npos)
            << f.regions().at(0).text;
    }
}

// Turning the edit tool off with its tool-bar button finishes the paragraph
// being typed, also when the field already let go of the keyboard by a
// click outside the page view, which keeps it open.
TEST(TextRegionClick, TypedTextIsCommittedWhenTheEditToolIsTurnedOff) {
    RegionFrames f;
    f.type_into_region(0, " thirteen");
    const std::uint64_t edits = f.session().edit_count;
    const ViewRect view = f.tab().view.visible_rect;
    // 100 points right of the page view and 20 above its bottom: beside the page, where a click
    // takes the keyboard from the field without counting as a click on the page.
    const ImVec2 outside(view.max_x + 100, view.max_y - 20);
    f.frames.shell.click(outside);
    f.frames.frame();
    f.frames.shell.move_pointer(outside);
    f.frames.frame();
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit)
        << "a click outside the view keeps the field open";
    // With the field open and nothing committed at this point, the edit found at the end must come
    // from the tool-bar button.
    ASSERT_EQ(f.session().edit_count, edits);
    // Draws one frame and records its widgets, so the button is found by role and label and the
    // test doesn't depend on the tool bar's layout.
    const testing::RecordedWidgets widgets =
        testing::recorded_widgets(f.frames.shell.context().imgui(), [&] { f.frames.frame(); });
    const WidgetNode* button = widgets.only(WidgetRole::Button, "Edit text & images");
    ASSERT_NE(button, nullptr);
    const ImVec2 at = testing::centre_of(*button);
    // Hover, press and release each get a frame at the same point, because a Dear ImGui button
    // normally answers when the mouse is released over it.
    f.frames.shell.move_pointer(at);
    f.frames.frame();
    f.frames.shell.click(at);
    f.frames.frame();
    f.frames.shell.move_pointer(at);
    f.frames.frame();
    // A click on the button of the tool in use goes back to the Select tool.
    EXPECT_EQ(f.app.workspace.page_tool.kind, PageToolKind::Select);
    EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).text_edit);
    ASSERT_EQ(f.session().edit_count, edits + 1);
    EXPECT_EQ(f.session().undo.back().label.text, "Edit text");
    EXPECT_NE(f.regions().at(0).text.find("thirteen"), std::string::npos)
        << f.regions().at(0).text;
}

// Tells closing the window from closing a tab: it is true when a Close command is among those sent
// to the viewport, and false for an empty list.
bool close_sent(AppFrames& frames) {
    for (const ViewportCommand& command : frames.shell.sent())
        if (std::holds_alternative<command::Close>(command)) return true;
    return false;
}

// The typed text is still only in the open field when each way of saving starts, so it must be
// committed before the file is written, and must count as unsaved for the prompt to appear at all.
TEST(TextRegionClick, TypedTextIsWrittenBySaveAndByTheSaveOfAClose) {
    const struct {
        const char* what;
        void (*save)(RegionFrames&);
        bool closes_window;
    } cases[] = {
        {"the window's close box, then Save",
         [](RegionFrames& f) {
             // Raised for one frame and then lowered, as a single click on the close box; left on,
             // the following frames would see a new request.
             f.frames.shell.context().viewport().close_requested = true;
             f.frames.frame();
             f.frames.shell.context().viewport().close_requested = false;
             ASSERT_TRUE(f.app.requests.pending_close) << "the prompt asks first";
             f.frames.shell.press_shortcut(GLFW_KEY_ENTER, 0);
             f.frames.frame();
         },
         true},
        {"the tab's close, then Save",
         [](RegionFrames& f) {
             // The request is pending as soon as this returns, unlike with the close box, where a
             // frame has to notice it. The frame that follows lets the prompt appear before Enter
             // answers it.
             request_close_tab(area_scope(f.app), 0);
             ASSERT_TRUE(f.app.requests.pending_close) << "the prompt asks first";
             f.frames.frame();
             f.frames.shell.press_shortcut(GLFW_KEY_ENTER, 0);
             f.frames.frame();
         },
         false},
        {"File > Save",
         [](RegionFrames& f) {
             // No prompt here: the command saves at once, and the tab has no unsaved changes
             // straight afterwards, before another frame is drawn.
             EXPECT_TRUE(save_tab_command(f.app.files.saves, area_scope(f.app), 0, false));
             EXPECT_FALSE(tab_has_unsaved_changes(f.app.documents, 0));
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        RegionFrames f;
        f.type_into_region(0, " thirteen");
        c.save(f);
        EXPECT_FALSE(f.app.requests.pending_close);
        EXPECT_EQ(close_sent(f.frames), c.closes_window);
        // Reads the file the document was opened from, not the copy page_text makes, so it proves
        // that the save reached the disk. It also needs no open tab, which matters after the tab's
        // close.
        const std::string saved =
            words_only(testing::command_output("pdftotext -layout '" + f.file().string() + "' -"));
        EXPECT_NE(saved.find("thirteen"), std::string::npos) << saved;
    }
}

// A switch of the field's context menu is the paragraph's one edit once
// the field lets go, and the page's text takes the style.
TEST(TextRegionClick, TheMenusStyleSwitchesAreCommittedWhenTheFieldLetsGo) {
    // The flags are the style expected of the written text. Underline is not part of the font, so
    // for it both stay false and the test checks that the switch makes one edit and leaves the
    // font's style alone.
    struct Case {
        const char* item;
        bool bold, italic;
    };
    for (const Case& c : {Case{"Bold", true, false}, Case{"Italic", false, true},
                          Case{"Underline", false, false}}) {
        SCOPED_TRACE(c.item);
        RegionFrames f;
        f.click_into_region(0);
        f.frames.frame();  // the field takes the keyboard
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        ImGuiIO& io = ImGui::GetIO();
        // Button 1 is the right mouse button in Dear ImGui. The pointer is still in the region
        // from the click before, so the menu that opens is the field's.
        io.MouseDown[1] = true;
        f.frames.frame();
        io.MouseDown[1] = false;
        f.frames.frame();
        f.frames.frame();
        // The last entry is the popup opened most recently. Its window stays null until the popup
        // has been drawn, hence the check before it is used.
        const ImVector<ImGuiPopupData>& open = ImGui::GetCurrentContext()->OpenPopupStack;
        ASSERT_FALSE(open.empty()) << "the menu opened";
        const ImGuiWindow* menu = open.back().Window;
        ASSERT_NE(menu, nullptr);
        // Dear ImGui forms an item's id by hashing its label with the window's id as the seed, so
        // the item can be recognised by id without knowing where it sits. The label must match the
        // menu's text exactly.
        const ImGuiID wanted = ImHashStr(c.item, 0, menu->ID);
        std::optional<ImVec2> at;
        // Moves down the middle of the menu 2 points at a time, drawing a frame at each step
        // because HoveredId is worked out anew per frame, and stops at the first position over the
        // wanted item.
        for (float y = menu->Pos.y; y < menu->Pos.y + menu->Size.y && !at; y += 2.0f) {
            f.frames.shell.move_pointer(ImVec2(menu->Pos.x + menu->Size.x / 2, y));
            f.frames.frame();
            if (ImGui::GetCurrentContext()->HoveredId == wanted) at = io.MousePos;
        }
        ASSERT_TRUE(at) << "the menu lists the switch";
        const std::uint64_t edits = f.session().edit_count;
        f.frames.shell.click(*at);
        f.frames.frame();
        f.frames.shell.move_pointer(*at);
        f.frames.frame();  // the release flips the switch
        f.frames.frame();
        f.frames.frame();  // the field has the keyboard again
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit)
            << "the switch alone keeps the paragraph open";
        // The switch changes only the open field; the document gets the style with the commit that
        // follows.
        EXPECT_EQ(f.session().edit_count, edits);
        f.click_below_region(0);
        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        ASSERT_EQ(f.session().edit_count, edits + 1);
        EXPECT_EQ(f.session().undo.back().label.text, "Edit text");
        const edit::TextRegion written = f.regions().at(0);
        EXPECT_EQ(written.bold, c.bold) << written.base_font;
        EXPECT_EQ(written.italic, c.italic) << written.base_font;
    }
}

// Baselines 200 units apart, so the page reads as two regions with empty space between them, where
// tests can click or hover without touching either.
constexpr const char* kTwoParagraphs =
    "BT /F1 12 Tf 1 0 0 1 100 600 Tm (first paragraph here) Tj ET "
    "BT /F1 12 Tf 1 0 0 1 100 400 Tm (second paragraph there) Tj ET";

TEST(TextRegionClick, AnotherRegionOpensAfterTheTypedBoxAndTheOpenChangesApply) {
    for (const PageTool tool : {PageTool::EditText, PageTool::AddText}) {
        SCOPED_TRACE(tool == PageTool::EditText ? "the edit tool" : "the add-text tool");
        RegionFrames f(0, kTwoParagraphs);
        f.app.workspace.page_tool = tool;
        ASSERT_EQ(f.regions().size(), 2u);
        // The first region open with a change, and an added box being typed.
        open_region_editor(f.tab(), 0, 0);
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        // Changes the record directly, as typing in the field would, so the first region has
        // something to commit.
        tool_record<EditingTabRecord>(f.tab()).text_edit->text += " amended";
        TextBoxDraft draft;
        draft.page = 0;
        // The draft carries the current edit count, so it belongs to the document as it stands and
        // isn't out of date from the start.
        draft.opened_at_edit = f.session().edit_count;
        draft.spec.text = "typed note";
        draft.spec.size = 12;
        draft.spec.rect = {300, 700, 500, 714};
        tool_record<EditingTabRecord>(f.tab()).added_text.draft = draft;
        const std::uint64_t edits = f.session().edit_count;

        f.click_into_region(1);

        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).added_text.draft);
        // One edit for the box and one for the first region's change. The last label being "Edit
        // text" puts the paragraph after the box.
        ASSERT_EQ(f.session().edit_count, edits + 2);
        EXPECT_EQ(f.session().undo.back().label.text, "Edit text");
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->paragraph, 1u);
        // Compared with the regions read after both edits, so the editor must not show a text
        // cached before them.
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->text, f.regions()[1].text);
        const std::string words = words_only(f.page_text());
        EXPECT_NE(words.find("typed note"), std::string::npos) << words;
        EXPECT_NE(words.find("first paragraph here amended"), std::string::npos) << words;
    }
}

// Whether the last frame stroked the faint region outline near `r`.
bool outlined_near(const ViewRect& r) {
    // Must equal the colour the outlines are drawn with, alpha included, as the vertices are
    // compared exactly; change the two together.
    constexpr ImU32 kOutline = IM_COL32(198, 40, 40, 89);
    // Null until a frame has been rendered, which the loop's condition turns into false. One
    // vertex of this colour within 4 points of the region is enough, so this tells that an outline
    // is there, not that it is complete.
    const ImDrawData* data = ImGui::GetDrawData();
    for (int l = 0; data && l < data->CmdListsCount; ++l)
        for (const ImDrawVert& v : data->CmdLists[l]->VtxBuffer)
            if (v.col == kOutline && r.grown(4).contains({v.pos.x, v.pos.y})) return true;
    return false;
}

TEST(TextRegionOutlines, EveryRegionWithTheEditToolOrWithTheAddTextToolOverPageText) {
    struct Case {
        const char* what;
        PageTool tool;
        bool over_text;
        bool outlined;
    };
    const Case cases[] = {
        {"the edit tool over text", PageTool::EditText, true, true},
        {"the edit tool elsewhere", PageTool::EditText, false, true},
        {"the add-text tool over text", PageTool::AddText, true, true},
        {"the add-text tool elsewhere", PageTool::AddText, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RegionFrames f(0, kTwoParagraphs);
        f.app.workspace.page_tool = c.tool;
        ASSERT_EQ(f.regions().size(), 2u);
        const ViewRect first = f.region_on_screen(0), second = f.region_on_screen(1);
        // The pointer is over the first region or 60 points below it, never over the second, so
        // the second one's outline shows that hovering one region outlines both.
        const ImVec2 at{(first.min_x + first.max_x) / 2,
                        c.over_text ? (first.min_y + first.max_y) / 2 : first.max_y + 60};
        f.frames.shell.move_pointer(at);
        f.frames.frame();
        EXPECT_EQ(outlined_near(first), c.outlined);
        EXPECT_EQ(outlined_near(second), c.outlined);
    }
}

TEST(TextRegionClick, TheAddTextToolOpensPageTextAndStartsBoxesElsewhere) {
    RegionFrames f(0, kTwoParagraphs);
    f.app.workspace.page_tool = PageTool::AddText;
    const ViewRect r = f.region_on_screen(0);
    const ImVec2 on_text{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
    f.frames.shell.click(on_text);
    f.frames.frame();
    f.frames.shell.move_pointer(on_text);
    f.frames.frame();
    ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit)
        << "a click on page text opens it";
    EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->paragraph, 0u);
    EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).added_text.draft) << "and starts no box";

    // Drops the editor without a commit; its text was not changed, so nothing is lost and the next
    // click starts with no field open.
    tool_record<EditingTabRecord>(f.tab()).text_edit.reset();
    const ImVec2 empty{on_text.x, r.max_y + 60};
    f.frames.shell.click(empty);
    f.frames.frame();
    f.frames.shell.move_pointer(empty);
    f.frames.frame();
    EXPECT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.draft)
        << "a click on empty space starts a box";
    EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).text_edit);
}

TEST(TextRegionClick, AClickOverPageTextLeavesAnUndrawableBoxOpenWithTheKeyboard) {
    for (const PageTool tool : {PageTool::EditText, PageTool::AddText}) {
        SCOPED_TRACE(tool == PageTool::EditText ? "the edit tool" : "the add-text tool");
        RegionFrames f(0, kTwoParagraphs);
        f.app.workspace.page_tool = tool;
        // The draft can't be written to the page, so clicking elsewhere can't finish it. The click
        // must then leave everything as it was, rather than drop the typed text or open a second
        // editor.
        TextBoxDraft draft;
        draft.page = 0;
        draft.opened_at_edit = f.session().edit_count;
        draft.spec.text = "\xE5\xAD\x97";  // not in the PDF text fonts
        draft.spec.size = 12;
        draft.spec.rect = {300, 700, 500, 714};
        // The box does not ask for the keyboard at the start, so having it at the end is the
        // result of handling the refused click.
        draft.focus_request = false;
        tool_record<EditingTabRecord>(f.tab()).added_text.draft = draft;
        const std::uint64_t edits = f.session().edit_count;
        const ViewRect r = f.region_on_screen(1);
        const ImVec2 inside{(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2};
        f.frames.shell.click(inside);
        f.frames.frame();
        f.frames.shell.move_pointer(inside);
        // The field takes the keyboard a frame after it asks for it.
        for (int i = 0; i < 3; ++i) f.frames.frame();
        EXPECT_EQ(f.session().edit_count, edits) << "nothing written";
        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).text_edit)
            << "the page text stays closed";
        // A request left standing would open the region in a later frame, once the box was gone.
        EXPECT_FALSE(tool_record<EditingTabRecord>(f.tab()).region_open_request);
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).added_text.draft);
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).added_text.draft->spec.text,
                  "\xE5\xAD\x97");
        // Dear ImGui sets this while a text field is active; with the page text closed, that field
        // is the box.
        EXPECT_TRUE(ImGui::GetIO().WantTextInput) << "the box has the keyboard again";
    }
}

TEST(TextRegionClick, TheEditorShowsTheFontsFamilyAndStyle) {
    RegionFrames f;
    const edit::TextRegion read = f.regions().at(0);
    struct Case {
        const char* font;
        bool bold_flag;
        edit::StandardFamily family;
        bool bold;
        bool italic;
    };
    // The name can give the style even when the region's flags are off, as in the Times and
    // Courier rows. The six letters and the plus sign are the tag PDF puts before a subset font's
    // name and must not hide the family. "F1" names no family, so Helvetica is used and the bold
    // flag alone makes it bold.
    for (const Case& c : {
             Case{"Helvetica", false, edit::StandardFamily::Helvetica, false, false},
             Case{"ABCDEF+TimesNewRoman-Italic", false, edit::StandardFamily::Times, false, true},
             Case{"CourierNewPS-BoldMT", false, edit::StandardFamily::Courier, true, false},
             Case{"F1", true, edit::StandardFamily::Helvetica, true, false},
         }) {
        SCOPED_TRACE(c.font);
        edit::TextRegion region = read;
        region.base_font = c.font;
        region.bold = c.bold_flag;
        region.italic = false;
        // Stored under the current edit count, so the cache counts as fresh and open_region_editor
        // takes this made-up region instead of reading the page again.
        tool_record<EditingTabRecord>(f.tab()).text_region_cache[0] =
            CachedTextRegions{f.session().edit_count, {region}};
        open_region_editor(f.tab(), 0, 0);
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->family, c.family);
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->bold, c.bold);
        EXPECT_EQ(tool_record<EditingTabRecord>(f.tab()).text_edit->italic, c.italic);
    }
}

// The region editor's field: its height holds each line at the display
// size the text is laid out in.
float region_field_line_size(const TextEditSession& session) {
    // Dear ImGui keeps windows in this list after they stop being drawn, so WasActive picks the
    // one in use and not a leftover of an earlier case.
    for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
        if (std::string_view(w->Name).find("region-editor") != std::string_view::npos &&
            w->WasActive) {
            const float lines =
                static_cast<float>(std::count(session.text.begin(), session.text.end(), '\n') + 1);
            // Works the field's height backwards: two text rows are taken off and the rest is
            // split into lines of 1.6 times the text size. One line at 8 points leaves 12.8, and
            // 12.8 / 1.6 = 8. It holds as long as the editor sizes its field the same way.
            return (w->Size.y - ImGui::GetTextLineHeightWithSpacing() * 2) / (lines * 1.6f);
        }
    // No editor window was found; 0 is far enough from both expected sizes to fail the test.
    return 0;
}

TEST(TextRegionClick, TheEditorShowsTextBetween8And72Points) {
    struct Case {
        const char* content;
        float shown;  // points on the screen
    };
    // Sizes of 2 and 200 lie far outside the range, so the limits decide what is shown, not the
    // page's zoom. Rounding the height to a whole point shifts the result by at most 1 / 1.6,
    // about 0.6, which the tolerance of 1 covers.
    for (const Case& c : {
             Case{"BT /F1 2 Tf 1 0 0 1 100 600 Tm (fine print) Tj ET", 8},
             Case{"BT /F1 200 Tf 1 0 0 1 20 500 Tm (Big) Tj ET", 72},
         }) {
        SCOPED_TRACE(c.content);
        RegionFrames f(0, c.content);
        ASSERT_EQ(f.regions().size(), 1u);
        f.click_into_region(0);
        f.frames.frame();
        ASSERT_TRUE(tool_record<EditingTabRecord>(f.tab()).text_edit);
        // The window's height is whole points.
        EXPECT_NEAR(region_field_line_size(*tool_record<EditingTabRecord>(f.tab()).text_edit),
                    c.shown, 1.0);
    }
}

}  // namespace
}  // namespace ts::ui
