/*
 * Checks the Fill & Sign pointer in two ways. CursorFrames runs whole frames over a real document,
 * then reads back the pointer shape and searches the draw list for the picture's texture, which
 * shows where the picture really landed. The last test calls placed_picture_cursor directly with
 * hand-made cards. Together they cover both halves: deciding that there is a picture, and drawing
 * it where a click would put it.
 */
#include "ui/fill_sign/fill_sign_cursor.hpp"

#include <gtest/gtest.h>

#include "engine/signature_placement.hpp"
#include "ui/canvas/testing/tool_frames.hpp"
#include "ui/comments/comment_layer_state.hpp"
#include "ui/comments/testing/comment_app.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/toolkit/pointer.hpp"

namespace ts::ui {
namespace {

// The Fill & Sign tools over page 0 of a real document, laid out at zoom
// 1: screen point (x, y) is user point (x, page height - y).
struct CursorFrames {
    // Declared first because `layer` below is built from this app's first tab. Members are
    // initialised in order of declaration, so moving `layer` up would use the app before it
    // exists.
    testing::CommentApp f;
    testing::ToolFrames frames;
    CommentLayerInputs layer{tool_record<CommentLayerState>(f.app.documents.tabs[0]),
                             f.app.documents.tabs[0].comment_reading,
                             f.app.documents.tabs[0].comment_selection.selected,
                             f.app.documents.tabs[0].comment_selection.reveal_selected,
                             f.app.documents.tabs[0].pending_edit};
    int texture_tag = 0;  // its address stands for the picture's texture

