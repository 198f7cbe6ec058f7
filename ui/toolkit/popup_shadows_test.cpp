// Popups and menus get the style's shadow in a draw list right below their
// own: it is what a frame's draw data holds, in the order it is painted.
#include "ui/toolkit/popup_shadows.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include "ui/toolkit/headless_test_support.hpp"
#include "ui/toolkit/shadow.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {
namespace {

class FakeUploader : public TextureUploader {
  public:
    ImTextureID upload_rgba(const std::uint8_t*, int, int) override { return texture(); }
    void release(ImTextureID) override {}
    static ImTextureID texture() {
        return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(77));
    }
};

constexpr ImU32 kShadowColour = IM_COL32(0, 0, 0, 30);

struct PopupFrames {
    testing::HeadlessImGui imgui;
    FakeUploader uploader;

    PopupFrames() {
        Shadow& shadow = toolkit_style(imgui.context()).popup_shadow;
        shadow = {ImVec2(0, 4), 16, 0, kShadowColour};
    }
    // A window with an open popup; the popup's window after a few frames.
    ImGuiWindow* open_popup() {
        for (int i = 0; i < 3; ++i) {
            imgui.frame([] {
                ImGui::Begin("main");
                if (!ImGui::IsPopupOpen("menu")) ImGui::OpenPopup("menu");
                if (ImGui::BeginPopup("menu")) {
                    ImGui::MenuItem("Open");
                    ImGui::MenuItem("Close");
                    ImGui::EndPopup();
                }
                ImGui::End();
            });
        }
        ImGuiWindow* popup = imgui.context()->NavWindow;
        return popup != nullptr && (popup->Flags & ImGuiWindowFlags_Popup) ? popup : nullptr;
    }
    // The position of `list` in the frame's draw data, -1 when absent.
    static int draw_index(const ImDrawList* list) {
        const ImDrawData* data = ImGui::GetDrawData();
        for (int i = 0; i < data->CmdListsCount; ++i)
            if (data->CmdLists[i] == list) return i;
        return -1;
    }
};

TEST(PopupShadows, APopupHasItsShadowRightBelowIt) {
    PopupFrames f;
    set_popup_shadow_uploader(f.imgui.context(), &f.uploader);
    const ImGuiWindow* popup = f.open_popup();
    ASSERT_NE(popup, nullptr);
    const int at = PopupFrames::draw_index(popup->DrawList);
    ASSERT_GT(at, 0);
    const ImDrawData* data = ImGui::GetDrawData();
    const ImDrawList* shadow = data->CmdLists[at - 1];
    ASSERT_GT(shadow->CmdBuffer.Size, 0);
    EXPECT_EQ(shadow->CmdBuffer[0].TextureId, FakeUploader::texture());
    // Its quads cover the popup moved down by the offset and grown by the blur.
    ImRect covered(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (const ImDrawVert& v : shadow->VtxBuffer) {
        EXPECT_EQ(v.col, kShadowColour);
        covered.Add(v.pos);
    }
    const ImRect rect = popup->Rect();
    EXPECT_FLOAT_EQ(covered.Min.x, rect.Min.x - 16);
    EXPECT_FLOAT_EQ(covered.Max.x, rect.Max.x + 16);
    EXPECT_FLOAT_EQ(covered.Min.y, rect.Min.y + 4 - 16);
    EXPECT_FLOAT_EQ(covered.Max.y, rect.Max.y + 4 + 16);
    // The totals the renderer reads include it.
    int vertices = 0;
    for (int i = 0; i < data->CmdListsCount; ++i) vertices += data->CmdLists[i]->VtxBuffer.Size;
    EXPECT_EQ(data->TotalVtxCount, vertices);
    // The main window casts none.
    const ImGuiWindow* main = ImGui::FindWindowByName("main");
    const int main_at = PopupFrames::draw_index(main->DrawList);
    ASSERT_GE(main_at, 0);
    EXPECT_TRUE(main_at == 0 || data->CmdLists[main_at - 1]->VtxBuffer.Size == 0 ||
                data->CmdLists[main_at - 1]->CmdBuffer[0].TextureId != FakeUploader::texture());
}

TEST(PopupShadows, NoneWithoutAnUploaderOrWithATransparentShadow) {
    for (const bool transparent : {false, true}) {
        PopupFrames f;
        if (transparent) {
            set_popup_shadow_uploader(f.imgui.context(), &f.uploader);
            toolkit_style(f.imgui.context()).popup_shadow.color = IM_COL32(0, 0, 0, 0);
        }
        const ImGuiWindow* popup = f.open_popup();
        ASSERT_NE(popup, nullptr);
        const int at = PopupFrames::draw_index(popup->DrawList);
        ASSERT_GT(at, 0);
        const ImDrawList* below = ImGui::GetDrawData()->CmdLists[at - 1];
        for (const ImDrawCmd& command : below->CmdBuffer)
            EXPECT_NE(command.TextureId, FakeUploader::texture()) << "transparent " << transparent;
    }
}

}  // namespace
}  // namespace ts::ui
