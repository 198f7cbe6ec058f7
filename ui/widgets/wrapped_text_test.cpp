/*
 * Draws text through wrapped_text in headless ImGui frames and holds the item it leaves behind
 * against lines worked out separately with wrap_text, wrapped_text_size or ImGui itself. The tests
 * reach ImGui through in_window, which fixes the width under test and runs the checks inside the
 * open window, because item rectangles, cursor positions and draw lists belong to the window being
 * built. The Telugu test needs two passes, one to have its glyphs baked and one to measure.
 */
#include "ui/widgets/wrapped_text.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <cmath>
#include <string>
#include <string_view>

#include "ui/testing/logged_text.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

// Holds no space at all, so a wrapper that breaks only at spaces would leave it in one line.
constexpr std::string_view kJapanese =
    "この文書には署名がありません。署名するには、証明書を選んでから、署名欄をクリックしてください"
    "。";

class WrappedText : public ::testing::Test {
  protected:
    // `body` inside a window whose content region is `width` wide.
    void in_window(float width, const std::function<void()>& body) {
        // The body runs within this one frame, so what it captures by reference needs to live only
        // until in_window returns.
        imgui.frame([&] {
            ImGui::SetNextWindowPos(ImVec2(10.0f, 10.0f));
            // Padding is taken off both sides: with a padding of 8, a width of 120 needs a window
            // 136 wide. NoDecoration below also rules out a scroll bar, which would narrow the
            // region again.
            ImGui::SetNextWindowSize(ImVec2(width + 2 * ImGui::GetStyle().WindowPadding.x, 600.0f));
            ImGui::Begin("wrapped", nullptr, ImGuiWindowFlags_NoDecoration);
            body();
            ImGui::End();
        });
    }
    testing::HeadlessImGui imgui{install_fonts(cjk_variant("ja"))};
};

TEST_F(WrappedText, JapaneseWrapsInsideItsWindowAndNoLineStartsWithClosingPunctuation) {
    for (const float width : {120.0f, 170.0f, 230.0f}) {
        in_window(width, [&] {
            // In screen coordinates, as the item rectangles are, so the two compare directly.
            const float edge = ImGui::GetContentRegionMaxAbs().x;
            // The text is drawn as well as logged here, and the item queries below refer to that
            // drawing.
            std::string logged = logged_text([&] { wrapped_text(kJapanese); });
            EXPECT_LE(ImGui::GetItemRectMax().x, edge + 0.5f) << width;
            EXPECT_EQ(logged, kJapanese) << "read out whole";
            const WrappedLines wrapped = wrap_text(kJapanese, width);
            // At least three lines, so the check on how lines start has real breaks to look at.
            EXPECT_GT(wrapped.lines.size(), 2u) << width;
            EXPECT_FLOAT_EQ(ImGui::GetItemRectSize().y,
                            ImGui::GetFontSize() * static_cast<float>(wrapped.lines.size()));
            for (const TextLine& line : wrapped.lines) {
                // Lines are byte offsets into the UTF-8 text, not character counts; each of these
                // characters takes three bytes.
                const std::string_view text = kJapanese.substr(line.begin, line.end - line.begin);
                EXPECT_FALSE(text.starts_with("。") || text.starts_with("、"))
                    << width << ": " << text;
            }
        });
    }
}

// Where ImGui's own wrapping broke at spaces, the lines are the same, so
// English layouts keep their size.
TEST_F(WrappedText, EnglishTakesTheSizeImGuisOwnWrappingGave) {
    constexpr std::string_view kEnglish =
        "Text is compared word by word; the differences are shown on the new file, and the "
        "old one is left as it was.";
    for (const float width : {90.0f, 150.0f, 260.0f, 2000.0f}) {
        in_window(width, [&] {
            // The last argument is the wrap width; false keeps any "##" in the text visible and
            // measured.
            const ImVec2 own = ImGui::CalcTextSize(kEnglish.data(),
                                                   kEnglish.data() + kEnglish.size(), false, width);
            const ImVec2 ours = wrapped_text_size(kEnglish, width);
            EXPECT_FLOAT_EQ(ours.y, own.y) << width;
            // Repeats ImGui's rounding on the exact width before comparing: 87.3 becomes 88, while
            // 87.0 stays 87.
            EXPECT_FLOAT_EQ(std::floor(ours.x + 0.99999f), own.x) << width;
        });
    }
}

