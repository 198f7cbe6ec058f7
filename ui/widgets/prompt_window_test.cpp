#include "ui/widgets/prompt_window.hpp"

#include <gtest/gtest.h>

#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The card follows its contents one frame late: end() says when the next
// frame is needed to show them whole, and stops saying so once they fit,
// with or without a fixed width.
TEST(PromptWindow, EndAsksForAFrameOnlyWhileTheContentsOutgrowTheCard) {
    for (const float width : {0.0f, 300.0f}) {
        SCOPED_TRACE(width);
        testing::WidgetFrame ui;
        int lines = 2;
        const auto frame = [&] {
            bool resizing = false;
            ui.frame([&] {
                PromptWindow window = prompt_window(ImGui::GetCurrentContext(), "card");
                if (window.begin(width))
                    for (int i = 0; i < lines; ++i) ImGui::TextUnformatted("A line of the card");
                resizing = window.end();
            });
            return resizing;
        };
        EXPECT_TRUE(frame()) << "the first frame only measures";
        EXPECT_FALSE(frame());
        EXPECT_FALSE(frame());
        lines = 6;  // an answer arrives
        EXPECT_TRUE(frame());
        EXPECT_FALSE(frame());
        lines = 1;
        EXPECT_TRUE(frame());
        EXPECT_FALSE(frame());
    }
}

}  // namespace
}  // namespace ts::ui
