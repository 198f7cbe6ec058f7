// The web and e-mail address prompt's card: its header icon in the accent
// colour, and the address box as tall as the address up to its limit.
#include "ui/dialogs/link_prompts.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/theme/testing/widget_frame.hpp"
#include "ui/toolkit/text.hpp"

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

// The scrolling box that holds the address.
const ImGuiWindow* address_box(const testing::WidgetFrame& ui) {
    for (const ImGuiWindow* window : ui.context()->Windows)
        if (std::string_view(window->Name).find("/address_") != std::string_view::npos)
            return window;
    return nullptr;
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

TEST(AddressPrompt, TheAddressBoxIsAsTallAsTheAddressUpTo120Points) {
    const std::string long_address = "https://example.org/?q=" + std::string(3000, 'x');
    const struct {
        const char* name;
        std::string address;
        bool scrolls;
    } cases[] = {{"one line", "https://example.org/a", false}, {"long", long_address, true}};
    for (const auto& c : cases) {
        testing::WidgetFrame ui;
        draw_address_card(ui, c.address);
        draw_address_card(ui, c.address);  // a child takes its scroll range in its second frame
        const ImGuiWindow* box = address_box(ui);
        ASSERT_NE(box, nullptr) << c.name;
        float line = 0;
        ui.frame([&] { line = text_size(FontId{13.0f}, "x").y; });
        EXPECT_NEAR(box->Size.x, kLinkCardWidth, 0.5f) << c.name << ": as wide as the body";
        EXPECT_NEAR(box->Size.y, c.scrolls ? 120.0f : line + 16.0f, 0.5f)
            << c.name << ": " << (c.scrolls ? "its limit" : "one line and the padding");
        EXPECT_EQ(box->ScrollMax.y > 0, c.scrolls) << c.name;
    }
}

}  // namespace
}  // namespace ts::ui
