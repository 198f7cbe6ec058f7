// Area marking and the selection tools with the redaction and highlight
// tools on generated pages: the rectangle dragged off text becomes one
// upright quadrilateral in PDF space of its page, and the markup,
// replace-text and redaction tools use up a finished text selection.
#include "ui/comments/selection_tools_step.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/canvas/area_marking.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/overlay_frames.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/canvas/text_selection.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/tool_state.hpp"

namespace ts::ui {
namespace {

// The tool carries the CommentKind as a byte, which convert_selection casts back.
const PageTool kHighlight = comment_page_tool(static_cast<std::uint8_t>(CommentKind::Highlight));

// Pages of 400 × 300 points laid out unzoomed from the content's corner:
// content (x, y) over page 0 is PDF (x, 300 - y). Page 0 carries the text
// "alpha beta gamma" over "one two" at the top left, and "delta epsilon".
struct MarkingFrames : ::testing::Test {
    // Holds the view, caches and pending edit that the tests read; it comes first because state
    // and layer below bind to its members.
    testing::ToolFrames f;
    PageToolState& state = f.state;
    CommentLayerState layer_state;
    CommentReading reading;
    std::optional<std::pair<std::uint64_t, std::uint64_t>> selected;
    bool reveal = false;
    CommentToolState tools;
    // Refers to the members above and to f.pending_edit, so an edit made by the step shows up
    // there.
    CommentLayerInputs layer{layer_state, reading, selected, reveal, f.pending_edit};
    std::shared_ptr<const render::PageText> text;

