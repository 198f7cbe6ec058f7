/*
 * Drives the measure tool with simulated pointer frames and key presses, then checks the vertices,
 * messages, pending edit and drawn marks it leaves behind. MeasureFrames wires a real document's
 * tab to the layer inputs, and open_drawing swaps in a page with chosen content for the snapping
 * tests. Tests that need exact coordinates turn snapping off first, since it is on by default and
 * would move the points.
 */
#include "ui/comments/measure_step.hpp"

#include <gtest/gtest.h>

#include "measure/measurements.hpp"
#include "render/testing/pdf_builder.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui {
namespace {

// The measure tool on page 0 (200 by 100 points) of a real document, laid
// out at zoom 1: screen point (x, y) is user point (x, 100 - y).
struct MeasureFrames {
    // Must stay ahead of the layer, whose initializer reads the tab from it; members are built in
    // order of declaration.
    testing::CommentApp f;
    testing::ToolFrames frames;
    CommentLayerInputs layer{tool_record<CommentLayerState>(f.app.documents.tabs[0]),
                             f.app.documents.tabs[0].comment_reading,
                             f.app.documents.tabs[0].comment_selection.selected,
                             f.app.documents.tabs[0].comment_selection.reveal_selected,
                             f.app.documents.tabs[0].pending_edit};

    explicit MeasureFrames(MeasureKind kind) {
        layer.tool = PageTool{PageToolKind::Measure, static_cast<std::uint8_t>(kind), 0};
        layer.tools = &f.app.comment_tools;
        layer.measure = &state();
        layer.session = &f.session();
        layer.editing_allowed = true;
        frames.comments = &layer;
        frames.lay_out(session_pages(f.session()));
    }
    // Looked up on each call, so it still finds the right state after open_drawing replaces the
    // tab's contents.
    MeasureToolState& state() {
        return tool_record<CommentTabRecord>(f.app.documents.tabs[0]).measure;
    }
    std::optional<engine::DocumentEdit>& pending() { return f.app.documents.tabs[0].pending_edit; }
};

// The clicks lie 82 - 10 = 72 points apart, and 72 points make one inch.
TEST(MeasureStep, TwoClicksSeventyTwoPointsApartMeasureOneInch) {
    MeasureFrames m(MeasureKind::Distance);
    m.state().snap_to_drawing = false;
    m.frames.click({10, 50});
    ASSERT_EQ(m.state().vertices.size(), 1u);
    EXPECT_EQ(m.state().vertices[0], (measure::Point{10, 50}));
    // A frame without a click: the pointer stands in for the second vertex, so there is already a
    // value with only one vertex placed.
    m.frames.frame(ViewPoint{82, 50}, false);
    ASSERT_TRUE(m.state().live_result);
    EXPECT_EQ(m.state().live_result->text, "1.00 in") << "the live value follows the pointer";
    m.frames.click({82, 50});
    ASSERT_TRUE(m.pending());
    const auto* edit = m.pending()->as<engine::edits::AddMeasurement>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->points.size(), 2u);
    EXPECT_TRUE(m.state().vertices.empty()) << "a distance ends at its second vertex";
    // The exchange takes the edit out and leaves the tab with none pending. Applying it and
    // listing the document's measurements shows that the result was really written, not just
    // displayed.
    apply_edit(edit_scope(m.f.app), *std::exchange(m.pending(), std::nullopt));
    const auto list = measure::list_measurements(*m.f.session().document);
    ASSERT_EQ(list.measurements.size(), 1u);
    EXPECT_EQ(list.measurements[0].result.text, "1.00 in");
}

