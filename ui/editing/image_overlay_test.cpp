// Headless frames of the image overlay on a 200 × 200 page painted at
// (100, 100)–(300, 300): image 0 over PDF (20, 120)–(60, 180), image 1 drawn
// after it over (40, 140)–(80, 180). Hover and selection at every view
// rotation, move and corner drags, crop handles, clicks while cropping, and
// the Delete key.
#include "ui/editing/image_overlay.hpp"

#include <gtest/gtest.h>

#include "base/utf8.hpp"
#include "edit/testing/image_pages.hpp"
#include "engine/session_queries.hpp"
#include "engine/testing/session_files.hpp"
#include "ui/canvas/testing/draw_colours.hpp"
#include "ui/canvas/testing/headless_frame.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/system_fonts/system_fonts.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {
namespace {

// The interface's colours are premultiplied: the selection red at alpha 179
// (hover frame) and 89 (outlines) as the overlay hands them to ImGui.
const Color32 kHover = scale(Color32{198, 40, 40, 255}, 179 / 255.0f);
const Color32 kOutlined = scale(Color32{198, 40, 40, 255}, 89 / 255.0f);

// Indices into ImGui's KeysDown array, tied to ImGui's own keys by the KeyMap entries set in
// Overlay's constructor. They start at 1 because frame() takes 0 to mean that no key is held.
constexpr int kEnter = 1, kDelete = 2, kBackspace = 3, kEscape = 4;

// Drives image_context_menu frame by frame and keeps what it leaves behind. Edits are recorded but
// never applied, so the images stay where they were read and successive gestures in a test can
// start from the same coordinates. The gui member is built before the constructor body runs, which
// needs its ImGui context for GetIO.
struct Overlay {
    testing::HeadlessFrame gui;
    engine::Session session;
    std::vector<PageInfo> pages{PageInfo{0, 0, 200, 200, 200, 200, 0, ""}};
    std::vector<edit::ImagePlacement> images;
    ImageSelection selection;
    // Stays set until a test resets it, so a test that makes two gestures must clear it in between
    // to know which one produced the edit.
    std::optional<engine::DocumentEdit> edit;  // the last one asked for
    // Sticky across frames: the request lasts a single frame of a gesture, and the frames after it
    // must not erase it.
    bool menu_opened = false;
    std::uint16_t rotation = 0;
    bool typing = false;  // a text field has the keyboard
    // The list painted by the latest frame; null before the first one.
    ImDrawList* draw = nullptr;

    // Each cm matrix scales the unit square of an image and places it: "40 0 0 60 20 120" gives
    // width 40 and height 60 at (20, 120), hence (20, 120)–(60, 180).
    explicit Overlay(std::string content =
                         "q 40 0 0 60 20 120 cm /Im1 Do Q q 40 0 0 40 40 140 cm /Im1 Do Q") {
        session = engine::testing::open_test_session(edit::testing::one_image_pdf(content),
                                                     std::nullopt);
        images = engine::page_images(session, 0);
        ImGuiIO& io = ImGui::GetIO();
        io.KeyMap[ImGuiKey_Enter] = kEnter;
        io.KeyMap[ImGuiKey_Delete] = kDelete;
        io.KeyMap[ImGuiKey_Backspace] = kBackspace;
        io.KeyMap[ImGuiKey_Escape] = kEscape;
    }

