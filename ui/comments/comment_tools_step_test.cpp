/*
 * Drives the comment tools with simulated pointer and key frames and checks the edits and the
 * state they leave. The CommentFrames tests use one made-up page and hand-written records, and
 * read a tool's result from f.pending_edit without applying it. The last test works on an open
 * document instead: it applies each edit, saves, and has outside programs read the file. Screen y
 * grows downwards and page y upwards, so expected heights are flipped: on the 300 high page,
 * screen y 60 is page y 240.
 */
#include "ui/comments/comment_tools_step.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cos/full_save.hpp"
#include "cos/testing/save_oracle.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/comment_records.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/editing/apply_edit.hpp"

namespace ts::ui {
namespace {

// Free slots in ImGui's KeysDown array, tied to the named keys in SetUp. The tests set the slots
// themselves, so no real key code is needed, only an index within the array.
constexpr int kEscapeKey = 300;
constexpr int kBackspaceKey = 301;

// The rectangle is in page points, lower left corner first. The page is left at its default, which
// the tests expect to be 0 when they compare the selection.
annot::CommentRecord square(std::size_t index, std::array<float, 4> rect) {
    annot::CommentRecord c;
    c.index = index;
    c.subtype = "Square";
    c.rect = rect;
    return c;
}

// One 200 x 300 page laid out at the content's corner, unzoomed: screen
// (x, y) over the page is page point (x, 300 - y).
struct CommentFrames : ::testing::Test {
    testing::ToolFrames f;
    CommentLayerState state;
    CommentReading reading;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;
    bool reveal = false;
    CommentToolState tools;
    // Bound to the members above, so these must be declared first; a test may change reading or
    // selected afterwards and the next frame sees it.
    CommentLayerInputs in{state, reading, selected, reveal, f.pending_edit};

    void SetUp() override {
        tools.author = "Ann";
        in.tools = &tools;
        in.editing_allowed = true;
        f.comments = &in;
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Escape] = kEscapeKey;
        io.KeyMap[ImGuiKey_Backspace] = kBackspaceKey;
        f.lay_out({PageInfo{0, 0, 200, 300, 200, 300, 0, ""}});
    }
    // The tool is kept in two places, which have to agree for a frame to make sense.
    void use(PageTool tool) { in.tool = f.tool = tool; }
    // The key is down for exactly one frame, and `down` says whether the mouse button is held
    // meanwhile.
    void press_key(int key, ViewPoint at, bool down) {
        ImGui::GetIO().KeysDown[key] = true;
        f.frame(at, down);
        ImGui::GetIO().KeysDown[key] = false;
    }
};

TEST_F(CommentFrames, RectangleDragLeavesOneAddEdit) {
    use(comment_page_tool(9));
    f.drag_via({20, 20}, {60, 60}, {120, 100});
    ASSERT_TRUE(f.pending_edit);
    const auto* add = f.pending_edit->as<engine::edits::AddComment>();
    ASSERT_NE(add, nullptr);
    const auto& r = std::get<annot::kinds::Rectangle>(add->comment.kind);
    // The corners come out sorted: the drag from (20, 20) to (120, 100) spans page y 280 down to
    // 200, and a gets the lower value.
    EXPECT_NEAR(r.a.x, 20, 1e-3);
    EXPECT_NEAR(r.a.y, 200, 1e-3);
    EXPECT_NEAR(r.b.x, 120, 1e-3);
    EXPECT_NEAR(r.b.y, 280, 1e-3);
    EXPECT_EQ(add->comment.author, "Ann");
    EXPECT_EQ(state.recent_shapes.size(), 1u);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state.drag));
}

TEST_F(CommentFrames, MoveNeedsTwoPoints) {
    use(PageTool::Select);
    reading.records = {square(4, {50, 150, 100, 200})};  // screen 50..100 x 100..150
    // Only the end of the drag counts, not the detour over (80, 130): 1.5 from the start is still
    // a click, which selects and reveals, while 2 in the second drag is a move.
    f.drag_via({70, 120}, {80, 130}, {71.5f, 120});
    EXPECT_FALSE(f.pending_edit);
    EXPECT_EQ(selected, (std::pair<std::uint64_t, std::uint64_t>{0, 4}));
    EXPECT_TRUE(reveal);
    f.drag_via({70, 120}, {80, 130}, {72, 120});
    ASSERT_TRUE(f.pending_edit);
    const auto* move = f.pending_edit->as<engine::edits::MoveComment>();
    ASSERT_NE(move, nullptr);
    EXPECT_EQ(move->index, 4u);
    EXPECT_NEAR(move->dx, 2, 1e-3);
    EXPECT_NEAR(move->dy, 0, 1e-3);
}