TEST_F(WrappedText, FollowsAPushedWrapPositionAndTheTextColour) {
    in_window(400.0f, [&] {
        // The position is relative to the window, so the cursor is added to leave 100 points. The
        // region is 400 wide, so an item within 100 shows that the pushed position won.
        ImGui::PushTextWrapPos(ImGui::GetCursorPosX() + 100.0f);
        wrapped_text("A sentence long enough to take a few lines at one hundred points",
                     ImVec4(1.0f, 0.0f, 0.0f, 1.0f));
        ImGui::PopTextWrapPos();
        EXPECT_LE(ImGui::GetItemRectSize().x, 100.0f);
        EXPECT_GT(ImGui::GetItemRectSize().y, 2 * ImGui::GetFontSize());
        const ImDrawList* list = ImGui::GetWindowDrawList();
        ASSERT_GT(list->VtxBuffer.Size, 0);
        // The list also holds the window's own background, so the last vertex is the one sure to
        // come from the text.
        EXPECT_EQ(list->VtxBuffer.back().col, IM_COL32(255, 0, 0, 255));
    });
}

// "This document has no signatures. To sign, first choose a certificate."
constexpr std::string_view kTelugu =
    "\u0C08 \u0C2A\u0C24\u0C4D\u0C30\u0C02\u0C32\u0C4B \u0C38\u0C02\u0C24\u0C15\u0C3E"
    "\u0C32\u0C41 \u0C32\u0C47\u0C35\u0C41. \u0C38\u0C02\u0C24\u0C15\u0C02 "
    "\u0C1A\u0C47\u0C2F\u0C21\u0C3E\u0C28\u0C3F\u0C15\u0C3F, \u0C2E\u0C41\u0C02\u0C26"
    "\u0C41\u0C17\u0C3E \u0C27\u0C43\u0C35\u0C2A\u0C24\u0C4D\u0C30\u0C3E\u0C28\u0C4D"
    "\u0C28\u0C3F \u0C0E\u0C02\u0C1A\u0C41\u0C15\u0C4B\u0C02\u0C21\u0C3F.";

// Shaped text is measured line by line as it is drawn, and drawn shaped.
TEST_F(WrappedText, TeluguLinesAreMeasuredAndDrawnShaped) {
    for (const float width : {80.0f, 140.0f}) {
        in_window(width, [&] { wrapped_text(kTelugu); });  // the clusters baked
        // Only the second frame measures, once the glyphs asked for by the first are in the
        // texture.
        imgui.upload_fonts();
        in_window(width, [&] {
            ImFont* font = ImGui::GetFont();
            const float size = ImGui::GetFontSize();
            const WrappedLines wrapped = wrap_text(kTelugu, width);
            ASSERT_GT(wrapped.lines.size(), 1u) << width;
            float widest = 0.0f;
            int vertices = 0;
            // A bare list has no window to set it up: it needs a clip rectangle, or glyphs would
            // be culled, and the font's texture on its stack, which AddText asserts.
            ImDrawList scratch(ImGui::GetDrawListSharedData());
            scratch._ResetForNewFrame();
            scratch.PushClipRectFullScreen();
            scratch.PushTextureID(font->ContainerAtlas->TexID);
            for (const TextLine& line : wrapped.lines) {
                const std::string drawn =
                    prepare_for_drawing(kTelugu.substr(line.begin, line.end - line.begin));
                // Guards the test itself: a line drawn as written would not tell shaped measuring
                // from plain measuring.
                EXPECT_FALSE(drawn_as_written(kTelugu.substr(line.begin, line.end - line.begin)));
                const float line_width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, drawn.data(),
                                                             drawn.data() + drawn.size())
                                             .x;
                EXPECT_LE(line_width, width);
                widest = std::max(widest, line_width);
                const int before = scratch.VtxBuffer.Size;
                scratch.AddText(font, size, ImVec2(0, 0), IM_COL32_WHITE, drawn.data(),
                                drawn.data() + drawn.size());
                vertices += scratch.VtxBuffer.Size - before;
            }
            // The exact width of the widest line, without rounding.
            EXPECT_FLOAT_EQ(wrapped.size.x, widest) << width;
            const ImDrawList* list = ImGui::GetWindowDrawList();
            // The window's list already has vertices, so only the growth is compared. It matches
            // the scratch count when the same shaped lines are drawn.
            const int before = list->VtxBuffer.Size;
            wrapped_text(kTelugu);
            EXPECT_EQ(list->VtxBuffer.Size - before, vertices) << width;
        });
    }
}

}  // namespace
}  // namespace ts::ui
