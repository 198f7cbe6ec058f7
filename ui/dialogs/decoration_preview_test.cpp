// The decoration sketch: the page to scale, header and footer texts at their
// margins, the watermark's size, colour, turn and place, the background, and
// the preview as drawn with its captions.
#include "ui/dialogs/decoration_preview.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

// The two coordinates differ and neither is 0, so a sketch that ignored its area or swapped the
// axes would fail the position checks.
const ImVec2 kSketchOrigin(10, 20);

// Keeps one interface frame alive for a whole test, so sketches and later text measurements use
// the same fonts.
struct Sketching {
    testing::WidgetFrame ui;
    // The sketch computed inside a frame, where the fonts measure.
    DecorationSketch sketch(const MarksDialogState& marks, std::uint8_t kind, float w = 612,
                            float h = 792) {
        // Declared outside the callback so that the sketch outlives the frame it is computed in.
        DecorationSketch out;
        ui.frame([&] { out = decoration_sketch(marks, kind, w, h, kSketchOrigin); });
        return out;
    }
};

// Adds half the text's extent, turned by its angle, to the corner it turns about. With an extent
// of 40 × 10 and an angle of -π/2 the middle lies 5 right of the corner and 20 above it. It
// measures with the fonts, so call it inside a frame.
ImVec2 text_middle(const SketchText& text) {
    const ImVec2 extent = text_size(FontId{text.size}, text.text);
    const float c = std::cos(text.angle), s = std::sin(text.angle);
    const float hx = extent.x / 2, hy = extent.y / 2;
    return ImVec2(text.corner.x + hx * c - hy * s, text.corner.y + hx * s + hy * c);
}

TEST(DecorationSketch, ThePageIsDrawnToScaleInTheMiddleOfTheSquare) {
    Sketching s;
    // The longer side takes the full 190, the other follows: 612 × 190 / 792 = 146.818. A page of
    // 0 × 0 must give the full square instead of a division by zero.
    const struct {
        float w, h;
        float width, height;
    } cases[] = {{792, 612, 190, 146.818f}, {612, 792, 146.818f, 190}, {0, 0, 190, 190}};
    for (const auto& c : cases) {
        const ImRect page = s.sketch({}, 1, c.w, c.h).page;
        EXPECT_NEAR(page.GetWidth(), c.width, 0.01) << c.w << " x " << c.h;
        EXPECT_NEAR(page.GetHeight(), c.height, 0.01) << c.w << " x " << c.h;
        // 105 is half the 210 square, so the page is centred in both directions whichever side is
        // shorter.
        EXPECT_FLOAT_EQ(page.GetCenter().x, kSketchOrigin.x + 105);
        EXPECT_FLOAT_EQ(page.GetCenter().y, kSketchOrigin.y + 105);
    }
}

TEST(DecorationSketch, HeaderAndFooterTextsSitAtTheirMarginsWithoutPlaceholderMarks) {
    Sketching s;
    MarksDialogState marks;
    // Slots run header left, centre, right, then footer left, centre, right. Only slots 0, 1 and 5
    // hold visible text; the no-break and ideographic spaces count as blank too.
    marks.header_footer.texts = {"left", "<<1 of n>>", "", "  ", "\u00a0\u3000", "right foot"};
    marks.header_footer.margins = {36, 72, 54, 18};  // top, bottom, left, right
    marks.header_footer.colour = {1, 0, 0};
    const DecorationSketch sketch = s.sketch(marks, 0);
    // Sketch units per page point, about 0.24, set by the page's height as its longer side.
    const float v = 190.0f / 792.0f;
    ASSERT_EQ(sketch.texts.size(), 3u) << "blank slots are skipped";
    const SketchText& left = sketch.texts[0];
    const SketchText& centre = sketch.texts[1];
    const SketchText& foot = sketch.texts[2];
    EXPECT_EQ(centre.text, "1 of n");
    // 8 points to scale would be about 1.9, so the lower limit of 5 is what applies here.
    EXPECT_FLOAT_EQ(left.size, 8 * v < 5 ? 5.0f : 8 * v);
    EXPECT_FLOAT_EQ(left.corner.x, sketch.page.Min.x + 54 * v);
    ImVec2 centre_middle, foot_middle;
    float foot_right = 0;
    // The texts are measured in a second frame, since the one that made the sketch has ended.
    s.ui.frame([&] {
        centre_middle = text_middle(centre);
        foot_middle = text_middle(foot);
        foot_right = foot.corner.x + text_size(FontId{foot.size}, foot.text).x;
    });
    EXPECT_NEAR(centre_middle.x, sketch.page.GetCenter().x, 0.01);
    // Top and bottom margins run to the text's middle line, not its edge: 36 points put it about
    // 8.6 below the page's top. The left and right margins run to the text's near edge.
    EXPECT_NEAR(centre_middle.y, sketch.page.Min.y + 36 * v, 0.01);
    EXPECT_NEAR(foot_middle.y, sketch.page.Max.y - 72 * v, 0.01);
    EXPECT_NEAR(foot_right, sketch.page.Max.x - 18 * v, 0.01);
    EXPECT_EQ(left.colour, (Color32{255, 0, 0, 255}));
}

