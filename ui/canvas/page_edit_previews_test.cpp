/*
 * Runs the two preview painters in a headless ImGui frame and reads back the draw list: which
 * textures were drawn, where, with which texture coordinates, under which clip and in which order.
 * PreviewFixture holds a page shown at one pixel per point, so expected positions can be worked
 * out by hand, and MoveFixture adds content that is already lifted. Each texture has its own id,
 * by which the quads in the draw list are told apart.
 */
#include "ui/canvas/page_edit_previews.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ui/canvas/page_geometry.hpp"
#include "ui/canvas/testing/canvas_fixtures.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/canvas/testing/textured_quads.hpp"

namespace ts::ui {
namespace {

using testing::quads_of;

// The ids are plain numbers cast to the texture type; they serve only to be compared.
ImTextureID texture_id(std::uintptr_t n) { return reinterpret_cast<ImTextureID>(n); }

const ImTextureID kPreview = texture_id(11);
const ImTextureID kBackground = texture_id(12);
const ImTextureID kPageImage = texture_id(13);

// A 200 × 100 point page painted at (10, 20) in a window clipped to the
// whole display.
struct PreviewFixture : ::testing::Test {
    testing::HeadlessFrame gui;
    PageInfo info = testing::page_of(200, 100);
    // Screen rectangle, page size in points before rotation, and view rotation in degrees.
    PageGeometry geometry{{10, 20, 210, 120}, {200, 100}, 0};
    ViewRect clip{0, 0, 1000, 800};
    PageEditPreviews previews;

