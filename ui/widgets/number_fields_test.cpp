#include "ui/widgets/number_fields.hpp"

#include <gtest/gtest.h>

#include <cstdint>

#include "ui/theme/testing/widget_frame.hpp"

namespace ts::ui {
namespace {

// A page field of 1 to 4 under the pointer's hand: a click without moving
// starts typing in it, a drag changes the number.
struct PageField {
    testing::WidgetFrame frame;
    std::uint64_t page = 1;
    ImVec2 centre;

    PageField() { draw(); }

    void draw() {
        frame.frame([&] {
            unsigned_drag_field("page", page, 1, 4, 80.0f);
            const ImVec2 min = ImGui::GetItemRectMin(), max = ImGui::GetItemRectMax();
            centre = ImVec2((min.x + max.x) / 2, (min.y + max.y) / 2);
        });
    }

    // Press at `from`, move to `to` over two frames, release there.
    void press_and_release(ImVec2 from, ImVec2 to) {
        ImGuiIO& io = ImGui::GetIO();
        io.MousePos = from;
        draw();
        io.MouseDown[0] = true;
        draw();
        io.MousePos = ImVec2((from.x + to.x) / 2, to.y);
        draw();
        io.MousePos = to;
        draw();
        io.MouseDown[0] = false;
        draw();
        draw();
    }

    void type(const char* text) {
        ImGui::GetIO().AddInputCharactersUTF8(text);
        draw();
    }
};

TEST(UnsignedDragField, AClickStartsTypingAndTheNumberStaysInItsRange) {
    for (const auto& [typed, expected] : {std::pair{"3", 3u}, {"9", 4u}}) {
        PageField field;
        field.press_and_release(field.centre, field.centre);
        EXPECT_TRUE(ImGui::GetCurrentContext()->TempInputId != 0) << typed;
        field.type(typed);
        EXPECT_EQ(field.page, expected) << typed;
    }
}

TEST(UnsignedDragField, ADragChangesTheNumberWithoutTyping) {
    PageField field;
    field.press_and_release(field.centre, ImVec2(field.centre.x + 40.0f, field.centre.y));
    EXPECT_GT(field.page, 1u);
    EXPECT_EQ(ImGui::GetCurrentContext()->TempInputId, 0u);
}

}  // namespace
}  // namespace ts::ui