TEST(DecorationSketch, WatermarkTextIsSizedColouredTurnedAndPlaced) {
    Sketching s;
    const float v = 190.0f / 792.0f;
    // A size of 0 asks for the fitted size, and the first two cases reach its limits of 80 and 6.
    // A chosen size is scaled instead: 24 gives about 5.8, still above the lower limit of 5.
    // Colours are expected multiplied by their opacity, so red at opacity 0 becomes all zeros, and
    // black at 0.5 keeps only an alpha of 128.
    const struct {
        const char* name;
        std::string text;
        double size;
        double opacity;
        std::array<double, 3> colour;
        double dx, dy, rotation;
        std::string shown;
        float shown_size;
        Color32 shown_colour;
    } cases[] = {
        {"one letter fits at the top", "W", 0, 1, {0, 0, 0}, 0, 0, 0, "W", 80, {0, 0, 0, 255}},
        {"a long text at the bottom",
         std::string(300, 'x'),
         0,
         1,
         {0, 0, 0},
         0,
         0,
         45,
         std::string(300, 'x'),
         6,
         {0, 0, 0, 255}},
        {"empty", "  ", 24, 0.5, {0, 0, 0}, 0, 0, 30, "CONFIDENTIAL", 24 * v, {0, 0, 0, 128}},
        {"no-break and ideographic spaces",
         "\u00a0\u3000 ",
         24,
         0.5,
         {0, 0, 0},
         0,
         0,
         30,
         "CONFIDENTIAL",
         24 * v,
         {0, 0, 0, 128}},
        {"trimmed of no-break spaces",
         "\u00a0Draft\u00a0",
         40,
         1,
         {0, 0, 0},
         0,
         0,
         0,
         "Draft",
         40 * v,
         {0, 0, 0, 255}},
        {"invisible", "Draft", 40, 0, {1, 0, 0}, 0, 0, 0, "Draft", 40 * v, {0, 0, 0, 0}},
        {"moved", "Draft", 40, 1, {0, 0, 1}, 100, 100, 90, "Draft", 40 * v, {0, 0, 255, 255}},
    };
    for (const auto& c : cases) {
        MarksDialogState marks;
        marks.watermark.text = c.text;
        marks.watermark.font_size = c.size;
        marks.watermark.opacity = c.opacity;
        marks.watermark.color = c.colour;
        marks.watermark.offset_x = c.dx;
        marks.watermark.offset_y = c.dy;
        marks.watermark.rotation = c.rotation;
        const DecorationSketch sketch = s.sketch(marks, 1);
        ASSERT_EQ(sketch.texts.size(), 1u) << c.name;
        const SketchText& text = sketch.texts[0];
        EXPECT_EQ(text.text, c.shown) << c.name;
        EXPECT_FLOAT_EQ(text.size, c.shown_size) << c.name;
        EXPECT_EQ(text.colour, c.shown_colour) << c.name;
        // Rotation is in degrees counterclockwise, while screen y grows downwards, so the sketch's
        // angle has the opposite sign: 90 becomes -π/2.
        EXPECT_FLOAT_EQ(text.angle, -static_cast<float>(c.rotation * std::numbers::pi / 180))
            << c.name;
        ImVec2 middle;
        s.ui.frame([&] { middle = text_middle(text); });
        // Offsets move the text's middle, not its corner, so the turn does not disturb them. A
        // positive vertical offset goes up the page, hence the minus below: 100 points raise the
        // middle by about 24.
        EXPECT_NEAR(middle.x, sketch.page.GetCenter().x + c.dx * v, 0.01) << c.name;
        EXPECT_NEAR(middle.y, sketch.page.GetCenter().y - c.dy * v, 0.01) << c.name;
        EXPECT_FALSE(sketch.page_fill) << c.name;
    }
}