TEST(MeasureStep, AnAreaClosesOnTheFirstVertexAndRepeatedClicksAddOneVertex) {
    MeasureFrames m(MeasureKind::Area);
    m.state().snap_to_drawing = false;
    m.frames.click({100, 10});
    m.frames.click({100, 10});
    EXPECT_EQ(m.state().vertices.size(), 1u) << "the same point twice is one vertex";
    m.frames.click({172, 10});
    // Three vertices are enough for an area, but reaching that number does not end it; the next
    // click does, by landing near the start.
    m.frames.click({172, 82});
    EXPECT_EQ(m.state().vertices.size(), 3u);
    EXPECT_FALSE(m.pending());
    // Off by 3 and 2 from the first vertex, about 3.6 in all, so it closes the area rather than
    // adding a fourth vertex.
    m.frames.click({103, 12});
    ASSERT_TRUE(m.pending()) << "within six points of the first vertex";
    const auto* edit = m.pending()->as<engine::edits::AddMeasurement>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->points.size(), 3u) << "the first vertex is not added again";
    EXPECT_EQ(edit->kind, 2);
}

// The clicks are 110 - 10 = 100 points apart. Calibration stores that length in the tool's state
// and leaves no edit for the document.
TEST(MeasureStep, CalibrationByClicksSetsThePageDistance) {
    MeasureFrames m(MeasureKind::Calibrate);
    m.state().snap_to_drawing = false;
    m.frames.click({10, 50});
    m.frames.click({110, 50});
    EXPECT_DOUBLE_EQ(m.state().page_distance, 100);
    EXPECT_FALSE(m.pending());
}

// Runs one frame with the key down and one with it up, so that a later press of the same key
// counts as a new one. The key map ties ImGui's named key to the index set in KeysDown.
void press(MeasureFrames& m, ImGuiKey named, int key, ViewPoint at) {
    ImGuiIO& io = ImGui::GetIO();
    io.KeyMap[named] = key;
    io.KeysDown[key] = true;
    m.frames.frame(at, false);
    io.KeysDown[key] = false;
    m.frames.frame(at, false);
}

TEST(MeasureStep, KeysFinishUndoAVertexAndCancel) {
    MeasureFrames m(MeasureKind::Perimeter);
    m.state().snap_to_drawing = false;
    m.frames.click({100, 10});
    // The pointer at (150, 10) gives a live value but is not a vertex, so Enter finds only one and
    // refuses. The vertex is kept, and the clicks below continue from it.
    press(m, ImGuiKey_Enter, 13, {150, 10});
    EXPECT_EQ(m.state().message, "This measurement needs at least 2 points.");
    m.frames.click({150, 10});
    m.frames.click({150, 60});
    press(m, ImGuiKey_Backspace, 8, {150, 60});
    EXPECT_EQ(m.state().vertices.size(), 2u) << "the last vertex is gone";
    press(m, ImGuiKey_Enter, 13, {150, 60});
    ASSERT_TRUE(m.pending());
    EXPECT_EQ(m.pending()->as<engine::edits::AddMeasurement>()->points.size(), 2u);
    // The edit is dropped unapplied, and the next click starts a fresh measurement for Escape to
    // cancel.
    m.pending().reset();
    m.frames.click({100, 10});
    press(m, ImGuiKey_Escape, 27, {120, 10});
    EXPECT_TRUE(m.state().vertices.empty());
    EXPECT_FALSE(m.state().live_result);
}

TEST(MeasureStep, ClicksSnapToTheCornersOfTheDrawing) {
    MeasureFrames m(MeasureKind::Perimeter);
    // Screen (22, 78) is user (22, 22), about 2.8 from the corner and so within snapping reach.
    m.frames.click({22, 78});  // the page's red square has a corner at (20, 20)
    ASSERT_EQ(m.state().vertices.size(), 1u);
    EXPECT_EQ(m.state().vertices[0], (measure::Point{20, 20}));
    m.state().snap_to_drawing = false;
    m.frames.click({30, 50});
    ASSERT_EQ(m.state().vertices.size(), 2u);
    EXPECT_EQ(m.state().vertices[1], (measure::Point{30, 50}));
}

