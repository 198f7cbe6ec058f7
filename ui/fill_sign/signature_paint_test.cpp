// Saved graphics painted and converted: typed rasters, the fitted strokes
// and pictures, the texture cache's reuse, and the digital-signature
// appearance graphic.
#include "ui/fill_sign/signature_paint.hpp"

#include <gtest/gtest.h>

#include <algorithm>

#include "ui/settings/testing/signature_pictures.hpp"
#include "ui/shell/fake_shell.hpp"

namespace ts::ui {
namespace {

// Starts the wrong way round, so min_x > max_x means that no vertex was seen.
struct Bounds {
    float min_x = 1e9f, min_y = 1e9f, max_x = -1e9f, max_y = -1e9f;
};

// The vertices a paint call added to a fresh window's draw list.
Bounds painted(FakeShell& shell, const std::function<void(ImDrawList*)>& paint) {
    Bounds b;
    shell.frame([&](ShellContext&) {
        ImGui::SetNextWindowPos(ImVec2(0, 0));
        ImGui::SetNextWindowSize(ImVec2(800, 600));
        ImGui::Begin("paint", nullptr,
                     ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground);
        ImDrawList* list = ImGui::GetWindowDrawList();
        // Vertices already in the list, such as the window's own, are left out of the measurement.
        const int before = list->VtxBuffer.Size;
        paint(list);
        for (int i = before; i < list->VtxBuffer.Size; ++i) {
            const ImVec2 p = list->VtxBuffer[i].pos;
            b.min_x = std::min(b.min_x, p.x), b.max_x = std::max(b.max_x, p.x);
            b.min_y = std::min(b.min_y, p.y), b.max_y = std::max(b.max_y, p.y);
        }
        ImGui::End();
    });
    return b;
}

// Checks every pixel's colour and alpha, then the bounding box of the filled ones.
TEST(SignaturePaint, TypedNamesRasteriseCentredInOpaqueBlack) {
    const std::vector<std::uint8_t> raster = rasterize_typed_signature("Ada", 920, 300);
    ASSERT_EQ(raster.size(), 920u * 300 * 4);
    int min_x = 920, max_x = -1, min_y = 300, max_y = -1, filled = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 920; ++x) {
            const std::uint8_t* p = &raster[(std::size_t(y) * 920 + x) * 4];
            // The OR is zero only when all three channels are, and it is tested for transparent
            // pixels as well.
            ASSERT_EQ(p[0] | p[1] | p[2], 0) << "black only";
            ASSERT_TRUE(p[3] == 0 || p[3] == 255) << "no anti-aliasing";
            if (p[3] == 0) continue;
            ++filled;
            min_x = std::min(min_x, x), max_x = std::max(max_x, x);
            min_y = std::min(min_y, y), max_y = std::max(max_y, y);
        }
    }
    // This is the check that catches an empty raster. With nothing filled, the starting limits
    // average 459.5 and 149.5 and would pass both centring checks below.
    EXPECT_GT(filled, 1000);
    EXPECT_NEAR((min_x + max_x) / 2.0, 460, 4) << "centred across";
    EXPECT_NEAR((min_y + max_y) / 2.0, 150, 4) << "centred down";
    // The fit allows 90% of 300, which is 270 rows; the extra 2 leaves room for rounding.
    EXPECT_LE(max_y - min_y, 0.9 * 300 + 2);
    const std::vector<std::uint8_t> empty =
        rasterize_typed_signature(std::string(257, 'a'), 48, 16);
    EXPECT_TRUE(std::all_of(empty.begin(), empty.end(), [](std::uint8_t v) { return v == 0; }))
        << "more than 256 characters have no outlines";
}