TEST_F(CommentFrames, EscapeDropsTheInkStrokeUntilRelease) {
    use(comment_page_tool(6));
    f.press_and_move({20, 20}, {60, 60});
    ASSERT_TRUE(std::holds_alternative<CommentTrail>(state.drag));
    press_key(kEscapeKey, {70, 70}, true);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state.drag));
    EXPECT_TRUE(state.ignore_until_release);
    // Moving on with the button held must not begin a second stroke, and the release must not
    // finish the dropped one.
    f.frame(ViewPoint{90, 90}, true);
    f.frame(ViewPoint{90, 90}, false);
    EXPECT_FALSE(f.pending_edit);
    // The flag is cleared by a frame that finds no button down.
    f.frame(ViewPoint{90, 90}, false);
    EXPECT_FALSE(state.ignore_until_release);
}

TEST_F(CommentFrames, BackspaceOnAOneVertexPolygonDropsIt) {
    use(comment_page_tool(11));
    f.click({30, 30});
    ASSERT_TRUE(std::holds_alternative<CommentTrail>(state.drag));
    EXPECT_EQ(std::get<CommentTrail>(state.drag).points.size(), 1u);
    press_key(kBackspaceKey, {30, 30}, false);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(state.drag));
    EXPECT_FALSE(f.pending_edit);
}

TEST_F(CommentFrames, PolygonClosesAtItsFirstVertex) {
    use(comment_page_tool(11));
    // Three clicks make three vertices, each far more than kVertexRepeat from the one before.
    for (const ViewPoint p : {ViewPoint{30, 30}, ViewPoint{130, 30}, ViewPoint{80, 120}}) {
        f.click(p);
        // Far enough apart in time not to count as double clicks.
        f.gui.run([](ImDrawList&) {});
        ImGui::GetIO().DeltaTime = 1.0f;
        f.gui.run([](ImDrawList&) {});
    }
    // This is about 3.6 from the first vertex at (30, 30), within the reach of 6, so the click
    // closes the polygon and adds no fourth vertex.
    f.click({33, 32});
    ASSERT_TRUE(f.pending_edit);
    const auto* add = f.pending_edit->as<engine::edits::AddComment>();
    ASSERT_NE(add, nullptr);
    EXPECT_EQ(std::get<annot::kinds::Polygon>(add->comment.kind).vertices.size(), 3u);
}

TEST_F(CommentFrames, HandleDragWithTheRectangleToolResizes) {
    use(comment_page_tool(9));
    reading.records = {square(2, {50, 150, 100, 200})};  // screen 50..100 x 100..150
    // Handles exist only on the selected comment; without this line the rectangle tool would draw
    // a new shape.
    selected = std::pair<std::uint64_t, std::uint64_t>{0, 2};
    f.drag_via({100, 150}, {110, 160}, {120, 170});  // the bottom-right handle
    ASSERT_TRUE(f.pending_edit);
    const auto* resize = f.pending_edit->as<engine::edits::ResizeComment>();
    ASSERT_NE(resize, nullptr);
    // The corner moved by (20, 20) on the screen, so x1 goes from 100 to 120 and y0 from 150 to
    // 130, while the opposite corner stays.
    EXPECT_NEAR(resize->rectangle.x0, 50, 1e-3);
    EXPECT_NEAR(resize->rectangle.y0, 130, 1e-3);
    EXPECT_NEAR(resize->rectangle.x1, 120, 1e-3);
    EXPECT_NEAR(resize->rectangle.y1, 200, 1e-3);
    // No remembered shape shows that the gesture resized and did not draw as well.
    EXPECT_TRUE(state.recent_shapes.empty());
}

TEST_F(CommentFrames, NothingWithoutCommentEditing) {
    in.editing_allowed = false;
    use(comment_page_tool(9));
    // A drag tool and a click tool are both tried, since they leave their results in different
    // places.
    f.drag_via({20, 20}, {60, 60}, {120, 100});
    use(comment_page_tool(0));
    f.click({50, 50});
    EXPECT_FALSE(f.pending_edit);
    EXPECT_FALSE(state.text_request);
}

TEST_F(CommentFrames, NoteClickAsksForItsText) {
    use(comment_page_tool(0));
    f.click({50, 60});
    ASSERT_TRUE(state.text_request);
    EXPECT_EQ(state.text_request->kind, CommentTextKind::Note);
    EXPECT_NEAR(state.text_request->point.x, 50, 1e-3);
    EXPECT_NEAR(state.text_request->point.y, 240, 1e-3);
}

