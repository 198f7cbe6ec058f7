/*
 * Checks which pointer shapes come with a drawn image and how a frame's shape is decided. The
 * first test reads the pixels drawn_cursor returns; the others run headless ImGui frames and ask
 * frame_pointer_shape inside the frame, after the calls that should sway it. Wishes and hover
 * state live in the ImGui context, so each test makes its own, and the order of frames within a
 * test matters.
 */
#include "ui/toolkit/pointer.hpp"

#include <gtest/gtest.h>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

TEST(Pointer, DrawnCursorsForShapesGlfwLacks) {
    for (const PointerShape shape :
         {PointerShape::Grab, PointerShape::Grabbing, PointerShape::ResizeNwSe,
          PointerShape::ResizeNeSw, PointerShape::Move, PointerShape::NotAllowed}) {
        const std::optional<CursorImage> image = drawn_cursor(shape);
        ASSERT_TRUE(image) << int(shape);
        ASSERT_EQ(image->rgba.size(), std::size_t(image->size * image->size * 4));
        int black = 0;
        int white_outline = 0;
        // Steps a pixel at a time: red is at i and alpha at i + 3. Only red is compared, so
        // half-transparent edge pixels count for neither colour.
        for (std::size_t i = 0; i < image->rgba.size(); i += 4) {
            if (image->rgba[i + 3] == 255 && image->rgba[i] == 0) ++black;
            if (image->rgba[i + 3] == 255 && image->rgba[i] == 255) ++white_outline;
        }
        EXPECT_GT(black, 20) << int(shape);
        EXPECT_GT(white_outline, 20) << int(shape);
        EXPECT_EQ(image->rgba[3], 0) << int(shape);  // transparent corner
    }
    // GLFW 3.3 has these (or the default arrow serves).
    for (const PointerShape shape : {PointerShape::Default, PointerShape::Text,
                                     PointerShape::PointingHand, PointerShape::Crosshair}) {
        EXPECT_FALSE(drawn_cursor(shape)) << int(shape);
    }
    // The diagonals differ (one is the other mirrored).
    EXPECT_NE(drawn_cursor(PointerShape::ResizeNwSe)->rgba,
              drawn_cursor(PointerShape::ResizeNeSw)->rgba);
}

TEST(Pointer, WishLastsOneFrameThenImGuiDecides) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    imgui.frame([&] {
        set_pointer_shape(context, PointerShape::Crosshair);
        // Two wishes in one frame: the second has to replace the first.
        set_pointer_shape(context, PointerShape::Grabbing);
        EXPECT_EQ(frame_pointer_shape(context), PointerShape::Grabbing);
    });
    imgui.frame([&] {
        // Nothing was wished in this frame, so the Grabbing of the frame before must be gone.
        EXPECT_EQ(frame_pointer_shape(context), PointerShape::Default);
        ImGui::SetMouseCursor(ImGuiMouseCursor_ResizeNWSE);
        EXPECT_EQ(frame_pointer_shape(context), PointerShape::ResizeNwSe);
        ImGui::SetMouseCursor(ImGuiMouseCursor_NotAllowed);
        EXPECT_EQ(frame_pointer_shape(context), PointerShape::NotAllowed);
    });
}

TEST(Pointer, PointingHandOverAButtonWhenTheStyleAsks) {
    testing::HeadlessImGui imgui;
    ImGuiContext* context = imgui.context();
    // The button below spans 10 to 70 on both axes, so this point lies inside it.
    ImGui::GetIO().MousePos = ImVec2(30, 30);
    const auto over_button = [&] {
        // Starts at a shape neither expectation names, so a frame body that never ran would fail
        // the test.
        PointerShape shape = PointerShape::Hidden;
        for (int i = 0; i < 3; ++i) {  // hovering settles a frame late
            imgui.frame([&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::Begin("w", nullptr, ImGuiWindowFlags_NoDecoration);
                ImGui::SetCursorScreenPos(ImVec2(10, 10));
                ImGui::Button("b", ImVec2(60, 60));
                ImGui::End();
                shape = frame_pointer_shape(context);
            });
        }
        return shape;
    };
    EXPECT_EQ(over_button(), PointerShape::Default);
    toolkit_style(context).pointing_hand_over_interactive = true;
    EXPECT_EQ(over_button(), PointerShape::PointingHand);
    // The pointer still rests on the button and the style flag is still on, so the wish competes
    // with the hand.
    imgui.frame([&] {
        set_pointer_shape(context, PointerShape::Text);
        EXPECT_EQ(frame_pointer_shape(context), PointerShape::Text) << "a wish still wins";
    });
}

}  // namespace
}  // namespace ts::ui