    // Sets what the cursor step asks for: the Fill & Sign kind, the chosen tool as `sub`, and
    // editing allowed. No picture is set, so a test that wants one adds it afterwards.
    explicit CursorFrames(FillSignTool tool) {
        layer.tool = PageTool{PageToolKind::FillSign, static_cast<std::uint8_t>(tool), 0};
        layer.tools = &f.app.comment_tools;
        layer.session = &f.session();
        layer.editing_allowed = true;
        frames.comments = &layer;
        frames.lay_out(session_pages(f.session()));
    }
    // The shape belongs to the frame just run, so it is read right after it.
    PointerShape shape_at(ViewPoint at) {
        frames.frame(at, false);
        return frame_pointer_shape(ImGui::GetCurrentContext());
    }
    // The corners of the quad drawn with the picture's texture, if any.
    std::optional<ViewRect> picture_drawn(const ImDrawList& draw) const {
        // Draw commands are split by texture, so the picture's own command can be picked out by
        // the tag's address.
        for (const ImDrawCmd& cmd : draw.CmdBuffer) {
            if (cmd.TextureId != &texture_tag || cmd.ElemCount == 0) continue;
            // Starts inside out, so the first vertex replaces all four bounds and the rest widen
            // them.
            ViewRect r{1e9f, 1e9f, -1e9f, -1e9f};
            for (unsigned i = 0; i < cmd.ElemCount; ++i) {
                // An index is relative to its command's VtxOffset, so both offsets are needed to
                // reach the right vertex. Subtracting the frame's origin then gives the same view
                // coordinates as the pointer position.
                const ImDrawVert& v = draw.VtxBuffer[draw.IdxBuffer[cmd.IdxOffset + i] +
                                                     cmd.VtxOffset];
                r = {std::min(r.min_x, v.pos.x - frames.origin.x),
                     std::min(r.min_y, v.pos.y - frames.origin.y),
                     std::max(r.max_x, v.pos.x - frames.origin.x),
                     std::max(r.max_y, v.pos.y - frames.origin.y)};
            }
            return r;
        }
        return std::nullopt;
    }
};

TEST(FillSignCursor, TextGetsATextCursorAndOtherToolsACrosshair) {
    CursorFrames text(FillSignTool::Text);
    EXPECT_EQ(text.shape_at({50, 50}), PointerShape::Text);
    CursorFrames check(FillSignTool::Check);
    EXPECT_EQ(check.shape_at({50, 50}), PointerShape::Crosshair);
    // A signature tool without a saved picture keeps the crosshair.
    CursorFrames signature(FillSignTool::Signature);
    EXPECT_EQ(signature.shape_at({50, 50}), PointerShape::Crosshair);
}

TEST(FillSignCursor, ASavedPictureFollowsThePointerWhereAClickPutsIt) {
    CursorFrames c(FillSignTool::Signature);
    // A 300 by 100 signature picture; the final false says that it is not initials.
    c.layer.fill_sign_picture = PlacedPictureCursor{&c.texture_tag, 300, 100, false};
    const float height = c.frames.pages[0].height;
    ImDrawList& drawn = c.frames.frame(ViewPoint{60, 50}, false);
    EXPECT_EQ(frame_pointer_shape(ImGui::GetCurrentContext()), PointerShape::Hidden);
    const auto shown = c.picture_drawn(drawn);
    ASSERT_TRUE(shown) << "the picture is drawn under the pointer";
    // Uses the placement function itself as the measure, so the preview and a click agree by
    // definition. Screen y 50 is user y height - 50, as user space counts upwards from the bottom.
    const auto expected =
        engine::signature_item_rect({{}, 300, 100}, 0, 60, height - 50, false).value();
    EXPECT_NEAR(shown->min_x, expected.x0, 0.01);
    EXPECT_NEAR(shown->max_x, expected.x1, 0.01);
    // The flip swaps the edges: the top on screen comes from the larger user value y1, the bottom
    // from y0.
    EXPECT_NEAR(shown->min_y, height - expected.y1, 0.01);
    EXPECT_NEAR(shown->max_y, height - expected.y0, 0.01);

    // The initials tool does not show the signature's picture; off the page
    // nothing is drawn.
    c.layer.tool.sub = static_cast<std::uint8_t>(FillSignTool::Initials);
    // The signature's picture is still set; just the tool changed, so its `initials` flag no
    // longer matches and the step falls back to the crosshair.
    EXPECT_FALSE(c.picture_drawn(c.frames.frame(ViewPoint{60, 50}, false)));
    EXPECT_EQ(frame_pointer_shape(ImGui::GetCurrentContext()), PointerShape::Crosshair);
    c.layer.tool.sub = static_cast<std::uint8_t>(FillSignTool::Signature);
    // Back on the signature tool, so the pointer lying 5 below the page's bottom edge is the one
    // reason nothing is drawn.
    EXPECT_FALSE(c.picture_drawn(c.frames.frame(ViewPoint{60, height + 5}, false)));
}

TEST(FillSignCursor, OnlyASavedPictureWithItsCardTextureIsPlacedAsOne) {
    FillSignState state;
    engine::SignatureImage picture;
    picture.width = 40;
    picture.height = 20;
    const std::optional<SignGraphic> image = SignGraphic{ImageGraphic{picture}};
    const std::optional<SignGraphic> typed = SignGraphic{TypedGraphic{"Ann"}};
    const PageTool signature{PageToolKind::FillSign,
                             static_cast<std::uint8_t>(FillSignTool::Signature), 0};
    const PageTool initials{PageToolKind::FillSign,
                            static_cast<std::uint8_t>(FillSignTool::Initials), 0};
    EXPECT_FALSE(placed_picture_cursor(state, image, std::nullopt, signature))
        << "the card's texture is not made yet";
    state.signature_card = {image, SignatureTexture{7, 40, 20}};
    // The card now holds both the same graphic and a texture, the two things missing from the
    // empty state above.
    const auto cursor = placed_picture_cursor(state, image, std::nullopt, signature);
    ASSERT_TRUE(cursor);
    EXPECT_EQ(cursor->texture, imgui_texture(7));
    EXPECT_EQ(cursor->width, 40);
    EXPECT_FALSE(cursor->initials);
    // Neither saved initials nor an initials card exist, and the signature's must not be used in
    // their place.
    EXPECT_FALSE(placed_picture_cursor(state, image, std::nullopt, initials));
    EXPECT_FALSE(placed_picture_cursor(state, typed, std::nullopt, signature))
        << "a card made for another graphic";
    // The card now matches the typed graphic and has a texture, so the refusal can come just from
    // the graphic not being an image.
    state.signature_card = {typed, SignatureTexture{8, 40, 20}};
    EXPECT_FALSE(placed_picture_cursor(state, typed, std::nullopt, signature))
        << "a typed signature is no picture";
    EXPECT_FALSE(placed_picture_cursor(state, image, std::nullopt, PageTool::Select));
}

}  // namespace
}  // namespace ts::ui
