// The default-appearance readers and the flag check box.
#include "ui/prepare/field_property_editors.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/canvas/testing/headless_frame.hpp"

namespace ts::ui {
namespace {

// Each text goes through both readers, since one may fail where the other succeeds: "12 Tf" has a
// size and no name, "/Helv big Tf" a name and no usable size.
TEST(DefaultAppearance, FontNameAndSizeOfTheLastTf) {
    struct Case {
        std::string_view da;
        std::string_view name;
        double size;
    };
    const Case cases[] = {
        {"/Helv 12 Tf 0 g", "Helv", 12},
        {"/TiRo 0 Tf", "TiRo", 0},
        {"/Cour -3 Tf", "Cour", 0},
        {"0 g", "Helv", 0},
        {"/F1 9 Tf /F2 11 Tf", "F2", 11},
        {"\t//Helv\n10.5\fTf\r", "Helv", 10.5},
        {"12 Tf", "", 12},
        {"/Helv big Tf", "Helv", 0},
        {"/Helv 1e999 Tf", "Helv", 0},
        {"/Helv +2.5e1 Tf", "Helv", 25},
        {"Tf", "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.da);
        EXPECT_EQ(da_font_name(c.da), c.name);
        EXPECT_EQ(da_font_size(c.da), c.size);
    }
}

// Clicks the check box of one frame after another, as a user would.
struct FlagBox {
    testing::HeadlessFrame gui;
    std::uint32_t flags = 0;
    bool toggled = false;

    // Runs one frame with the button up or down. ImGui settles the hovered window as a frame
    // starts, so the position set here takes full effect in the next one.
    void frame(bool down, std::uint32_t mask, bool invert) {
        ImGuiIO& io = ImGui::GetIO();
        io.DeltaTime = 1.0f / 60;
        io.MouseDown[ImGuiMouseButton_Left] = down;
        gui.run([&](ImDrawList&) {
            const ImVec2 at = ImGui::GetCursorScreenPos();
            io.MousePos = {at.x + 5, at.y + 5};
            // The call stands before `|| toggled` so that the box is drawn in every frame; the
            // other way round it would be skipped once toggled.
            toggled = field_flag_checkbox(flags, mask, invert, "Scroll long text") || toggled;
        });
    }
    // Press and release need frames of their own, and `toggled` gathers the result over all three.
    void click(std::uint32_t mask, bool invert) {
        toggled = false;
        frame(false, mask, invert);
        frame(true, mask, invert);
        frame(false, mask, invert);
    }
};

TEST(FieldFlagCheckbox, TogglingSetsOrClearsTheMaskedBits) {
    FlagBox box;
    box.frame(false, 0x6, false);  // places the pointer
    // Bit 0x1 lies outside the mask 0x6 and must survive: 0x1 becomes 0x7, then 0x1 again.
    box.flags = 0x1;
    box.click(0x6, false);
    EXPECT_TRUE(box.toggled);
    EXPECT_EQ(box.flags, 0x7u) << "ticked: the bits set, the rest kept";
    box.click(0x6, false);
    EXPECT_EQ(box.flags, 0x1u);
    // Inverted: ticked while clear, so ticking it clears the bits.
    box.flags = 0x800001;
    // The bit starts set, so the inverted box starts unticked; the first click ticks it and clears
    // the bit.
    box.click(0x800000, true);
    EXPECT_EQ(box.flags, 0x1u);
    box.click(0x800000, true);
    EXPECT_EQ(box.flags, 0x800001u);
}

}  // namespace
}  // namespace ts::ui
