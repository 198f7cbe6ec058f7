// Selecting several page objects with the edit tool over real frames: a
// page with an added box, two words and an image, made by the tests.
#include "ui/editing/object_selection.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "edit/testing/object_pages.hpp"
#include "engine/save_session.hpp"
#include "engine/testing/session_fixtures.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/editing/editing_tab_record.hpp"
#include "ui/editing/undo_redo.hpp"
#include "ui/files/document_opening.hpp"
#include "ui/testing/app_frames.hpp"
#include "ui/testing/command_output.hpp"
#include "ui/testing/test_folder.hpp"

namespace ts::ui {
namespace {

using edit::ObjectSource;

// The page of the edit library's object tests with this content: the
// words "Alpha" and "Beta" one above the other, and the image.
constexpr const char* kTwoWordsAndImage =
    "BT /F1 12 Tf 1 0 0 1 100 600 Tm (Alpha) Tj ET "
    "BT /F1 12 Tf 1 0 0 1 100 500 Tm (Beta) Tj ET "
    "q 50 0 0 40 300 300 cm /Im1 Do Q";

// Written and rewritten by qpdf so that the file is an ordinary one.
std::string two_words_file(const TestFolder& folder) {
    const auto raw = folder.path() / "raw.pdf";
    const auto made = folder.path() / "objects.pdf";
    // The stream is a temporary, closed at the end of this statement, so the whole file is on disk
    // before qpdf reads it.
    std::ofstream(raw, std::ios::binary) << edit::testing::object_page(kTwoWordsAndImage);
    const std::string out =
        testing::command_output("qpdf '" + raw.string() + "' '" + made.string() + "'");
    // A check that lets the test go on, since gtest's ASSERT macros cannot stand in a function
    // that returns a value; the command's output is printed on failure.
    EXPECT_NE(out.find("exit 0"), std::string::npos) << out;
    return made.string();
}

// The application with the two-word page open and the edit tool chosen, driven frame by frame. The
// member order matters: `app` refers into `frames`, so it comes after it, and `folder` is declared
// first so that it outlives the application that has its file open.
struct ObjectFrames {
    TestFolder folder;
    AppFrames frames;
    App& app = frames.app;