    // Runs one frame with exactly this input state. ImGui finds clicks and key presses by
    // comparing with the previous frame, so a gesture needs separate calls for press and release.
    void frame(ViewPoint at, bool down, bool right = false, int key = 0) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MousePos = {at.x, at.y};
        io.MouseDown[ImGuiMouseButton_Left] = down;
        io.MouseDown[ImGuiMouseButton_Right] = right;
        // Writes every key each frame, so a key held in one frame is released by the next call
        // that doesn't name it.
        for (int k : {kEnter, kDelete, kBackspace, kEscape}) io.KeysDown[k] = k == key;
        draw = &gui.run([&](ImDrawList& list) {
            if (typing) {
                static char text[16] = "abc";
                // Asked for before the field is submitted, since it applies to the next widget.
                // The focus arrives only in a later frame, so tests run a few frames before they
                // rely on it.
                ImGui::SetKeyboardFocusHere();
                ImGui::InputText("field", text, sizeof text);
            }
            // The view rectangle is larger than the page, so nothing of the page is cut off, and
            // (500, 500) is in view yet off the page. There is no page texture.
            const ImageOverlayPage page{
                {{100, 100, 300, 300}, {200, 200}, rotation}, pages, 0, images, nullptr,
                {0, 0, 1000, 800}};
            ImageOverlayOutput out;
            image_context_menu(list, page, selection, true, out);
            // Copied only when present, so the frames that follow a gesture don't wipe its edit.
            if (out.edit) edit = std::move(out.edit);
            menu_opened |= out.open_menu;
        });
    }
    // The first frame brings the pointer there with the button up, so the overlay sees a hover
    // before the press.
    void click(ViewPoint at) {
        frame(at, false);
        frame(at, true);
        frame(at, false);
    }
    void right_click(ViewPoint at) {
        frame(at, false);
        frame(at, false, true);
        frame(at, false);
    }
    // Passes through the midpoint with the button down, then reaches the end before releasing
    // there. With equal ends it is a press held still for three frames.
    void drag(ViewPoint from, ViewPoint to) {
        frame(from, false);
        frame(from, true);
        frame({(from.x + to.x) / 2, (from.y + to.y) / 2}, true);
        frame(to, true);
        frame(to, false);
    }
    // The pointer is off the page, so no image is hovered; the second frame releases the key so
    // that the next press counts as new.
    void key(int k) {
        frame({500, 500}, false, false, k);
        frame({500, 500}, false);
    }
    // The target rectangle of a recorded move, in PDF coordinates. Corner drags arrive as
    // ImageMove too, so this serves both; no edit, or one of another kind, gives nullopt.
    std::optional<cos::Rect> moved_to() const {
        if (!edit) return std::nullopt;
        const auto* op = std::get_if<engine::edits::ImageOperation>(&edit->kind);
        if (!op) return std::nullopt;
        if (const auto* move = std::get_if<engine::edits::ImageMove>(&op->operation)) return move->to;
        return std::nullopt;
    }
};

// Compares with a tolerance because the rectangles have passed through screen coordinates and
// back.
void expect_rect(const cos::Rect& r, const cos::Rect& wanted) {
    EXPECT_NEAR(r.x0, wanted.x0, 0.01);
    EXPECT_NEAR(r.y0, wanted.y0, 0.01);
    EXPECT_NEAR(r.x1, wanted.x1, 0.01);
    EXPECT_NEAR(r.y1, wanted.y1, 0.01);
}

TEST(ImageOverlay, FramesTable) {
    Overlay f;
    ASSERT_EQ(f.images.size(), 2u);
    expect_rect(f.images[0].bounds, {20, 120, 60, 180});
    expect_rect(f.images[1].bounds, {40, 140, 80, 180});
    const struct {
        // Each row holds the screen positions of the same three PDF points. Unrotated, (x, y) lies
        // at (100 + x, 300 - y), so (30, 130) is at (130, 170); at 90 it lies at (100 + y, 100 +
        // x), which gives (230, 130).
        std::uint16_t rotation;
        ViewPoint only_first;  // PDF (30, 130)
        ViewPoint overlap;     // PDF (50, 160)
        ViewPoint beside;      // PDF (150, 50)
    } cases[] = {
        {0, {130, 170}, {150, 140}, {250, 250}},
        {90, {230, 130}, {260, 150}, {150, 250}},
        {180, {270, 230}, {250, 260}, {150, 150}},
        {270, {170, 270}, {140, 250}, {250, 150}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rotation);
        f.rotation = c.rotation;
        f.selection = {};
        f.click(c.beside);
        EXPECT_EQ(f.selection.mode, ImageMode::NothingSelected);
        f.click(c.only_first);
        ASSERT_EQ(f.selection.mode, ImageMode::Selected);
        EXPECT_EQ(f.selection.image, 0u);
        expect_rect(f.selection.bounds_at_selection, {20, 120, 60, 180});
        // Image 0 is selected and also lies under this point, yet the selection goes to the
        // topmost image.
        f.click(c.overlap);
        EXPECT_EQ(f.selection.image, 1u) << "the image drawn later is on top";
        // Hovered, not selected: the hover frame at alpha 179.
        f.frame(c.only_first, false);
        EXPECT_TRUE(testing::colour_bounds(*f.draw, kHover));
        f.frame(c.beside, false);
        EXPECT_FALSE(testing::colour_bounds(*f.draw, kHover));
        EXPECT_FALSE(f.edit) << "clicks select without an edit";
    }
    // The point (130, 170) lies on image 0 alone only in the unrotated view.
    f.rotation = 0;
    f.menu_opened = false;
    // Image 1 is still selected from the loop, so this also shows that a secondary click selects
    // the image it opens the menu for.
    f.right_click({130, 170});
    EXPECT_TRUE(f.menu_opened);
    EXPECT_EQ(f.selection.image, 0u);
}