// Measures the vertices sent to the draw list, so it covers position and size but not the pixels
// of a texture.
TEST(SignaturePaint, GraphicsAreFittedAndCentred) {
    FakeShell shell;
    shell.frame([](ShellContext&) {});
    SignatureTextureCache cache;
    const ImRect target(ImVec2(100, 100), ImVec2(500, 152));  // 400 x 52
    // With no height, the height factor comes from the 0.01 floor as 52 / 0.01 = 5200, so the
    // width factor 400 / 0.8 = 500 wins and the line runs from 100 to 500.
    const DrawnGraphic flat{{{{0.1f, 0.5f}, {0.9f, 0.5f}}}};
    const Bounds line = painted(shell, [&](ImDrawList* list) {
        paint_signature_graphic(list, target, flat, cache, shell.context());
    });
    // The tolerance covers the thickness of the stroke, whose vertices lie beside the line itself.
    EXPECT_NEAR(line.min_x, 100, 1.5) << "a flat line takes the width factor";
    EXPECT_NEAR(line.max_x, 500, 1.5);
    EXPECT_NEAR((line.min_y + line.max_y) / 2, 126, 0.5) << "and stays centred";

    // A 1000 x 250 picture in 400 x 52 is drawn 208 x 52.
    engine::SignatureImage wide;
    wide.width = 1000, wide.height = 250;
    // Fully transparent pixels will do, as only the quad's corners are measured.
    wide.rgba = std::make_shared<const cos::Bytes>(std::size_t{1000} * 250 * 4, 0);
    const Bounds image = painted(shell, [&](ImDrawList* list) {
        paint_signature_graphic(list, target, ImageGraphic{wide}, cache, shell.context());
    });
    EXPECT_FLOAT_EQ(image.max_x - image.min_x, 208);
    EXPECT_FLOAT_EQ(image.max_y - image.min_y, 52);
    // The target's centre is x = 300, and half of 208 is 104, which puts the left edge at 196.
    EXPECT_FLOAT_EQ(image.min_x, 196);

    // The only point has a NaN coordinate, so the bounds must keep their starting values.
    const Bounds nothing = painted(shell, [&](ImDrawList* list) {
        paint_signature_graphic(list, target, DrawnGraphic{{{{std::nanf(""), 0}}}}, cache,
                                shell.context());
    });
    EXPECT_GT(nothing.min_x, nothing.max_x) << "nothing finite paints nothing";
}

// One cache serves typed names and pictures in turn, which also covers the change from one kind of
// graphic to the other.
TEST(SignaturePaint, TheCacheUploadsOnlyWhenTheGraphicChanges) {
    FakeShell shell;
    shell.frame([](ShellContext&) {});
    SignatureTextureCache cache;
    const ImRect target(ImVec2(0, 0), ImVec2(240, 52));
    // Uploads are counted from here, so any made by the setup frame don't matter.
    const std::size_t start = shell.uploads();
    // The first "Ada" uploads, the second is a hit, and "Adb" releases the old texture and uploads
    // again: two uploads and one release.
    for (const char* text : {"Ada", "Ada", "Adb"}) {
        painted(shell, [&](ImDrawList* list) {
            paint_signature_graphic(list, target, TypedGraphic{text}, cache, shell.context());
        });
    }
    EXPECT_EQ(shell.uploads() - start, 2u) << "the same text reuses its texture";
    EXPECT_EQ(shell.releases(), 1u) << "the changed text frees the old one first";
    // The two pictures are decoded separately from equal files, so the hit expected for the second
    // one depends on comparing them by value.
    const auto a = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    const auto b = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    signature_texture(shell.context(), a, cache);
    signature_texture(shell.context(), b, cache);
    EXPECT_EQ(shell.uploads() - start, 3u) << "an equal picture keeps the texture";
    release_signature_texture(cache, shell.context());
    // The three releases are the first name replaced by the second, the second name replaced by
    // the picture, and the explicit release just above.
    EXPECT_EQ(shell.releases(), 3u);
}

// Covers each kind of graphic, and typed text without outlines as a case of its own.
TEST(SignaturePaint, DigitalSignatureGraphics) {
    const auto strokes = signature_graphic_for_digital_signature(DrawnGraphic{{{{0.1f, 0.5f}}}});
    ASSERT_TRUE(std::holds_alternative<sign::graphic::Strokes>(strokes));
    // The expected value is double(0.1f) and not 0.1, because widening a float keeps its rounding
    // and the two differ.
    EXPECT_EQ(std::get<sign::graphic::Strokes>(strokes).strokes[0][0].x, double(0.1f));

    const auto typed = signature_graphic_for_digital_signature(TypedGraphic{"Ada"});
    ASSERT_TRUE(std::holds_alternative<sign::graphic::Outlines>(typed));
    EXPECT_FALSE(std::get<sign::graphic::Outlines>(typed).outlines.empty());
    // Text too long to have outlines must give NoGraphic, not an empty Outlines.
    EXPECT_TRUE(std::holds_alternative<sign::graphic::NoGraphic>(
        signature_graphic_for_digital_signature(TypedGraphic{std::string(257, 'a')})));

    const auto picture = engine::decode_signature_image(testing::ink_on_white_png(20, 10)).value();
    const auto image = signature_graphic_for_digital_signature(ImageGraphic{picture});
    ASSERT_TRUE(std::holds_alternative<sign::graphic::Image>(image));
    // Compares the shared pointers, so an equal copy of the pixels would fail.
    EXPECT_EQ(std::get<sign::graphic::Image>(image).rgba, picture.rgba) << "the pixels are shared";
    EXPECT_EQ(std::get<sign::graphic::Image>(image).width, 20u);
}

}  // namespace
}  // namespace ts::ui
