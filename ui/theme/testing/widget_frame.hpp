#pragma once
// Test support: a headless ImGui context with the interface fonts, the
// light theme, a keeping texture uploader, and frames whose widgets are
// drawn in one full-size window.
#include <imgui.h>
#include <imgui_internal.h>

#include <functional>
#include <vector>

#include "ui/theme/apply_theme.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/icon_textures.hpp"
#include "ui/theme/testing/software_frame.hpp"
#include "ui/toolkit/headless_test_support.hpp"

namespace ts::ui::testing {

// A quad drawn with a texture that `uploader` made.
struct TexturedQuad {
    ImTextureID texture = nullptr;
    ImRect rect;
    ImU32 color = 0;
};

inline std::vector<TexturedQuad> textured_quads(const ImDrawData& data,
                                                const KeepingUploader& uploader) {
    std::vector<TexturedQuad> out;
    for (int l = 0; l < data.CmdListsCount; ++l) {
        const ImDrawList* list = data.CmdLists[l];
        for (const ImDrawCmd& cmd : list->CmdBuffer) {
            if (uploader.find(cmd.TextureId) == nullptr) continue;
            for (unsigned e = 0; e + 6 <= cmd.ElemCount; e += 6) {
                ImRect rect(FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX);
                for (int k = 0; k < 6; ++k) {
                    rect.Add(list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + e + k]]
                                 .pos);
                }
                out.push_back(
                    {cmd.TextureId, rect,
                     list->VtxBuffer[cmd.VtxOffset + list->IdxBuffer[cmd.IdxOffset + e]].col});
            }
        }
    }
    return out;
}

class WidgetFrame {
  public:
    explicit WidgetFrame(bool dark = false, ImVec2 display = {800.0f, 600.0f})
        : imgui_(install_fonts(0), display) {
        apply_theme(imgui_.context(), dark);
        set_texture_uploader(imgui_.context(), &uploader_);
        // Glyphs met in the first frames are baked before the checks.
        frame([] {});
    }

    ImGuiContext* context() const { return imgui_.context(); }
    KeepingUploader& uploader() { return uploader_; }

    // One frame with `body` inside a full-size window at the origin.
    void frame(const std::function<void()>& body, float seconds = 1.0f / 60.0f) {
        imgui_.upload_fonts();
        imgui_.frame(
            [&] {
                ImGui::SetNextWindowPos(ImVec2(0, 0));
                ImGui::SetNextWindowSize(ImGui::GetIO().DisplaySize);
                ImGui::Begin("widgets", nullptr,
                             ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoSavedSettings);
                body();
                ImGui::End();
            },
            seconds);
    }

    Image picture(ImU32 background = IM_COL32(255, 255, 255, 255)) {
        return rasterize_draw_data(*ImGui::GetDrawData(), uploader_, background);
    }

    // The quads drawn with an uploaded texture in the last frame.
    std::vector<TexturedQuad> textured_quads() const {
        return testing::textured_quads(*ImGui::GetDrawData(), uploader_);
    }

  private:
    // Declared first: the context's texture caches release into it.
    KeepingUploader uploader_;
    HeadlessImGui imgui_;
};

}  // namespace ts::ui::testing