// The tab shows a one-page document of 200 by 100 points drawn by `content`
// in place of the text page.
void open_drawing(MeasureFrames& m, const std::string& content) {
    App& app = m.f.app;
    const engine::DocumentId id = engine::testing::open_in(
        app.documents.engine,
        engine::testing::shared(render::fixtures::make_pdf(std::vector<render::fixtures::TestPage>{
            {"/MediaBox [0 0 200 100]", "<< >>", content}})));
    DocumentTab& tab = app.documents.tabs[0];
    const std::vector<PageInfo> pages =
        session_pages(*engine::find_session(app.documents.engine, id));
    tab = new_tab(id, pages, app.documents.default_view);
    // The layer still points at the former session and tool state, so both are set again before
    // the next frame.
    m.layer.session = &m.f.session();
    m.layer.measure = &m.state();
    m.frames.lay_out(pages);
}

// ImGui stores a colour with each vertex, so a shape can be recognised by its colour without
// knowing its geometry.
bool drawn_in(const ImDrawList& list, ImU32 colour) {
    for (const ImDrawVert& vertex : list.VtxBuffer)
        if (vertex.col == colour) return true;
    return false;
}

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

TEST(MeasureStep, TheSnappedPointerShowsItsMarkAndKindAndTheLiveValueBesideIt) {
    MeasureFrames m(MeasureKind::Distance);
    // The lines cross at (60, 50), away from either midpoint.
    open_drawing(m, "1 w 20 50 m 180 50 l S 60 30 m 60 90 l S");
    const ImU32 green = IM_COL32(46, 158, 92, 255);
    // In user space the pointers are (178, 48), about 2.8 from the end at (180, 50); (61, 51),
    // about 1.4 from the crossing; and (140, 51), one unit off the line and far from its ends,
    // middle and crossing, which leaves only the path itself.
    const struct {
        ViewPoint at;
        const char* kind;
    } cases[] = {{{178, 52}, "Endpoint"}, {{61, 49}, "Intersection"}, {{140, 49}, "Path"}};
    for (const auto& c : cases) {
        const ImDrawList& list = m.frames.frame(c.at, false);
        EXPECT_TRUE(drawn_in(list, green)) << c.kind;
        EXPECT_NE(m.frames.texts.find(c.kind), std::string::npos) << m.frames.texts;
    }
    m.state().snap_to_drawing = false;
    const ImDrawList& loose = m.frames.frame(ViewPoint{178, 52}, false);
    EXPECT_FALSE(drawn_in(loose, green)) << "no snap, no mark";
    EXPECT_EQ(m.frames.texts.find("Endpoint"), std::string::npos);

    m.state().snap_to_drawing = true;
    // Snaps to the line's other end at (20, 50). The value below is then (180 - 20) / 72 = 2.22
    // inches; the raw pointer positions would give 2.17.
    m.frames.click({22, 49});
    ASSERT_EQ(m.state().vertices.size(), 1u);
    m.frames.frame(ViewPoint{178, 52}, false);
    ASSERT_TRUE(m.state().live_result);
    EXPECT_EQ(m.state().live_result->text, "2.22 in") << "from endpoint to endpoint";
    EXPECT_NE(m.frames.texts.find("2.22 in"), std::string::npos) << m.frames.texts;
}

// One hovering frame is enough, since the notices are set while the pointer is placed, without a
// click. The long path lies near (10, 10), away from the pointer, so its notice concerns the whole
// drawing; the 300 equal lines pass right under the pointer and trigger the crowding notice.
TEST(MeasureStep, SnappingTellsOfALimitedDrawingOrACrowdedArea) {
    const struct {
        const char* name;
        std::string content;
        std::optional<std::string> notice;
    } cases[] = {
        {"a plain drawing", "1 w 20 50 m 180 50 l S", std::nullopt},
        {"past the path limit", repeated("10 10 m 12 12 l ", 20'001) + "S",
         "This drawing exceeds the snapping limit; only the first paths are used."},
        {"many lines on one spot", repeated("20 50 m 180 50 l ", 300) + "S",
         "This area has too many overlapping paths; intersection snapping is limited."},
    };
    for (const auto& c : cases) {
        // Built anew for each case, so a message from one cannot carry over to the next.
        MeasureFrames m(MeasureKind::Distance);
        open_drawing(m, c.content);
        m.frames.frame(ViewPoint{100, 50}, false);
        EXPECT_EQ(m.state().message, c.notice) << c.name;
    }
}

}  // namespace
}  // namespace ts::ui
