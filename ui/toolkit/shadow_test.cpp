/*
 * Checks the shadow's coverage values directly, then the painting and caching through a fake
 * uploader that counts calls, so no renderer is needed.
 */
#include "ui/toolkit/shadow.hpp"

#include <gtest/gtest.h>

#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui {
namespace {

class FakeUploader : public TextureUploader {
  public:
    ImTextureID upload_rgba(const std::uint8_t*, int width, int height) override {
        ++uploads;
        last_width = width;
        last_height = height;
        // Ids start at 101, so none is null and each upload gets its own.
        return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(100 + uploads));
    }
    void release(ImTextureID) override { ++releases; }
    int uploads = 0;
    int releases = 0;
    int last_width = 0;
    int last_height = 0;
};

// Radius 6 and blur 16 put the rectangle's edge at texel 16 and the middle at 22. At the outer
// edge the kernel just touches the rectangle, which leaves an alpha of about 2.
TEST(Shadow, BlurredAlphaFallsOffOutwards) {
    int side = 0;
    const std::vector<std::uint8_t> alpha = shadow_alpha(6, 16, side);
    ASSERT_EQ(side, 2 * (6 + 16) + 1);
    const int mid = side / 2;
    EXPECT_GT(alpha[mid * side + mid], 250);  // inside the rectangle
    EXPECT_LT(alpha[mid * side + 0], 10);     // the outer edge
    // Monotone from the edge to the middle along the middle row.
    for (int x = 1; x <= mid; ++x) EXPECT_GE(alpha[mid * side + x], alpha[mid * side + x - 1]);
    // Rounded: the corner texel of the rectangle is fainter than an edge one.
    EXPECT_LT(alpha[16 * side + 16], alpha[mid * side + 16]);
}

TEST(Shadow, TexturesUploadedOncePerSizeAndReleasedWithTheContext) {
    // Declared outside the block because the cache calls release on it while the context is torn
    // down.
    FakeUploader uploader;
    {
        testing::HeadlessImGui imgui;
        const Shadow shadow{ImVec2(0, 4), 16, 0, IM_COL32(0, 0, 0, 30)};
        imgui.frame([&] {
            ImGui::Begin("w");
            ImDrawList* list = ImGui::GetWindowDrawList();
            // Begin may already have added vertices of its own, so only the difference is
            // compared.
            const int before = list->VtxBuffer.Size;
            paint_shadow(imgui.context(), uploader, list, ImRect(100, 100, 300, 200), 8, shadow);
            EXPECT_EQ(list->VtxBuffer.Size - before, 9 * 4);  // nine quads
            paint_shadow(imgui.context(), uploader, list, ImRect(10, 10, 50, 50), 8, shadow);
            paint_shadow(imgui.context(), uploader, list, ImRect(10, 10, 50, 50), 10, shadow);
            // Transparent shadows paint nothing.
            const int after = list->VtxBuffer.Size;
            paint_shadow(imgui.context(), uploader, list, ImRect(10, 10, 50, 50), 8,
                         Shadow{ImVec2(0, 0), 16, 0, IM_COL32(0, 0, 0, 0)});
            EXPECT_EQ(list->VtxBuffer.Size, after);
            ImGui::End();
        });
        // The calls use the pairs (8, 16) twice and (10, 16) once, so two textures are made, the
        // last 53 texels wide. The transparent shadow adds none.
        EXPECT_EQ(uploader.uploads, 2);
        EXPECT_EQ(uploader.last_width, 2 * (10 + 16) + 1);
        EXPECT_EQ(uploader.releases, 0);
    }
    EXPECT_EQ(uploader.releases, 2);
}

}  // namespace
}  // namespace ts::ui