    template <typename Paint>
    const ImDrawList& run(Paint paint) {
        return gui.run([&](ImDrawList& draw) { paint(draw); });
    }
    const ImDrawList& preview_frame(std::uint64_t page) {
        return run([&](ImDrawList& d) { paint_edit_preview(d, previews, page, geometry, clip); });
    }
    const ImDrawList& moved_frame(std::optional<ViewPoint> pointer, std::uint64_t page = 0) {
        return run([&](ImDrawList& d) {
            paint_moved_content(d, previews, page, geometry, info, clip, kPageImage, pointer);
        });
    }
    // The clip rectangle of the texture's first command.
    static ImVec4 clip_of(const ImDrawList& draw, ImTextureID texture) {
        for (const ImDrawCmd& cmd : draw.CmdBuffer)
            if (cmd.TextureId == texture) return cmd.ClipRect;
        // An all-zero rectangle stands for a texture that was not drawn.
        return {};
    }
};

// The first two rows match in every respect. Each later row spoils one condition, such as the
// texture, the kind, the object or either page, and must paint nothing.
TEST_F(PreviewFixture, EditPreviewShowsOnlyForTheMatchingEditor) {
    struct Case {
        std::string name;
        std::optional<EditSessionRef> object_edit;
        std::optional<EditSessionRef> text_run_edit;
        EditPreview::Kind kind;
        std::uint64_t preview_page;
        std::uint64_t preview_object;
        bool has_texture;
        bool painted;
    };
    const Case cases[] = {
        {"object editor", EditSessionRef{0, 5}, {}, EditPreview::ObjectEdit, 0, 5, true, true},
        {"text run editor", {}, EditSessionRef{0, 5}, EditPreview::TextRunEdit, 0, 5, true, true},
        {"no texture yet", EditSessionRef{0, 5}, {}, EditPreview::ObjectEdit, 0, 5, false, false},
        {"kind of the other editor",
         EditSessionRef{0, 5},
         {},
         EditPreview::TextRunEdit,
         0,
         5,
         true,
         false},
        {"text run editor, object kind",
         {},
         EditSessionRef{0, 5},
         EditPreview::ObjectEdit,
         0,
         5,
         true,
         false},
        {"another object", EditSessionRef{0, 5}, {}, EditPreview::ObjectEdit, 0, 6, true, false},
        {"preview of another page",
         EditSessionRef{0, 5},
         {},
         EditPreview::ObjectEdit,
         1,
         5,
         true,
         false},
        {"editor on another page",
         EditSessionRef{1, 5},
         {},
         EditPreview::ObjectEdit,
         0,
         5,
         true,
         false},
        {"kind none", EditSessionRef{0, 5}, {}, EditPreview::None, 0, 5, true, false},
        {"no editor", {}, {}, EditPreview::ObjectEdit, 0, 5, true, false},
    };
    for (const Case& c : cases) {
        // The fixture is shared by all rows, so each starts from empty previews.
        previews = {};
        previews.object_edit = c.object_edit;
        previews.text_run_edit = c.text_run_edit;
        // In field order: texture, revision, page, kind, object. The painter does not look at the
        // revision.
        previews.edit_preview = {c.has_texture ? std::optional(kPreview) : std::nullopt, 3,
                                 c.preview_page, c.kind, c.preview_object};
        const ImDrawList& draw = preview_frame(0);
        const auto quads = quads_of(draw, kPreview);
        ASSERT_EQ(quads.size(), c.painted ? 1u : 0u) << c.name;
        if (!c.painted) continue;
        EXPECT_TRUE(testing::bounds(quads[0]) == geometry.rect) << c.name;
        // Vertices 0 and 2 are opposite corners, so 0 and 1 here mean that the texture spans the
        // full width of the page.
        EXPECT_EQ(quads[0][0].uv.x, 0) << c.name;
        EXPECT_EQ(quads[0][2].uv.x, 1) << c.name;
    }
}

TEST_F(PreviewFixture, EditPreviewIsClippedToThePageInsideTheArea) {
    previews.object_edit = EditSessionRef{0, 5};
    previews.edit_preview = {kPreview, 3, 0, EditPreview::ObjectEdit, 5};
    clip = {0, 0, 100, 800};  // the area ends across the page
    // The page covers x 10 to 210 and the area x 0 to 100, which leaves 10 to 100; in y the page's
    // own 20 to 120 is the tighter limit.
    const ImVec4 c = clip_of(preview_frame(0), kPreview);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.y, 20);
    EXPECT_EQ(c.z, 100);
    EXPECT_EQ(c.w, 120);
    // The intersection would run from x 300 back to 210, so the painter returns before it touches
    // the draw list.
    clip = {300, 0, 400, 800};  // the page lies outside the area: nothing to paint
    EXPECT_TRUE(quads_of(preview_frame(0), kPreview).empty());
}

// Lifted content: source (20, 30)-(60, 50) in PDF space is (30, 70)-(70, 90)
// on the screen; grown by a point, (29, 69)-(71, 91).
struct MoveFixture : PreviewFixture {
    MoveFixture() {
        previews.move_drag = MoveDrag{0, true, {20, 30, 60, 50}, {}};
        previews.move_background = kBackground;
    }
    // The moved quad's bounds, or none when not painted; the background,
    // when painted, comes first and covers the page.
    std::optional<ViewRect> moved_bounds(const ImDrawList& draw) {
        const auto background = quads_of(draw, kBackground);
        const auto moved = quads_of(draw, kPageImage);
        // The two layers are painted together or not at all; a background alone would make the
        // content vanish from the page.
        EXPECT_EQ(background.size(), moved.size());
        if (moved.empty()) return std::nullopt;
        EXPECT_TRUE(testing::bounds(background[0]) == geometry.rect);
        EXPECT_LT(testing::first_command(draw, kBackground),
                  testing::first_command(draw, kPageImage));
        return testing::bounds(moved[0]);
    }
};

// The pointer has gone from (100, 100) to (130, 90), an offset of (30, -10), which takes the grown
// source (29, 69)-(71, 91) to (59, 59)-(101, 81).
TEST_F(MoveFixture, FollowsThePointerWhileDragged) {
    previews.drag_press = ViewPoint{100, 100};
    const ImDrawList& draw = moved_frame(ViewPoint{130, 90});
    const auto r = moved_bounds(draw);
    ASSERT_TRUE(r);
    EXPECT_TRUE(testing::near(*r, {59, 59, 101, 81})) << r->min_x << "," << r->min_y;
    // Texture corners: the grown source's fractions of the page.
    const auto q = quads_of(draw, kPageImage)[0];
    // The grown source starts at (29, 69) on the screen, which is 19 and 49 points from the page's
    // corner at (10, 20); its far corner is 61 and 71 points away. The offset must not show up in
    // these numbers.
    EXPECT_NEAR(q[0].uv.x, 19.0f / 200, 1e-5f);
    EXPECT_NEAR(q[0].uv.y, 49.0f / 100, 1e-5f);
    EXPECT_NEAR(q[2].uv.x, 61.0f / 200, 1e-5f);
    EXPECT_NEAR(q[2].uv.y, 71.0f / 100, 1e-5f);
    EXPECT_EQ(q[0].col, IM_COL32_WHITE);
    const ImVec4 c = clip_of(draw, kPageImage);
    EXPECT_EQ(c.x, 10);
    EXPECT_EQ(c.w, 120);
}

// Without a press the target decides, so no pointer is needed. The top left corner goes from (30,
// 70) to (90, 90), an offset of (60, 20), and the grown source moves from (29, 69) to (89, 89).
TEST_F(MoveFixture, DroppedContentSitsOnItsTarget) {
    previews.move_drag->target = std::array<double, 4>{80, 10, 120, 30};  // (90, 90) on screen
    const auto r = moved_bounds(moved_frame(std::nullopt));
    ASSERT_TRUE(r);
    EXPECT_TRUE(testing::near(*r, {89, 89, 131, 111}));
}

// Each row starts from the lifted content and lacks one thing. Rows that set a press test the
// dragged path; the row without a press or a target shows that a known pointer does not stand in
// for the target.
TEST_F(MoveFixture, NothingIsPaintedWithoutWhatItNeeds) {
    struct Case {
        std::string name;
        std::function<void(PageEditPreviews&)> change;
        std::optional<ViewPoint> pointer;
        std::uint64_t page;
    };
    const Case cases[] = {
        {"dragged, pointer unknown",
         [](auto& p) {
             p.drag_press = ViewPoint{1, 1};
         },
         {},
         0},
        {"dropped without target", [](auto&) {}, ViewPoint{5, 5}, 0},
        {"not lifted",
         [](auto& p) {
             p.drag_press = ViewPoint{1, 1};
             p.move_drag->lifted = false;
         },
         ViewPoint{5, 5}, 0},
        {"no background",
         [](auto& p) {
             p.drag_press = ViewPoint{1, 1};
             p.move_background.reset();
         },
         ViewPoint{5, 5}, 0},
        {"another page",
         [](auto& p) {
             p.drag_press = ViewPoint{1, 1};
         },
         ViewPoint{5, 5}, 1},
        {"no move", [](auto& p) { p.move_drag.reset(); }, ViewPoint{5, 5}, 0},
    };
    for (const Case& c : cases) {
        // The changes edit the shared previews, so everything they may touch is put back first.
        previews.drag_press.reset();
        previews.move_drag = MoveDrag{0, true, {20, 30, 60, 50}, {}};
        previews.move_background = kBackground;
        c.change(previews);
        const ImDrawList& draw = moved_frame(c.pointer, c.page);
        EXPECT_TRUE(quads_of(draw, kPageImage).empty()) << c.name;
        EXPECT_TRUE(quads_of(draw, kBackground).empty()) << c.name;
    }
}

// With the press at (0, 0), the pointer position (7, 3) is itself the offset, and subtracting it
// from a vertex gives the place its piece of the page came from.
TEST_F(MoveFixture, TextureCornersUndoTheViewRotation) {
    previews.drag_press = ViewPoint{0, 0};
    for (const std::uint16_t rotation : {0, 90, 180, 270}) {
        const bool turned = rotation % 180 != 0;
        // A quarter turn swaps the sides of the painted rectangle, to 100 wide and 200 high, while
        // the page size passed along stays 200 × 100.
        geometry = {
            {10, 20, turned ? 110.0f : 210.0f, turned ? 220.0f : 120.0f}, {200, 100}, rotation};
        const ImDrawList& draw = moved_frame(ViewPoint{7, 3});
        const auto quads = quads_of(draw, kPageImage);
        ASSERT_EQ(quads.size(), 1u) << rotation;
        // Each vertex, moved back, lies on the page where its texture
        // coordinate says; the source is 40 × 20 points grown by one.
        for (const ImDrawVert& v : quads[0]) {
            const ViewPoint units = screen_to_page_units(geometry, {v.pos.x - 7, v.pos.y - 3});
            EXPECT_NEAR(units.x / 200, v.uv.x, 1e-4f) << rotation;
            EXPECT_NEAR(units.y / 100, v.uv.y, 1e-4f) << rotation;
        }
        // The 40 × 20 source grows by a point on every side to 42 × 22, and a quarter turn
        // exchanges width and height on the screen.
        const ViewRect r = testing::bounds(quads[0]);
        EXPECT_NEAR(turned ? r.height() : r.width(), 42, 1e-3f) << rotation;
        EXPECT_NEAR(turned ? r.width() : r.height(), 22, 1e-3f) << rotation;
    }
}

}  // namespace
}  // namespace ts::ui
