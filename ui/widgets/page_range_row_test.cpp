#include "ui/widgets/page_range_row.hpp"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/testing/app_frames.hpp"
#include "ui/testing/logged_text.hpp"
#include "ui/testing/modal_windows.hpp"

namespace ts::ui {
namespace {

TEST(PageRange, PagesOfAChoice) {
    using S = PageSubset;
    struct Case {
        PageRangeChoice choice;
        std::uint64_t count;
        std::vector<std::uint64_t> expected;
    };
    const Case cases[] = {
        {{true, 1, 1, S::AllInRange}, 0, {}},   {{false, 0, 3, S::AllInRange}, 10, {0, 1, 2}},
        {{false, 4, 2, S::AllInRange}, 10, {}}, {{false, 2, 99, S::Even}, 5, {1, 3}},
        {{false, 5, 5, S::Even}, 5, {}},        {{false, 5, 5, S::Odd}, 5, {4}},
        {{true, 40, 0, S::Odd}, 5, {0, 2, 4}},  // from and to are ignored
        {{true, 0, 0, S::Even}, 4, {1, 3}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(pages_in_range_subset(c.choice, c.count), c.expected)
            << c.choice.all_pages << " " << c.choice.from << "-" << c.choice.to << " of "
            << c.count;
    }
}

// The one-line row of the page dialogs, drawn in a window of its own.
struct RangeRowFrames : AppFrames {
    std::uint8_t choice = 0;
    std::uint64_t from = 1, to = 1, count = 1;
    std::string text;
    void frame() {
        shell.frame([&](ShellContext&) {
            ImGui::SetNextWindowPos(ImVec2(0, 0));
            ImGui::SetNextWindowSize(ImVec2(600, 100));
            ImGui::Begin("range-row");
            text = logged_text([&] { page_range_row(choice, from, to, count, "Pages from", 0); });
            ImGui::End();
        });
    }
    ImVec2 field(const char* id) {
        ImGui::SetCurrentContext(shell.context().imgui());
        ImGuiWindow* window = ImGui::FindWindowByName("range-row");
        if (window == nullptr) {
            ADD_FAILURE() << "no row window";
            return ImVec2(-1, -1);
        }
        const ImGuiID wanted = ImHashStr(id, 0, ImHashStr("page-range-line", 0, window->ID));
        for (float x = 0; x < 600; x += 4) {
            shell.move_pointer(ImVec2(x, window->DC.CursorStartPos.y + 8));
            frame();
            if (ImGui::GetCurrentContext()->HoveredId == wanted)
                return ImVec2(x + 8, window->DC.CursorStartPos.y + 8);
        }
        ADD_FAILURE() << id;
        return ImVec2(-1, -1);
    }
};

TEST(PageRangeLine, NumbersStayWithinOneToTheCount) {
    RangeRowFrames frames;
    frames.start();
    frames.from = 5;
    frames.to = 0;
    frames.frame();
    EXPECT_EQ(frames.from, 1u) << "one page: both fields hold 1";
    EXPECT_EQ(frames.to, 1u);
    EXPECT_NE(frames.text.find("of 1"), std::string::npos) << frames.text;

    frames.count = 12;
    frames.to = 9;
    frames.frame();
    EXPECT_NE(frames.text.find("of 12"), std::string::npos) << frames.text;
    // Ctrl+click types into the field: 0 is kept at 1.
    const ImVec2 at = frames.field("##page-range-to");
    frames.shell.press_shortcut(GLFW_KEY_LEFT_CONTROL, GLFW_MOD_CONTROL);
    frames.shell.click(at);
    frames.frame();
    frames.frame();
    ImGui::SetCurrentContext(frames.shell.context().imgui());
    ImGui::GetIO().AddInputCharactersUTF8("0");
    frames.frame();
    frames.shell.press_key(ImGuiKey_Enter);
    frames.frame();
    frames.frame();
    EXPECT_EQ(frames.to, 1u);

    frames.choice = 1;  // another radio button of the dialog
    frames.from = 4;
    frames.frame();
    EXPECT_EQ(frames.from, 4u) << "greyed, the values stay";
}

}  // namespace
}  // namespace ts::ui
