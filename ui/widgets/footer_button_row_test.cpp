/*
 * Clicks each button of a footer row through simulated mouse input and checks which label comes
 * back. spans_of() draws one frame and works out where the buttons should stand, so each call also
 * advances ImGui by a frame, and the order of the calls makes up the click.
 */
#include "ui/widgets/footer_button_row.hpp"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>

#include "ui/theme/testing/widget_frame.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {
namespace {

// The left and right edges of one button, as x positions in the window.
struct ButtonSpan {
    float left = 0;
    float right = 0;
};

// Draws the row in an 800-point window; where its buttons should stand,
// primary first, from the right edge leftwards 8 points apart.
std::vector<ButtonSpan> spans_of(testing::WidgetFrame& frame, std::string_view primary,
                                 std::span<const std::string_view> further,
                                 std::optional<std::string_view>* clicked = nullptr) {
    std::vector<ButtonSpan> spans;
    frame.frame([&] {
        const auto result = footer_button_row(primary, further);
        if (clicked) *clicked = result;
        float right = ImGui::GetWindowContentRegionMax().x;
        // Runs to further.size() inclusive, as the primary takes index 0 and further[i - 1] the
        // rest.
        for (std::size_t i = 0; i <= further.size(); ++i) {
            const std::string_view label = i == 0 ? primary : further[i - 1];
            // Measured from the English label, so the spans match only while the interface shows
            // English.
            const float width = dialog_button_width(label);
            spans.push_back({right - width, right});
            right -= width + 8.0f;
        }
    });
    return spans;
}

TEST(FooterButtonRow, AClickOnEachButtonReportsItsLabelOnce) {
    testing::WidgetFrame frame;
    // The primary at the right edge, the further ones leftwards in order.
    const std::array<std::string_view, 2> further{"Clear", "Close"};
    auto spans = spans_of(frame, "Run", further);
    const float y = ImGui::GetStyle().WindowPadding.y + 14.0f;
    for (const auto& [index, expected] : {std::pair{0, "Run"}, {1, "Clear"}, {2, "Close"}}) {
        const ImVec2 at((spans[index].left + spans[index].right) / 2, y);
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = at;
        // A frame with the pointer at rest on the button comes first, so that it is hovered before
        // the press.
        spans_of(frame, "Run", further);
        io.MouseDown[0] = true;
        spans_of(frame, "Run", further);
        io.MouseDown[0] = false;
        std::optional<std::string_view> clicked;
        // The button reports on the frame of the release, so only this frame's result is kept.
        spans_of(frame, "Run", further, &clicked);
        EXPECT_EQ(clicked, std::optional<std::string_view>(expected)) << expected;
        spans_of(frame, "Run", further, &clicked);
        EXPECT_EQ(clicked, std::nullopt) << "one click reports once";
    }
}

}  // namespace
}  // namespace ts::ui
