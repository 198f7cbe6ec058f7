#include "ui/combine_ui/combine_label.hpp"

#include <gtest/gtest.h>

#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {
namespace {

// A label is drawn at the size it is measured at, so what is centred by its
// measure is centred on the screen, also in a size without a bake of its
// own (the empty Combine list's 15-point heading was drawn at 13).
TEST(CombineLabel, IsDrawnAsWideAsItsMeasure) {
    testing::WidgetFrame frame;
    const std::string text = "Add the files to combine";
    for (const FontId font : {FontId{13.0f}, FontId{15.0f, FontFamily::Medium},
                              FontId{20.0f, FontFamily::SemiBold}, FontId{11.5f}}) {
        ImVec2 drawn;
        for (int i = 0; i < 2; ++i) {
            frame.frame([&] {
                combine_label(text, font, Color32{0, 0, 0, 255});
                drawn = ImGui::GetItemRectSize();
            });
        }
        // The toolkit rounds a text item's width up to a whole point.
        EXPECT_NEAR(drawn.x, combine_label_width(text, font), 1.0f) << font.size;
        EXPECT_NEAR(drawn.y, text_size(font, text).y, 1.0f) << font.size;
    }
}

}  // namespace
}  // namespace ts::ui
