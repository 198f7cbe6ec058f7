// The web and e-mail address prompt's card: its header icon in the accent
// colour.
#include "ui/dialogs/link_prompts.hpp"

#include <gtest/gtest.h>

#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// The prompt drawn in a card as wide as the real one.
void draw_address_card(testing::WidgetFrame& ui, std::string_view address) {
    ui.frame([&] {
        ImGui::BeginChild("card", ImVec2(kLinkCardWidth, 560.0f));
        PromptChoice answer = PromptChoice::Unanswered;
        draw_link_prompt("Open this web page?", "Open link", false, address, LinkSource::Link,
                         answer);
        ImGui::EndChild();
    });
}

TEST(AddressPrompt, TheHeaderIconIsTintedWithTheAccent) {
    testing::WidgetFrame ui;
    draw_address_card(ui, "https://example.org");
    const auto quads = ui.textured_quads();
    ASSERT_EQ(quads.size(), 1u) << "the header icon only";
    EXPECT_EQ(quads[0].color, to_imgui(theme_palette(ui.context()).accent));
    EXPECT_NEAR(quads[0].rect.GetWidth(), 22.0f, 0.01f);
    EXPECT_NEAR(quads[0].rect.GetHeight(), 22.0f, 0.01f);
}

}  // namespace
}  // namespace ts::ui