TEST(ImageOverlay, ADragMovesByThePageRectangleAndAStillPressMakesNoEdit) {
    Overlay f;
    f.click({130, 170});
    f.drag({130, 170}, {130, 170});
    EXPECT_FALSE(f.edit) << "pressed and released without moving";
    // Right 30 and down 10 on the screen is +30 and -10 in PDF coordinates, where y grows upward:
    // (20, 120)–(60, 180) becomes (50, 110)–(90, 170).
    f.drag({130, 170}, {160, 180});
    ASSERT_TRUE(f.moved_to());
    expect_rect(*f.moved_to(), {50, 110, 90, 170});
    EXPECT_EQ(f.selection.drag, ImageDragKind::None);
    EXPECT_EQ(f.selection.mode, ImageMode::Selected);
}

TEST(ImageOverlay, MovingACroppedImageSendsItsWholeRectangle) {
    // Clipped to x 20..40: only the left half shows.
    Overlay f("q 20 120 20 60 re W n 40 0 0 60 20 120 cm /Im1 Do Q");
    ASSERT_EQ(f.images.size(), 1u);
    ASSERT_TRUE(f.images[0].visible_box);
    f.click({130, 170});
    ASSERT_EQ(f.selection.mode, ImageMode::Selected);
    f.drag({130, 170}, {160, 180});
    ASSERT_TRUE(f.moved_to());
    // The width is still 40. Sending only the visible half would have given x 50..70 and squeezed
    // the image into it.
    expect_rect(*f.moved_to(), {50, 110, 90, 170});
}

TEST(ImageOverlay, ACornerDragScalesAboutTheOppositeCornerDownToFivePercent) {
    Overlay f;
    f.click({130, 170});
    // The anchor is the top-left corner, PDF (20, 180). The width grows from 40 to 60, a factor of
    // 1.5, and the height follows from 60 to 90 although the pointer stayed level, so the bottom
    // edge lands at 90.
    f.drag({160, 180}, {180, 180});  // the bottom-right corner, half the width further
    ASSERT_TRUE(f.moved_to());
    expect_rect(*f.moved_to(), {20, 90, 80, 180});
    f.edit.reset();
    f.drag({160, 180}, {60, 80});  // far past the anchor: never mirrored
    ASSERT_TRUE(f.moved_to());
    // Five percent of 40 × 60 is 2 × 3, still hanging from the anchor at (20, 180).
    expect_rect(*f.moved_to(), {20, 177, 22, 180});
}

TEST(ImageOverlay, CropHandlesStayInsideTheImage) {
    Overlay f;
    f.click({130, 170});
    f.selection.mode = ImageMode::Cropping;
    // The crop rectangle is in PDF coordinates; here it starts as the whole image, so its handles
    // sit on the image's corners.
    f.selection.crop_x0 = 20, f.selection.crop_y0 = 120, f.selection.crop_x1 = 60,
    f.selection.crop_y1 = 180;
    f.drag({120, 120}, {0, 0});  // the top-left handle pulled outward
    EXPECT_EQ(f.selection.mode, ImageMode::Cropping);
    expect_rect({f.selection.crop_x0, f.selection.crop_y0, f.selection.crop_x1, f.selection.crop_y1},
                {20, 120, 60, 180});
    f.key(kEnter);
    EXPECT_FALSE(f.edit) << "Done without a change makes no edit";
    EXPECT_EQ(f.selection.mode, ImageMode::Selected);

    // The crop fields are left as they were, so the bottom-right handle is still at (160, 180).
    f.selection.mode = ImageMode::Cropping;
    f.drag({160, 180}, {100, 100});  // the bottom-right handle across the opposite corner
    // The sides stop at kMinImageCropSide, 6, measured from the fixed top-left corner (20, 180):
    // x1 = 20 + 6 and y0 = 180 - 6. One page unit is one pixel here.
    expect_rect({f.selection.crop_x0, f.selection.crop_y0, f.selection.crop_x1, f.selection.crop_y1},
                {20, 174, 26, 180});
    f.key(kEnter);
    ASSERT_TRUE(f.edit);
    const auto& op = std::get<engine::edits::ImageOperation>(f.edit->kind);
    const auto* crop = std::get_if<engine::edits::ImageCrop>(&op.operation);
    ASSERT_TRUE(crop);
    expect_rect(crop->to, {20, 174, 26, 180});
    EXPECT_EQ(f.selection.mode, ImageMode::Selected);

    f.edit.reset();
    f.selection.mode = ImageMode::Cropping;
    f.drag({130, 150}, {130, 100});  // the whole rectangle moved up, stopped at the top
    f.key(kEscape);
    EXPECT_FALSE(f.edit) << "Escape leaves crop mode without an edit";
    EXPECT_EQ(f.selection.mode, ImageMode::Selected);
}