    // Comment tools convert a selection only with tools set and editing allowed, so both are in
    // place from the start. The extracted text is only kept here: a test that wants words under
    // the pointer puts it into the page cache itself.
    void SetUp() override {
        tools.author = "Ann";
        layer.tools = &tools;
        layer.editing_allowed = true;
        f.comments = &layer;
        text = testing::extracted_text(testing::column_pdf(), 0);
        ASSERT_FALSE(text->empty());
        f.lay_out(testing::pages_of(2, 400, 300));
        use(PageTool::Redact);
    }
    // The comment layer and the page area each keep their own tool, and the two must agree.
    void use(PageTool tool) { layer.tool = f.tool = tool; }
    // The content point at the middle of a word's first run on the page.
    ViewPoint on_word(const std::string& word, std::uint64_t page = 0) {
        // Run positions are relative to the page, so the page's top is added; this finds the same
        // word on page 1 as well. If the word is missing, the expectation fails and run 0 is used,
        // which avoids front() on an empty list.
        const auto runs = testing::runs_of_word(*text, word);
        EXPECT_FALSE(runs.empty()) << word;
        const ViewPoint c = testing::run_centre(*text, runs.empty() ? 0 : runs.front());
        return {c.x, c.y + f.rects.at(page).min_y};
    }
    // Idle frames between two gestures, with no pointer and the button up, because ImGui counts
    // presses that are close in time and place as a double click.
    void pause() {
        for (int i = 0; i < 30; ++i) f.frame(std::nullopt, false);
    }
};

TEST_F(MarkingFrames, DragsMarkAnUprightAreaOfAtLeastThreePoints) {
    // The old area lies on page 1 while the drags are on page 0, so the page number tells whether
    // it was replaced.
    const MarkedArea untouched{1, {annot::Quad{}}};
    struct Case {
        const char* what;
        ViewPoint from, to;
        std::optional<annot::Quad> quad;  // none: the old area stays
    };
    // Quads list top left, top right, bottom left, bottom right, with y counted from the bottom:
    // content (100, 100) to (103, 103) is y 200 down to 197. The last drag is cut at the page's
    // edge, so x 450 becomes 400 and y 305 becomes 0.
    const Case cases[] = {
        {"2 points wide", {100, 100}, {102, 150}, std::nullopt},
        {"2 points high", {100, 100}, {150, 102}, std::nullopt},
        {"3 by 3", {100, 100}, {103, 103}, annot::Quad{100, 200, 103, 200, 100, 197, 103, 197}},
        {"upwards to the left",
         {200, 160},
         {100, 100},
         annot::Quad{100, 200, 200, 200, 100, 140, 200, 140}},
        {"beyond the page's corner",
         {350, 250},
         {450, 305},
         annot::Quad{350, 50, 400, 50, 350, 0, 400, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.marked_area = untouched;
        // The way point is 10 points off on both axes, yet the first two cases still count as too
        // small: what matters is where the drag ends.
        f.drag_via(c.from, {c.from.x + 10, c.from.y + 10}, c.to);
        EXPECT_FALSE(state.mark_drag);
        ASSERT_TRUE(state.marked_area);
        if (!c.quad) {
            EXPECT_EQ(state.marked_area->page, 1u);
            continue;
        }
        EXPECT_EQ(state.marked_area->page, 0u);
        ASSERT_EQ(state.marked_area->quads.size(), 1u);
        const annot::Quad& q = state.marked_area->quads[0];
        for (std::size_t i = 0; i < 8; ++i) EXPECT_NEAR(q[i], (*c.quad)[i], 1e-3) << i;
        EXPECT_FALSE(f.view.text_selection) << "an area drag selects no text";
    }
}

// A quick drag: the pointer moves 30 points and is let go before any frame
// saw it dragging (the frames of a busy or idle window are far apart). It
// marks the area all the same; a press let go where it began marks nothing.
TEST_F(MarkingFrames, AQuickDragLetGoBeforeAFrameSawItMoveStillMarks) {
    struct Case {
        const char* what;
        ViewPoint to;
        bool marks;
    };
    const Case cases[] = {{"30 points", {130, 120}, true}, {"in place", {100, 100}, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state.marked_area.reset();
        f.frame(ViewPoint{100, 100}, false);
        f.frame(ViewPoint{100, 100}, true);
        // The button is already up in the first frame that has the pointer at its new place, so no
        // frame has it moving while pressed.
        f.frame(c.to, false);
        f.frame(c.to, false);
        EXPECT_FALSE(state.mark_drag);
        ASSERT_EQ(state.marked_area.has_value(), c.marks);
        if (!c.marks) continue;
        EXPECT_EQ(state.marked_area->page, 0u);
        ASSERT_EQ(state.marked_area->quads.size(), 1u);
        const annot::Quad want{100, 200, 130, 200, 100, 180, 130, 180};
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_NEAR(state.marked_area->quads[0][i], want[i], 1e-3) << i;
        pause();
    }
}

TEST_F(MarkingFrames, ATurnedViewStillListsTheCornersInPdfOrder) {
    // At 90 and 270 degrees width and height trade places, so the test checks the corner order and
    // the area of 40 by 60 points, 2400, which hold for each turn.
    for (const std::uint16_t rotation : {90, 180, 270}) {
        SCOPED_TRACE(rotation);
        f.lay_out(testing::pages_of(1, 400, 300), rotation);
        state.marked_area.reset();
        f.drag_via({20, 30}, {30, 40}, {60, 90});
        ASSERT_TRUE(state.marked_area);
        const annot::Quad& q = state.marked_area->quads.at(0);
        EXPECT_EQ(q[0], q[4]);  // left side
        EXPECT_EQ(q[2], q[6]);  // right side
        EXPECT_EQ(q[1], q[3]);  // top
        EXPECT_EQ(q[5], q[7]);  // bottom
        EXPECT_LT(q[0], q[2]);
        EXPECT_GT(q[1], q[5]);
        EXPECT_NEAR((q[2] - q[0]) * (q[1] - q[5]), 40 * 60, 1e-2);
    }
}

TEST_F(MarkingFrames, ADragFromTextSelectsAndOffTextShowsTheRectangle) {
    // With the text cached, a press on a word starts a selection instead of an area.
    f.caches.page_texts[0] = text;
    // Pressed on a word: no area, the text is selected, and the redaction
    // tool marks the selected line when the drag ends.
    f.press_and_move(on_word("beta"), {300, 200});
    EXPECT_FALSE(state.mark_drag);
    // The button is still down here, so the selection exists and has not been converted; the
    // release in the next frame does that.
    EXPECT_TRUE(f.view.text_selection);
    f.frame(ViewPoint{320, 220}, false);
    ASSERT_TRUE(state.marked_area);
    EXPECT_FALSE(state.marked_area->quads.empty());
    EXPECT_FALSE(f.view.text_selection);

    // Off the text: the rectangle is painted while dragged, red inside its edge.
    pause();
    // The area from the first part would otherwise satisfy the check after the second drag.
    state.marked_area.reset();
    f.press_and_move({100, 150}, {200, 250});
    ASSERT_TRUE(state.mark_drag);
    EXPECT_EQ(state.mark_drag->page, 0u);
    const auto stroke =
        testing::colour_bounds(f.frame(ViewPoint{200, 250}, true), Color32{227, 34, 34, 255});
    ASSERT_TRUE(stroke);
    const ViewPoint a = f.screen({100, 150}), b = f.screen({200, 250});
    EXPECT_TRUE(testing::near(*stroke, {a.x, a.y, b.x, b.y}, 1.5f));
    f.frame(ViewPoint{200, 250}, false);
    ASSERT_TRUE(state.marked_area);
    EXPECT_EQ(state.marked_area->quads.size(), 1u);
}

TEST_F(MarkingFrames, TheHighlightToolMarksAreasOnlyWhileCommentsMayBeAdded) {
    use(kHighlight);
    // With editing off the drag leaves nothing; the same drag works once the flag is set, so the
    // flag alone makes the difference.
    layer.editing_allowed = false;
    f.drag_via({100, 100}, {110, 110}, {200, 200});
    EXPECT_FALSE(state.marked_area);
    layer.editing_allowed = true;
    f.drag_via({100, 100}, {110, 110}, {200, 200});
    EXPECT_TRUE(state.marked_area);
}

TEST_F(MarkingFrames, AHighlightOverTwoLinesIsOneEditWithAQuadPerLine) {
    use(kHighlight);
    f.caches.page_texts[0] = text;
    // The two words are on different lines, hence the two quads expected below.
    const ViewPoint from = on_word("alpha"), to = on_word("two");
    f.drag_via(from, {from.x + 10, from.y + 10}, to);
    ASSERT_TRUE(f.pending_edit);
    const auto& add = std::get<engine::edits::AddComment>(f.pending_edit->kind);
    const auto& markup = std::get<annot::kinds::TextMarkup>(add.comment.kind);
    EXPECT_EQ(markup.style, annot::MarkupStyle::Highlight);
    EXPECT_EQ(markup.quads.size(), 2u);
    EXPECT_EQ(add.comment.page, 0u);
    EXPECT_EQ(add.comment.author, "Ann");
    EXPECT_EQ(add.comment.colour, (std::array<double, 3>{1.0, 0.82, 0.0}));
    EXPECT_FALSE(f.view.text_selection) << "the selection is used up";
    EXPECT_FALSE(f.area.overlays.menu_selection);
    EXPECT_FALSE(state.marked_area);
}

TEST_F(MarkingFrames, ADragEndingOverTheNextPageMarksTheSelectionsOwnPage) {
    use(comment_page_tool(static_cast<std::uint8_t>(CommentKind::Underline)));
    f.caches.page_texts[0] = text;
    // Both pages hold the same text, so "beta" can be found on either.
    f.caches.page_texts[1] = text;
    // Down from page 0 onto page 1, and up from page 1 onto page 0.
    struct Case {
        std::uint64_t from_page;
        ViewPoint to;
    };
    // The end of the drag is seen by the steps of both pages; take_selection must turn away the
    // page under the pointer and leave the selection to the page it began on.
    for (const Case c : {Case{0, {200, 320}}, Case{1, {200, 250}}}) {
        SCOPED_TRACE(c.from_page);
        // Without this, the first case's edit would pass for the second's.
        f.pending_edit.reset();
        pause();
        const ViewPoint from = on_word("beta", c.from_page);
        f.drag_via(from, {from.x + 10, from.y + 10}, c.to);
        ASSERT_TRUE(f.pending_edit);
        const auto& add = std::get<engine::edits::AddComment>(f.pending_edit->kind);
        EXPECT_EQ(add.comment.page, c.from_page);
        EXPECT_EQ(std::get<annot::kinds::TextMarkup>(add.comment.kind).style,
                  annot::MarkupStyle::Underline);
    }
}

TEST_F(MarkingFrames, ReplaceTextAsksForTheTextAtTheLastLinesTopRight) {
    use(comment_page_tool(static_cast<std::uint8_t>(CommentKind::ReplaceText)));
    f.caches.page_texts[0] = text;
    const ViewPoint from = on_word("alpha"), to = on_word("two");
    f.drag_via(from, {from.x + 10, from.y + 10}, to);
    // No edit yet: the replacement text is still to be typed, so the step leaves a request and the
    // quads in the layer state.
    EXPECT_FALSE(f.pending_edit);
    ASSERT_TRUE(layer_state.text_request);
    const CommentTextRequest& request = *layer_state.text_request;
    EXPECT_EQ(request.kind, CommentTextKind::Replacement);
    EXPECT_TRUE(request.text.empty());
    EXPECT_TRUE(request.editor_open);
    ASSERT_EQ(layer_state.replace_quads.size(), 2u);
    // The same corner as replacement_anchor computes: the right-hand x and the upper y of the last
    // line.
    const annot::Quad& last = layer_state.replace_quads.back();
    EXPECT_EQ(request.point.x, std::max(last[2], last[6]));
    EXPECT_EQ(request.point.y, std::max(last[1], last[3]));
    EXPECT_FALSE(f.view.text_selection);
}

TEST_F(MarkingFrames, TheRedactionToolTurnsASelectionIntoMarkedQuads) {
    f.caches.page_texts[0] = text;
    // A leftover area on the other page and an old selection are planted, to show that the double
    // click replaces both.
    state.marked_area = MarkedArea{1, {}};
    f.view.text_selection = TextSelection{0, RunSelection{0, 0}};
    // A double click on a word selects it and converts it at once.
    const ViewPoint word = on_word("gamma");
    // No pause between the clicks, so the second has a click count of 2, which convert_selection
    // accepts without a drag.
    f.click(word);
    f.click(word);
    ASSERT_TRUE(state.marked_area);
    EXPECT_EQ(state.marked_area->page, 0u);
    EXPECT_EQ(state.marked_area->quads.size(), 1u);
    EXPECT_FALSE(f.view.text_selection);

    // Not while the document may not be changed.
    pause();
    state.marked_area.reset();
    f.allowed = false;
    f.click(word);
    f.click(word);
    EXPECT_FALSE(state.marked_area);
}

TEST(RedactPreviewColour, TransparentOpaqueOrPremultiplied) {
    struct Case {
        std::array<double, 4> rgba;
        Color32 colour;
    };
    // Fractions are cut, so 0.5 becomes 127. In the half-transparent row alpha is 127 and 255 *
    // 127 / 255 = 127; in the last row alpha is 63 and 0.4 gives 102 * 63 / 255 = 25.2, so 25.
    const Case cases[] = {
        {{1, 0, 0, 0}, {0, 0, 0, 0}},
        {{1, 0.5, 0, 1}, {255, 127, 0, 255}},
        {{2, -1, 0.5, 1.5}, {255, 0, 127, 255}},  // clamped
        {{1, 1, 1, 0.5}, {127, 127, 127, 127}},
        {{0.2, 0.4, 0.6, 0.25}, {13, 25, 38, 63}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rgba[3]);
        EXPECT_EQ(redact_preview_colour(c.rgba), c.colour);
    }
}

TEST_F(MarkingFrames, AHoveredRedactAnnotationPreviewsItsOverlay) {
    // The preview does not depend on a markup or redaction tool; Select shows that.
    use(PageTool::Select);
    annot::CommentRecord redact;
    redact.subtype = "Redact";
    redact.rect = {100, 100, 200, 150};  // content (100, 150)–(200, 200)
    reading.records = {redact};
    const Color32 red{255, 0, 0, 255};
    layer.redact_preview = {1, 0, 0, 1};
    // The first frame only brings the pointer over the annotation; the next one is measured.
    f.frame(ViewPoint{150, 175}, false);
    const auto shown = testing::filled_bounds(f.frame(ViewPoint{150, 175}, false), red);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(testing::near(*shown,
                              {f.screen({100, 150}).x, f.screen({100, 150}).y,
                               f.screen({200, 200}).x, f.screen({200, 200}).y},
                              0.5f));
    // Alpha 0 hides the preview, and further down another subtype gets none though the colour is
    // opaque again.
    layer.redact_preview = {1, 0, 0, 0};
    EXPECT_FALSE(testing::filled_bounds(f.frame(ViewPoint{150, 175}, false), red));
    reading.records[0].subtype = "Square";
    layer.redact_preview = {1, 0, 0, 1};
    EXPECT_FALSE(testing::filled_bounds(f.frame(ViewPoint{150, 175}, false), red));
}

// A mark over two half lines fills each line's box, not its whole /Rect.
TEST_F(MarkingFrames, AHoveredRedactAnnotationWithQuadsPreviewsEachOne) {
    use(PageTool::Select);
    annot::CommentRecord redact;
    redact.subtype = "Redact";
    redact.rect = {100, 100, 200, 150};
    redact.quads = {{150, 150, 200, 150, 150, 130, 200, 130},   // content (150, 150)–(200, 170)
                    {100, 120, 140, 120, 100, 100, 140, 100}};  // content (100, 180)–(140, 200)
    reading.records = {redact};
    const Color32 red{255, 0, 0, 255};
    layer.redact_preview = {1, 0, 0, 1};
    // Collects single corners rather than one bounding box, since the box around both lines would
    // look the same as a filled /Rect.
    const auto red_vertices = [&](const ImDrawList& draw) {
        std::vector<ViewPoint> found;
        for (const ImDrawVert& v : draw.VtxBuffer)
            if (v.col == to_imgui(red)) found.push_back({v.pos.x, v.pos.y});
        return found;
    };
    f.frame(ViewPoint{160, 160}, false);
    const std::vector<ViewPoint> shown = red_vertices(f.frame(ViewPoint{160, 160}, false));
    const ViewRect lines[] = {{f.screen({150, 150}).x, f.screen({150, 150}).y,
                               f.screen({200, 170}).x, f.screen({200, 170}).y},
                              {f.screen({100, 180}).x, f.screen({100, 180}).y,
                               f.screen({140, 200}).x, f.screen({140, 200}).y}};
    for (const ViewRect& line : lines)
        EXPECT_TRUE(std::ranges::any_of(shown, [&](ViewPoint v) { return line.contains(v); }))
            << "each line is filled";
    // The other direction: filling the whole /Rect would put a corner at content (100, 150), which
    // lies in neither line.
    for (const ViewPoint v : shown)
        EXPECT_TRUE(
            std::ranges::any_of(lines, [&](const ViewRect& line) { return line.contains(v); }))
            << "nothing between the lines: " << v.x << ", " << v.y;
}

}  // namespace
}  // namespace ts::ui