    // The file is opened and the tool set before the first frame. That one frame has to run here
    // because geometry() reads the page's rectangle from the view with at(0), which throws while
    // the view has none.
    ObjectFrames() {
        open_paths(area_scope(app), two_words_file(folder));
        app.workspace.page_tool = PageTool::EditText;
        frames.start();
        frames.frame();
    }
    DocumentTab& tab() { return app.documents.tabs.at(0); }
    ObjectSelection& selection() { return tool_record<EditingTabRecord>(tab()).object_selection; }
    const engine::Session& session() { return *session_of(app.documents, tab().document_id); }
    // Describes the page as the view last laid it out, so it has to be asked again after a frame
    // that changed the zoom or the rotation. Rectangles computed from an earlier answer do not
    // follow.
    PageGeometry geometry() {
        const PageScreenRect& shown = tab().view.page_screen_rects.at(0);
        const PageInfo& info = tab().pages[0];
        return {shown.rect, {info.width, info.height}, tab().view.view_rotation};
    }
    // Asks the engine directly, past the selection's page_object_cache, so a test that fills the
    // cache with made-up boxes still gets the page's real ones here.
    std::vector<PageObjectBox> objects() {
        auto listed = engine::page_objects(session(), 0);
        EXPECT_TRUE(listed.has_value());
        return listed ? *listed : std::vector<PageObjectBox>{};
    }
    // The result refers into a static vector that the next call refills, so callers copy the box,
    // or turn it into a screen rectangle, before asking for another. Without a label the first
    // object of that source matches.
    const PageObjectBox& object(ObjectSource source, const std::optional<std::string>& label) {
        static std::vector<PageObjectBox> kept;
        kept = objects();
        for (const PageObjectBox& box : kept)
            if (box.source == source && (!label || box.label == label)) return box;
        ADD_FAILURE() << "no such object";
        return kept.at(0);
    }
    ViewRect on_screen(const PageObjectBox& box) {
        return object_box_screen_rect(geometry(), tab().pages[0], box);
    }
    // Pressed at `from`, held through the steps, let go at `to`.
    void drag(ImVec2 from, ImVec2 to, int modifiers = 0) {
        // Six steps make seven frames, from t = 0 to t = 1 inclusive: a drag of 3 points moves the
        // pointer half a point per frame, and a drag of 60 moves it ten.
        constexpr int kSteps = 6;
        for (int i = 0; i <= kSteps; ++i) {
            // The cast keeps this from being an integer division, which would give 0 for every
            // step but the last.
            const float t = static_cast<float>(i) / kSteps;
            // The modifier goes down in the same frame as the press, ahead of it, so the press is
            // already seen with it. The key sent is Left Shift even for Ctrl; the modifier bits
            // carry the difference.
            if (modifiers && i == 0) frames.shell.press_shortcut(GLFW_KEY_LEFT_SHIFT, modifiers);
            frames.shell.hold_pointer(
                ImVec2(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
            frames.frame();
        }
        // The release is handled in the first of these frames. keep_object_selection runs before
        // the pages are painted, so what the release leaves behind, such as a notice, is picked up
        // by the upkeep of the second.
        frames.shell.move_pointer(to);
        frames.frame();
        frames.frame();
    }
    // A press and its release in two frames at the same point. As in drag(), the frame after the
    // release gives the upkeep a chance to show a notice set by the press.
    void click(ImVec2 at, int modifiers = 0) {
        if (modifiers) frames.shell.press_shortcut(GLFW_KEY_LEFT_SHIFT, modifiers);
        frames.shell.click(at);
        frames.frame();
        frames.shell.move_pointer(at);
        frames.frame();
    }
    // Keeps the order of selected_boxes, so the tests that compare this list also check that later
    // additions come after what was selected before.
    std::vector<ObjectSource> selected_sources() {
        std::vector<ObjectSource> out;
        for (const PageObjectBox& box : selection().selected_boxes) out.push_back(box.source);
        return out;
    }
    std::string notice() { return app.notice.notice.value_or(""); }
};

ImVec2 centre_of(const ViewRect& r) { return {(r.min_x + r.max_x) / 2, (r.min_y + r.max_y) / 2}; }
// A point of empty page space left of the words.
ImVec2 left_of(const ViewRect& r, float by) { return {r.min_x - by, r.min_y - 10}; }

TEST(ObjectSelection, MarqueesReplaceOrAddAndSmallOnesSelectNothing) {
    ObjectFrames f;
    const ViewRect alpha = f.on_screen(f.object(ObjectSource::TextRegion, "Alpha"));
    const ViewRect beta = f.on_screen(f.object(ObjectSource::TextRegion, "Beta"));
    const ImVec2 start = left_of(alpha, 20);

    // Runs from above and left of Alpha to just below Beta. The image's top is at 340 in page
    // space and Beta's baseline at 500, so the image stays outside and two text regions are
    // expected.
    f.drag(start, {beta.max_x + 10, beta.max_y + 5});
    EXPECT_EQ(f.selected_sources(),
              (std::vector{ObjectSource::TextRegion, ObjectSource::TextRegion}));
    EXPECT_TRUE(f.selection().selection_active);
    EXPECT_EQ(f.selection().drag_phase, ObjectDragPhase::Idle);

    // The order of the cases counts: the Shift case needs the two words still selected from the
    // marquee above, and the plain case then empties the selection. The other way round, Shift
    // would find nothing to keep.
    struct Case {
        const char* name;
        int modifiers;
        std::size_t selected_after;
    };
    // A 3 x 3 marquee: without the modifier it clears the selection, with
    // it the selection stays.
    for (const Case& c : {Case{"with Shift", GLFW_MOD_SHIFT, 2}, Case{"plain", 0, 0}}) {
        SCOPED_TRACE(c.name);
        f.drag(start, {start.x + 3, start.y + 3}, c.modifiers);
        EXPECT_EQ(f.selection().selected_boxes.size(), c.selected_after);
    }
    EXPECT_FALSE(f.selection().selection_active) << "an emptied selection is cleared";

    // An adding marquee keeps what was selected before.
    f.click(centre_of(alpha), GLFW_MOD_SHIFT);
    // The selection was empty, so the Shift click adds Alpha; the marquee below needs exactly this
    // one object to start from.
    ASSERT_EQ(f.selection().selected_boxes.size(), 1u);
    const ViewRect image = f.on_screen(f.object(ObjectSource::Image, std::nullopt));
    f.drag({image.min_x - 10, image.min_y - 10}, {image.max_x + 10, image.max_y + 10},
           GLFW_MOD_SHIFT);
    // Alpha was there first and the image was added behind it. A replacing marquee would have left
    // the image alone.
    EXPECT_EQ(f.selected_sources(), (std::vector{ObjectSource::TextRegion, ObjectSource::Image}));
}

TEST(ObjectSelection, ModifierClicksToggleAndPlainPressesLeaveObjectsAlone) {
    ObjectFrames f;
    // Copies, because the next object() call refills the vector behind the returned reference. The
    // screen rectangles can be worked out again from them at any time, as nothing here moves the
    // page.
    const PageObjectBox alpha = f.object(ObjectSource::TextRegion, "Alpha");
    const PageObjectBox beta = f.object(ObjectSource::TextRegion, "Beta");
    f.click(centre_of(f.on_screen(alpha)), GLFW_MOD_SHIFT);
    f.click(centre_of(f.on_screen(beta)), GLFW_MOD_CONTROL);
    ASSERT_EQ(f.selection().selected_boxes.size(), 2u);
    // key() compares which object it is rather than where it lies, and index 1 shows that the Ctrl
    // click appended Beta after Alpha.
    EXPECT_EQ(f.selection().selected_boxes[1].key(), beta.key());
    f.click(centre_of(f.on_screen(alpha)), GLFW_MOD_SHIFT);
    ASSERT_EQ(f.selection().selected_boxes.size(), 1u) << "Shift on a selected object drops it";
    // With Alpha taken from the front, Beta comes down from index 1 to index 0.
    EXPECT_EQ(f.selection().selected_boxes[0].key(), beta.key());

    // A plain press on an object outside the selection clears it and
    // starts nothing: the object belongs to the single-object tools.
    f.click(centre_of(f.on_screen(alpha)));
    EXPECT_TRUE(f.selection().selected_boxes.empty());
    EXPECT_FALSE(f.selection().selection_active);
}

TEST(ObjectSelection, AddedItemsAreHitBeforeTextAndTextBeforeImages) {
    // The added box laid over the word and the image, all three under one point.
    TestFolder folder;
    const auto path = folder.path() / "stacked.pdf";
    // The image's matrix scales it to 80 by 60 at (90, 580), so it covers x 90 to 170 and y 580 to
    // 640, around the word that starts at (100, 600). The added box, 100 by 40 and shifted by (80,
    // 590), covers x 80 to 180 and y 590 to 630.
    std::ofstream(path, std::ios::binary) << edit::testing::object_page(
        "BT /F1 12 Tf 1 0 0 1 100 600 Tm (Alpha) Tj ET q 80 0 0 60 90 580 cm /Im1 Do Q",
        "/Kind /Text /Text (box) /Rect [0 0 100 40]", "q 1 0 0 1 80 590 cm Q");
    AppFrames frames;
    App& app = frames.app;
    open_paths(area_scope(app), path.string());
    app.workspace.page_tool = PageTool::EditText;
    frames.start();
    frames.frame();
    DocumentTab& tab = app.documents.tabs.at(0);
    const PageScreenRect& shown = tab.view.page_screen_rects.at(0);
    const PageGeometry geometry{shown.rect, {tab.pages[0].width, tab.pages[0].height}, 0};
    const auto listed = engine::page_objects(*session_of(app.documents, tab.document_id), 0);
    ASSERT_TRUE(listed.has_value());
    // Points into `listed`, which is constant and lives to the end of the test; `remaining` is a
    // separate copy, so erasing from it leaves this pointer valid.
    const PageObjectBox* word = nullptr;
    for (const PageObjectBox& box : *listed)
        if (box.source == ObjectSource::TextRegion) word = &box;
    ASSERT_NE(word, nullptr);
    const ImVec2 at = centre_of(object_box_screen_rect(geometry, tab.pages[0], *word));

    // The topmost kind first; taken off the list, the next kind answers.
    std::vector<ObjectSource> order;
    std::vector<PageObjectBox> remaining = *listed;
    while (!remaining.empty()) {
        // The objects still under the point, worked out from the boxes alone with 2 points of
        // slack. This list just decides whether another round is worth clicking; which object wins
        // is read from the selection afterwards.
        std::vector<PageObjectBox> hits;
        for (const ObjectSource kind :
             {ObjectSource::AddedItem, ObjectSource::TextRegion, ObjectSource::Image})
            for (const PageObjectBox& box : remaining)
                if (box.source == kind && object_box_screen_rect(geometry, tab.pages[0], box)
                                              .grown(2)
                                              .contains({at.x, at.y}))
                    hits.push_back(box);
        if (hits.empty()) break;
        // Puts the shortened list where the page step looks first, so the objects already taken no
        // longer answer. The document itself is not edited.
        tool_record<EditingTabRecord>(tab).object_selection.page_object_cache[0] = remaining;
        // With the stamp equal to the session's counter the upkeep sees no change of the document.
        tool_record<EditingTabRecord>(tab).object_selection.document_stamp =
            session_of(app.documents, tab.document_id)->edit_count;
        // Leaves the cache and the stamp just set in place, and drops the object of the round
        // before. Shift then adds to an empty selection, which is why exactly one object is
        // expected below.
        clear_object_selection(tool_record<EditingTabRecord>(tab).object_selection);
        frames.shell.press_shortcut(GLFW_KEY_LEFT_SHIFT, GLFW_MOD_SHIFT);
        frames.shell.click(at);
        frames.frame();
        frames.shell.move_pointer(at);
        frames.frame();
        ASSERT_EQ(tool_record<EditingTabRecord>(tab).object_selection.selected_boxes.size(), 1u);
        const PageObjectBox got =
            tool_record<EditingTabRecord>(tab).object_selection.selected_boxes[0];
        order.push_back(got.source);
        // Removes the object by its identity, so each round shortens the list and three stacked
        // objects give three rounds.
        std::erase_if(remaining, [&](const PageObjectBox& b) { return b.key() == got.key(); });
    }
    EXPECT_EQ(order, (std::vector{ObjectSource::AddedItem, ObjectSource::TextRegion,
                                  ObjectSource::Image}));
}

// Works on a made-up object list in the cache, since the page itself has three objects. The limit
// is met from both sides: 1001 objects under one marquee are refused as a whole, while 1000 are
// accepted and one more click is refused.
TEST(ObjectSelection, AtMostAThousandObjects) {
    ObjectFrames f;
    const PageObjectBox alpha = f.object(ObjectSource::TextRegion, "Alpha");
    const PageObjectBox beta = f.object(ObjectSource::TextRegion, "Beta");
    // A page listing 1000 further boxes on the word Alpha's place.
    std::vector<PageObjectBox> crowded;
    for (std::uint64_t i = 0; i < 1000; ++i) {
        PageObjectBox box = alpha;
        // The index is what makes the copies different objects, from 100 to 1099; with equal
        // indices they would count as one object, because no object is selected twice.
        box.index = 100 + i;
        crowded.push_back(box);
    }
    // Beta is the 1001st entry and lies apart from the others, so a marquee can take it in or
    // leave it out.
    crowded.push_back(beta);
    // Run again before each drag, so every part starts from the same 1001 entries and a stamp that
    // matches the session.
    const auto crowd_the_page = [&] {
        f.selection().page_object_cache[0] = crowded;
        f.selection().document_stamp = f.session().edit_count;
    };
    const ViewRect a = f.on_screen(alpha);
    const ViewRect b = f.on_screen(beta);

    struct Case {
        const char* name;
        int modifiers;
    };
    for (const Case& c : {Case{"replacing", 0}, Case{"adding", GLFW_MOD_SHIFT}}) {
        SCOPED_TRACE(c.name);
        clear_object_selection(f.selection());
        crowd_the_page();
        // Without this the second case could pass on the notice left by the first.
        f.app.notice.notice.reset();
        f.drag(left_of(a, 20), {b.max_x + 10, b.max_y + 5}, c.modifiers);
        EXPECT_EQ(f.notice(), "Select at most 1000 objects at a time.");
        EXPECT_TRUE(f.selection().selected_boxes.empty()) << "the selection is not enlarged";
    }

    // 1000 selected by a marquee over Alpha's place; Shift on the 1001st.
    clear_object_selection(f.selection());
    crowd_the_page();
    f.app.notice.notice.reset();
    // Ends 2 points right of Alpha and 1 point below it, well above Beta, so it takes in the
    // thousand copies and nothing else.
    f.drag(left_of(a, 20), {a.max_x + 2, a.max_y + 1});
    ASSERT_EQ(f.selection().selected_boxes.size(), 1000u) << f.notice();
    // Adding Beta would make 1001, so the click shows the notice and the selection stays as it
    // was.
    f.click(centre_of(b), GLFW_MOD_SHIFT);
    EXPECT_EQ(f.notice(), "Select at most 1000 objects at a time.");
    EXPECT_EQ(f.selection().selected_boxes.size(), 1000u);
}

TEST(ObjectSelection, ShortMovesAndDoubleClicksQueueNoEdit) {
    ObjectFrames f;
    const ViewRect alpha = f.on_screen(f.object(ObjectSource::TextRegion, "Alpha"));
    const ViewRect beta = f.on_screen(f.object(ObjectSource::TextRegion, "Beta"));
    f.drag(left_of(alpha, 20), {beta.max_x + 10, beta.max_y + 5});
    ASSERT_EQ(f.selection().selected_boxes.size(), 2u);
    // Both halves of the test compare with this count: an edit queued by the short move or by
    // either press of the double click would raise it.
    const std::uint64_t before = f.session().edit_count;

    // The press lands on a selected object, so this is a move and not a marquee, and it ends 3
    // screen points away. The selection has to survive it, because the double click below needs
    // bounds to land in.
    f.drag(centre_of(alpha), {centre_of(alpha).x + 3, centre_of(alpha).y});
    EXPECT_EQ(f.session().edit_count, before) << "a 3 point move moves nothing";
    EXPECT_EQ(f.selection().selected_boxes.size(), 2u);

    // A double click inside the bounds lets the selection go.
    const ImVec2 inside = centre_of(beta);
    f.frames.shell.click(inside);
    f.frames.frame();
    f.frames.shell.move_pointer(inside);
    f.frames.frame();
    f.frames.shell.click(inside);
    f.frames.frame();
    f.frames.shell.move_pointer(inside);
    f.frames.frame();
    EXPECT_TRUE(f.selection().selected_boxes.empty());
    EXPECT_EQ(f.session().edit_count, before);
}

TEST(ObjectSelection, ShiftWhileABoxIsTypedOnlyShowsTheNotice) {
    ObjectFrames f;
    // A default draft is enough: its presence marks a text edit as unfinished, although nothing
    // has been typed into it.
    tool_record<EditingTabRecord>(f.tab()).added_text.draft = TextBoxDraft{};
    const ViewRect alpha = f.on_screen(f.object(ObjectSource::TextRegion, "Alpha"));
    f.click(centre_of(alpha), GLFW_MOD_SHIFT);
    EXPECT_EQ(f.notice(),
              "Finish or discard the text being edited before selecting several objects.");
    EXPECT_TRUE(f.selection().selected_boxes.empty());
    EXPECT_FALSE(f.selection().selection_active);
}

// Calls cached_page_objects directly on an engine and a bare selection, with no frames. Ten pages
// are enough to ask for a ninth, page 8 counted from zero, and page 40 lies beyond the end.
TEST(ObjectSelection, TheNinthPageEmptiesTheCache) {
    engine::Engine engine;
    const engine::DocumentId id =
        engine::testing::open_in(engine, engine::testing::shared(engine::testing::text_pages(10)));
    const engine::Session& session = *engine::find_session(engine, id);
    ObjectSelection selection;
    for (std::uint64_t page = 0; page < 8; ++page) {
        ASSERT_TRUE(cached_page_objects(selection, session, page).has_value());
    }
    EXPECT_EQ(selection.page_object_cache.size(), 8u);
    // Page 3 is already among the eight kept. Had it been treated as a further page, the cache
    // would have been emptied and the size would be 1.
    cached_page_objects(selection, session, 3);
    EXPECT_EQ(selection.page_object_cache.size(), 8u) << "a page kept is not read again";
    // The ninth different page: the eight entries go first and then page 8 is stored, which leaves
    // a size of 1 and not 9.
    cached_page_objects(selection, session, 8);
    ASSERT_EQ(selection.page_object_cache.size(), 1u);
    EXPECT_TRUE(selection.page_object_cache.contains(8));
    // A page the document lacks is kept as the engine's answer.
    EXPECT_FALSE(cached_page_objects(selection, session, 40).has_value());
}

// Where pdftotext puts the first word with this text: its left and bottom.
std::optional<std::pair<double, double>> word_place(const std::string& pdf, const char* word) {
    // pdftotext measures y downward from the top of the page, so the yMax captured below is the
    // word's lower edge.
    const std::string out = testing::command_output("pdftotext -bbox '" + pdf + "' -");
    // `word` goes into the pattern as it stands, so it has to be free of characters with a meaning
    // in regular expressions.
    const std::regex line(std::string("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"[0-9.]+\" "
                                      "yMax=\"([0-9.]+)\">") +
                          word + "</word>");
    std::smatch m;
    if (!std::regex_search(out, m, line)) return std::nullopt;
    return std::pair{std::stod(m[1]), std::stod(m[2])};
}

// Writes the document with its edits so far and returns the path. When saving fails, the failure
// is recorded and no file is written, so word_place then finds nothing at that path and the
// caller's own check stops the test.
std::string saved_copy(App& app, DocumentId id, const std::filesystem::path& path) {
    const auto saved = engine::save_rewritten(app.documents.engine, id);
    EXPECT_TRUE(saved.has_value());
    if (saved)
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>((*saved)->data()),
                   static_cast<std::streamsize>((*saved)->size()));
    return path.string();
}

TEST(ObjectSelection, AMoveOfTwoWordsIsOneStepAndUndoes) {
    ObjectFrames f;
    // A fixed zoom makes the drag's length convertible to page units. The frames after it lay the
    // page out anew; rectangles taken before them would still be those of the old zoom.
    f.tab().view.zoom = 1.0f;
    f.tab().view.zoom_mode = ZoomMode::Custom;
    f.frames.frame();
    f.frames.frame();
    const ViewRect alpha = f.on_screen(f.object(ObjectSource::TextRegion, "Alpha"));
    const ViewRect beta = f.on_screen(f.object(ObjectSource::TextRegion, "Beta"));
    const float scale = f.geometry().rect.width() / f.tab().pages[0].width;
    // At 100 % a page point takes 4/3 screen points (96 against 72 per inch).
    ASSERT_NEAR(scale, 4.0f / 3.0f, 0.01f) << "the view shows the page at 100 %";
    const DocumentId id = f.tab().document_id;
    const std::string before_file = saved_copy(f.app, id, f.folder.path() / "before.pdf");
    const auto alpha_before = word_place(before_file, "Alpha");
    const auto beta_before = word_place(before_file, "Beta");
    // `auto` copies the rectangle, which is needed because object() refills its storage on the
    // next call.
    const auto image_before = f.object(ObjectSource::Image, std::nullopt).rect;
    ASSERT_TRUE(alpha_before && beta_before);

    f.drag(left_of(alpha, 20), {beta.max_x + 10, beta.max_y + 5});
    ASSERT_EQ(f.selection().selected_boxes.size(), 2u);
    const std::uint64_t edits = f.session().edit_count;
    // Starts on Alpha, inside the selection, and goes 40 screen points to the right: 40 / (4/3) =
    // 30 page points, with no vertical part. Both words must move in one edit, so the counter
    // rises by one and not by two.
    f.drag(centre_of(alpha), {centre_of(alpha).x + 40, centre_of(alpha).y});
    EXPECT_EQ(f.session().edit_count, edits + 1) << "one undoable step";
    ASSERT_FALSE(f.session().undo.empty());
    EXPECT_EQ(f.session().undo.back().label.text, "Move objects");
    f.frames.frame();
    ASSERT_EQ(f.selection().selected_boxes.size(), 2u) << "the moved words stay selected";
    // object() asks the engine anew, so a difference of 0 means that the selection holds the boxes
    // where the move put them. Boxes kept from before the move would be 30 points off.
    EXPECT_NEAR(f.selection().selected_boxes[0].rect.x0 -
                    f.object(ObjectSource::TextRegion, "Alpha").rect.x0,
                0.0, 0.01);

    const std::string after_file = saved_copy(f.app, id, f.folder.path() / "after.pdf");
    // Measured by pdftotext in the saved file, independently of the engine's own object list. The
    // half point of tolerance leaves room for the pointer's path and the rounding of the
    // coordinates.
    for (const auto& [word, before] :
         {std::pair{"Alpha", *alpha_before}, std::pair{"Beta", *beta_before}}) {
        SCOPED_TRACE(word);
        const auto after = word_place(after_file, word);
        ASSERT_TRUE(after);
        EXPECT_NEAR(after->first - before.first, 30.0, 0.5) << "40 screen points at 100 %";
        EXPECT_NEAR(after->second, before.second, 0.5);
    }
    EXPECT_EQ(f.object(ObjectSource::Image, std::nullopt).rect, image_before) << "the image stays";
    const std::string check = testing::command_output("qpdf --check '" + after_file + "'");
    EXPECT_NE(check.find("exit 0"), std::string::npos) << check;

    // `true` asks for undo rather than redo. The move was one step, so a single call has to bring
    // Alpha back.
    undo_redo_step(edit_scope(f.app), true);
    f.frames.frame();
    const std::string undone = saved_copy(f.app, id, f.folder.path() / "undone.pdf");
    const auto alpha_undone = word_place(undone, "Alpha");
    ASSERT_TRUE(alpha_undone);
    EXPECT_NEAR(alpha_undone->first, alpha_before->first, 0.01);
}

TEST(ObjectSelection, FramesOfOneObjectHaveNoBoundsAndOfTwoAreFourPointsOut) {
    ObjectFrames f;
    const PageObjectBox alpha = f.object(ObjectSource::TextRegion, "Alpha");
    const PageObjectBox beta = f.object(ObjectSource::TextRegion, "Beta");
    // ImGui puts the parent's name in front of a child window's and an id behind it, so the exact
    // lookup can miss and the loop looks for the name as a part. The last match wins, and null
    // comes back when there is none.
    const auto painted = [&] {
        const ImGuiWindow* window = ImGui::FindWindowByName("page-view-scope");
        for (ImGuiWindow* w : ImGui::GetCurrentContext()->Windows)
            if (std::string(w->Name).find("page-view-scope") != std::string::npos) window = w;
        return window ? window->DrawList : nullptr;
    };
    constexpr Color32 kBounds{14, 81, 161, 179};
    constexpr Color32 kFill{1, 6, 12, 13};
    // The selection is written straight into the state instead of being clicked together. The page
    // and the stamp have to agree with the document, or the frame's upkeep would not leave the
    // boxes alone.
    f.selection().selection_active = true;
    f.selection().selection_page = 0;
    f.selection().selected_boxes = {alpha};
    f.selection().document_stamp = f.session().edit_count;
    f.frames.frame();
    ImDrawList* draw = painted();
    ASSERT_NE(draw, nullptr);
    const auto one_fill = testing::filled_bounds(*draw, kFill);
    ASSERT_TRUE(one_fill);
    EXPECT_TRUE(testing::near(*one_fill, f.on_screen(alpha), 0.6f));
    EXPECT_FALSE(testing::colour_bounds(*draw, kBounds)) << "one object has no bounds outline";

    f.selection().selected_boxes = {alpha, beta};
    f.frames.frame();
    // Fetched again because the draw list is rebuilt by every frame.
    draw = painted();
    const auto outline = testing::colour_bounds(*draw, kBounds);
    ASSERT_TRUE(outline);
    const ViewRect a = f.on_screen(alpha), b = f.on_screen(beta);
    const ViewRect u{std::min(a.min_x, b.min_x), std::min(a.min_y, b.min_y),
                     std::max(a.max_x, b.max_x), std::max(a.max_y, b.max_y)};
    // A 1 point stroke outside the union grown by 4: between 4 and 6 points
    // out on every side (the line's smoothing edge included).
    const auto encloses = [](const ViewRect& outer, const ViewRect& inner) {
        return outer.min_x <= inner.min_x && outer.min_y <= inner.min_y &&
               outer.max_x >= inner.max_x && outer.max_y >= inner.max_y;
    };
    // With the union's left edge at 100, the outline's left edge has to lie between 94 and 96, and
    // likewise on the other three sides.
    EXPECT_TRUE(encloses(*outline, u.grown(4.0f)) && encloses(u.grown(6.0f), *outline))
        << outline->min_x - u.min_x << " " << u.max_x - outline->max_x;

    // The marquee's fill, clamped to the page, while it is dragged past
    // the page's right edge.
    clear_object_selection(f.selection());
    const ViewRect page = f.geometry().rect;
    // Starts 30 points inside the right edge. Steps of 30 put the pointer on the edge at i = 1 and
    // 60 points beyond it at i = 3, and as the button is not let go, the marquee is still painted
    // when it is checked.
    const ImVec2 from{page.max_x - 30, page.min_y + 30};
    for (int i = 0; i < 4; ++i) {
        f.frames.shell.hold_pointer(ImVec2(from.x + 30.0f * i, from.y + 10.0f * i));
        f.frames.frame();
    }
    const auto marquee = testing::filled_bounds(*painted(), Color32{2, 9, 18, 20});
    ASSERT_TRUE(marquee);
    // The right side stops at the page's edge, while the bottom follows the pointer's three steps
    // of 10 down to from.y + 30.
    EXPECT_TRUE(testing::near(*marquee, {from.x, from.y, page.max_x, from.y + 30}, 0.6f));
}

}  // namespace
}  // namespace ts::ui