TEST(DecorationSketch, FilesShowAsGreyFramesAndBackgroundsFillThePage) {
    Sketching s;
    MarksDialogState marks;
    marks.from_file = true;
    marks.source = engine::PictureSource{"logo.png"};
    marks.watermark.scale = 0.5;
    const DecorationSketch file_mark = s.sketch(marks, 1, 792, 612);
    ASSERT_EQ(file_mark.file_frames.size(), 1u);
    // On this landscape page the height is the shorter side, about 146.8, so a scale of 0.5 gives
    // a frame about 73.4 wide.
    const float side = 0.5f * file_mark.page.GetHeight();
    EXPECT_NEAR(file_mark.file_frames[0].GetWidth(), side, 0.01);
    ASSERT_EQ(file_mark.texts.size(), 1u);
    EXPECT_EQ(file_mark.texts[0].text, "logo.png");
    EXPECT_EQ(file_mark.texts[0].angle, 0.0f) << "a file is not turned";

    const DecorationSketch file_background = s.sketch(marks, 2);
    ASSERT_EQ(file_background.file_frames.size(), 1u);
    // A file used as background is framed 6 inside the page's edge.
    EXPECT_FLOAT_EQ(file_background.file_frames[0].Min.x, file_background.page.Min.x + 6);
    EXPECT_FALSE(file_background.page_fill);

    marks.from_file = false;  // a file kept from before counts only while chosen
    // Each channel is multiplied by the opacity and rounded: at 0.5, green is 0.5 × 0.5 × 255 =
    // 63.75, so 64. Opacity 0 still yields a fill, fully transparent, rather than none.
    const struct {
        double opacity;
        Color32 fill;
    } fills[] = {{1, {255, 128, 0, 255}}, {0.5, {128, 64, 0, 128}}, {0, {0, 0, 0, 0}}};
    for (const auto& f : fills) {
        marks.background.color = {1, 0.5, 0};
        marks.background.opacity = f.opacity;
        const DecorationSketch colour = s.sketch(marks, 2);
        ASSERT_TRUE(colour.page_fill) << f.opacity;
        EXPECT_EQ(*colour.page_fill, f.fill) << f.opacity;
        EXPECT_TRUE(colour.file_frames.empty());
    }
}

// Over the page's picture a background colour takes the paper's place and
// leaves the page's content seen, as it lies under it in the document.
TEST(DecorationPreview, ABackgroundColourShowsUnderThePagesContent) {
    testing::WidgetFrame ui;
    // The page's picture: its left half black (content), its right half white.
    const std::uint8_t pixels[] = {0, 0, 0, 255, 255, 255, 255, 255};
    const ImTextureID picture = ui.uploader().upload_rgba(pixels, 2, 1);
    MarksDialogState marks;
    marks.background.color = {1, 0.5, 0};
    // At opacity 0.5 the paper is an even mix of the colour and white: green is about (128 + 255)
    // / 2 = 191 and blue 127.
    const struct {
        double opacity;
        ImU32 paper;
    } cases[] = {{1, IM_COL32(255, 128, 0, 255)}, {0.5, IM_COL32(255, 191, 127, 255)}};
    for (const auto& c : cases) {
        marks.background.opacity = c.opacity;
        DecorationSketch sketch;
        ui.frame([&] {
            // The preview draws at the cursor, so placing it at the sketch's origin makes the
            // sketch's page coordinates valid for reading the drawn pixels.
            ImGui::SetCursorScreenPos(kSketchOrigin);
            sketch = decoration_sketch(marks, 2, 612, 792, kSketchOrigin);
            decoration_preview(marks, 2, 612, 792, picture, {}, {200, 200, 200, 255},
                               {90, 90, 90, 255});
        });
        const testing::Image shown = ui.picture();
        const ImRect& page = sketch.page;
        const int y = static_cast<int>(page.GetCenter().y);
        const auto at = [&](float x) {
            const std::uint8_t* p = shown.at(static_cast<int>(x), y);
            return IM_COL32(p[0], p[1], p[2], p[3]);
        };
        // A quarter of the width falls inside the black half and three quarters inside the white
        // one, both well away from the border between them. A fill painted over the picture would
        // turn this black pixel orange.
        EXPECT_EQ(at(page.Min.x + page.GetWidth() * 0.25f), IM_COL32(0, 0, 0, 255))
            << "the content stays seen at opacity " << c.opacity;
        const ImU32 paper = at(page.Min.x + page.GetWidth() * 0.75f);
        // Compares red, green and blue one by one, allowing a difference of 1 for rounding in the
        // blend.
        for (int shift : {0, 8, 16})
            EXPECT_NEAR((paper >> shift) & 0xFF, (c.paper >> shift) & 0xFF, 1)
                << "the paper at opacity " << c.opacity;
    }
}

TEST(DecorationSketch, ThePreviewDrawsTheSketchedTexts) {
    testing::WidgetFrame ui;
    MarksDialogState marks;
    marks.header_footer.texts[1] = "Page <<1>>";
    std::string text;
    const std::vector<std::string> captions = {"Preview: page 1 of 3", "Applies to 0 pages"};
    ui.frame([&] {
        // Collects the text drawn by the preview, so the check covers what reaches the screen and
        // not just the sketch's data.
        text = logged_text([&] {
            decoration_preview(marks, 0, 612, 792, std::nullopt, captions, {200, 200, 200, 255},
                               {90, 90, 90, 255});
        });
    });
    EXPECT_NE(text.find("Page 1"), std::string::npos) << text;
    EXPECT_EQ(text.find("<<"), std::string::npos) << text;
}

}  // namespace
}  // namespace ts::ui