TEST(ImageOverlay, ClicksWhileCroppingSelectUnlessTheCropTakesThem) {
    // Image 0 cropped to its top quarter, PDF (20, 165)–(60, 180): on the
    // screen (120, 120)–(160, 135), its "Done" button below reaching over
    // image 1.
    const struct {
        const char* what;
        ViewPoint at;
        bool right;
        ImageMode mode;
        std::uint64_t image;
        bool crop_edit;
    } cases[] = {
        {"inside the crop, over image 1", {150, 127}, false, ImageMode::Cropping, 0, false},
        {"\"Done\", over image 1", {150, 150}, false, ImageMode::Selected, 0, true},
        {"image 1", {170, 150}, false, ImageMode::Selected, 1, false},
        {"image 0 outside the crop", {130, 170}, false, ImageMode::Selected, 0, false},
        {"secondary, inside the crop", {130, 127}, true, ImageMode::Selected, 0, false},
        {"secondary, image 1", {170, 150}, true, ImageMode::Selected, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A new overlay for each case, so that no edit, menu request or selection carries over.
        Overlay f;
        f.click({130, 170});
        f.selection.mode = ImageMode::Cropping;
        f.selection.crop_x0 = 20, f.selection.crop_y0 = 165, f.selection.crop_x1 = 60,
        f.selection.crop_y1 = 180;
        if (c.right) {
            f.right_click(c.at);
        } else {
            f.click(c.at);
        }
        EXPECT_EQ(f.selection.mode, c.mode);
        EXPECT_EQ(f.selection.image, c.image);
        EXPECT_EQ(f.menu_opened, c.right);
        // Only "Done" yields an edit; leaving crop mode by selecting something else or opening the
        // menu drops the pending crop.
        ASSERT_EQ(f.edit.has_value(), c.crop_edit);
        if (c.crop_edit) {
            const auto& op = std::get<engine::edits::ImageOperation>(f.edit->kind);
            EXPECT_TRUE(std::holds_alternative<engine::edits::ImageCrop>(op.operation));
        }
        // A click inside the crop without movement must leave the rectangle as it was.
        if (c.mode == ImageMode::Cropping)
            expect_rect({f.selection.crop_x0, f.selection.crop_y0, f.selection.crop_x1,
                         f.selection.crop_y1},
                        {20, 165, 60, 180});
    }
}

TEST(ImageOverlay, DeleteRemovesTheImageUnlessATextFieldHasTheKeyboard) {
    for (const int key : {kDelete, kBackspace}) {
        Overlay f;
        f.click({130, 170});
        f.typing = true;
        // Gives the keyboard focus time to reach the field before the key is pressed.
        f.frame({500, 500}, false);
        f.frame({500, 500}, false);
        f.frame({500, 500}, false);
        f.key(key);
        EXPECT_FALSE(f.edit) << "the field takes the key";
        EXPECT_EQ(f.selection.mode, ImageMode::Selected);
        f.typing = false;
        // The field is no longer submitted; these frames let ImGui notice and give up its hold on
        // the keyboard.
        f.frame({500, 500}, false);
        f.frame({500, 500}, false);
        f.key(key);
        ASSERT_TRUE(f.edit);
        const auto& op = std::get<engine::edits::ImageOperation>(f.edit->kind);
        EXPECT_TRUE(std::holds_alternative<engine::edits::ImageDelete>(op.operation));
        EXPECT_EQ(op.image, 0u);
        // The selection goes as soon as the edit is asked for, before anything applies it.
        EXPECT_EQ(f.selection.mode, ImageMode::NothingSelected);
    }
}

TEST(ImageOverlay, OutlinesEveryImageUpTo250) {
    for (const std::size_t count : {std::size_t{249}, std::size_t{250}}) {
        std::string content;
        // The filler images are stacked on one spot away from the last image, which is therefore
        // the only one under (130, 170).
        for (std::size_t i = 0; i < count; ++i) content += "q 4 0 0 4 150 20 cm /Im1 Do Q ";
        content += "q 40 0 0 60 20 120 cm /Im1 Do Q";
        Overlay f(content);
        ASSERT_EQ(f.images.size(), count + 1);
        f.frame({500, 500}, false);
        const auto outlines = testing::colour_bounds(*f.draw, kOutlined);
        // 249 fillers and the last image make 250, which is still outlined; with 251 the general
        // outlines are dropped altogether, not cut off after the first 250.
        EXPECT_EQ(outlines.has_value(), count + 1 <= kMaxOutlinedImages) << count;
        f.frame({130, 170}, false);  // hovering the last one outlines it
        EXPECT_TRUE(testing::colour_bounds(*f.draw, kOutlined)) << count;
    }
}

TEST(ImageOverlay, RemoveCropOnlyForACroppedImage) {
    const struct {
        std::optional<cos::Rect> visible;
        bool cropped;
    } cases[] = {
        {std::nullopt, false},
        {cos::Rect{20, 120, 60, 180}, false},
        {cos::Rect{20.005, 120, 60, 179.995}, false},  // within 0.01
        {cos::Rect{20, 120, 59.98, 180}, true},
        {cos::Rect{20, 150, 60, 180}, true},
    };
    for (const auto& c : cases) {
        edit::ImagePlacement image;
        image.bounds = {20, 120, 60, 180};
        image.visible_box = c.visible;
        EXPECT_EQ(image_is_cropped(image), c.cropped);
    }
}

// In Telugu a menu item is drawn in its label's drawing form: within the
// item, each cluster as the one private-use glyph text_for_imgui gives it.
TEST(ImageOverlay, TeluguMenuItemsAreDrawnAsShapedClusters) {
    if (!telugu_fallback_font()) GTEST_SKIP() << "the Telugu face missing";
    // The language is shared by the whole process, so a destructor puts English back even when an
    // ASSERT returns early.
    struct English {
        ~English() { set_current_language(*find_language("en")); }
    } restore;
    set_current_language(*find_language("te"));
    const std::string label(tr("Rotate Clockwise"));
    // An untranslated label would hold no Telugu clusters to look for.
    ASSERT_NE(label, "Rotate Clockwise");
    testing::WidgetFrame ui;
    start_widget_recording(ui.context());
    std::string drawn;
    std::vector<ImVec2> cluster_uvs;
    bool baked = true;
    // Several frames let the glyphs the menu asks for get into the font atlas. The results are
    // reset in each pass, so the checks see the last frame only.
    for (int i = 0; i < 3; ++i) {
        ui.frame([&] {
            ImageSelection selection;
            ImageOverlayOutput out;
            image_menu_body(0, 0, {}, selection, out);
            std::string storage;
            drawn = std::string(text_for_imgui(label, storage));
            cluster_uvs.clear();
            baked = true;
            for (std::size_t at = 0; at < drawn.size();) {
                const char32_t code = base::next_code_point(drawn, at);
                // Characters that don't stand for a shaped cluster, such as a plain space, are
                // left out.
                if (shaped_cluster_text(ImGui::GetCurrentContext(), code).empty()) continue;
                // The lookup without fallback returns null for a missing glyph; the ordinary one
                // would hand back a substitute and hide the gap.
                const ImFontGlyph* glyph = ImGui::GetFont()->FindGlyphNoFallback(code);
                baked = baked && glyph != nullptr;
                // The glyph's corner in the font texture serves as its fingerprint: a vertex with
                // the same coordinates was drawn from that glyph.
                if (glyph != nullptr) cluster_uvs.push_back({glyph->U0, glyph->V0});
            }
        });
    }
    const WidgetTree tree = take_widget_tree(ui.context());
    stop_widget_recording(ui.context());
    ASSERT_TRUE(baked);
    // Without this the search below would pass with nothing to find.
    ASSERT_FALSE(cluster_uvs.empty());
    std::optional<WidgetRect> item;
    for (const auto& [id, node] : tree.nodes)
        if (node.role == WidgetRole::MenuItem && node.label == label) item = node.bounds;
    ASSERT_TRUE(item.has_value());
    const ImDrawData& data = *ImGui::GetDrawData();
    for (const ImVec2 uv : cluster_uvs) {
        bool found = false;
        for (int l = 0; l < data.CmdListsCount; ++l) {
            for (const ImDrawVert& v : data.CmdLists[l]->VtxBuffer) {
                // The position must match as well as the texture coordinates, since the same
                // cluster may also occur in another menu item.
                found = found || (v.uv.x == uv.x && v.uv.y == uv.y && v.pos.x >= item->x0 &&
                                  v.pos.x <= item->x1 && v.pos.y >= item->y0 && v.pos.y <= item->y1);
            }
        }
        EXPECT_TRUE(found) << "a cluster of " << drawn << " is not drawn in its item";
    }
}

}  // namespace
}  // namespace ts::ui