TEST_F(CommentFrames, ADoubleClickOnACommentAsksToEditItsText) {
    annot::CommentRecord note = square(3, {20, 200, 120, 280});
    note.contents = "Old text";
    reading.records = {note};
    use(PageTool::Select);
    // Nothing passes between the two clicks, so they count as a double click.
    f.click({50, 60});
    f.click({50, 60});
    ASSERT_TRUE(state.text_request);
    EXPECT_EQ(state.text_request->kind, CommentTextKind::EditText);
    EXPECT_EQ(state.text_request->text, "Old text");
    EXPECT_EQ(state.text_request->index, 3u);
    EXPECT_TRUE(state.text_request->editor_open) << "the composer opens on it";
    EXPECT_EQ(selected, (std::pair<std::uint64_t, std::uint64_t>{0, 3}));
}

// Drawn, moved and resized through the editing commands on a real
// document; qpdf reads the saved /Rect, MuPDF draws the page.
TEST(CommentToolsFile, DrawMoveResizeSaveAndRead) {
    testing::CommentApp app;
    DocumentTab& tab = app.app.documents.tabs[0];
    testing::ToolFrames f;
    CommentLayerInputs in{tool_record<CommentLayerState>(tab), tab.comment_reading,
                          tab.comment_selection.selected, tab.comment_selection.reveal_selected,
                          f.pending_edit};
    in.tools = &app.app.comment_tools;
    in.editing_allowed = true;
    f.comments = &in;
    f.lay_out(tab.pages);
    const double h = tab.pages[0].height;  // a 200 x 100 page
    // Stands for what follows a gesture in the application. The edit is reset so that the next
    // check proves a new one, and the records are read again because the tools find comments
    // through them. A failed ASSERT leaves only this lambda, not the test.
    auto apply = [&] {
        ASSERT_TRUE(f.pending_edit);
        EXPECT_TRUE(apply_edit(edit_scope(app.app), *f.pending_edit));
        f.pending_edit.reset();
        tab.comment_reading.records = session_comment_records(app.session());
    };
    in.tool = f.tool = comment_page_tool(9);
    f.drag_via({20, 20}, {30, 30}, {80, 60});
    apply();
    ASSERT_EQ(tab.comment_reading.records.size(), 1u);
    in.tool = f.tool = PageTool::Select;
    // Begins inside the square, which covers 20..80 by 20..60 on the screen, and takes it to
    // 30..90 by 30..70.
    f.drag_via({50, 40}, {60, 50}, {60, 50});  // +10, +10 on the screen
    apply();
    tab.comment_selection.selected = std::pair<std::uint64_t, std::uint64_t>{0, 0};
    f.drag_via({90, 70}, {96, 76}, {100, 80});  // the bottom-right handle: +10, +10
    apply();
    // Taken before saving, to be compared with what qpdf finds in the file.
    const std::array<float, 4> stored = tab.comment_reading.records.at(0).rect;

    const auto bytes = cos::save_document(*app.session().document, cos::SaveOptions{});
    ASSERT_TRUE(bytes);
    cos::testing::TempFile file(*bytes);
    const auto json = cos::testing::run_command("qpdf --json " + file.path().string());
    ASSERT_EQ(json.exit_code, 0) << json.output;
    const nlohmann::json parsed = nlohmann::json::parse(json.output);
    std::vector<double> rect;
    // The second element of "qpdf" maps object names to objects; a plain object has its content
    // under "value".
    for (const auto& [key, object] : parsed["qpdf"][1].items()) {
        const nlohmann::json& value = object.contains("value") ? object["value"] : object;
        if (value.is_object() && value.value("/Subtype", "") == "/Square")
            for (const auto& v : value["/Rect"]) rect.push_back(v.get<double>());
    }
    // Drawn at page x 20..80, y h-60..h-20; moved by (10, -10); the
    // bottom-right corner then dragged by (10, -10) on the screen. The
    // stored /Rect may hold the border width besides.
    ASSERT_EQ(rect.size(), 4u) << json.output.substr(0, 2000);
    // On the screen the square ends at 30..100 by 30..80, which the page height h turns into h -
    // 80 and h - 30. The wide tolerance is for the border; the file and the session must agree
    // closely.
    const double expected[4] = {30, h - 80, 100, h - 30};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(rect[i], expected[i], 2.5) << i;
        EXPECT_NEAR(rect[i], stored[i], 1e-3) << i;
    }

    // Error output is joined to the normal output, so a complaint is caught even when the exit
    // code is 0.
    const auto drawn = cos::testing::run_command("mutool draw -q -F png -o /dev/null " +
                                                 file.path().string() + " 1 2>&1");
    EXPECT_EQ(drawn.exit_code, 0) << drawn.output;
    EXPECT_EQ(drawn.output.find("error"), std::string::npos) << drawn.output;
}

}  // namespace
}  // namespace ts::ui
