#pragma once
// A font drawn at its asked size while the scope lasts (the bake may be
// larger); ImGui's default font when the interface fonts are not installed.
#include <imgui.h>

#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

class SizedFont {
  public:
    explicit SizedFont(FontId id) {
        const FontRef ref = font_for(ImGui::GetCurrentContext(), id);
        font_ = ref.font;
        if (font_) {
            scale_ = font_->Scale;
            font_->Scale = ref.size / font_->FontSize;
        }
        ImGui::PushFont(font_);
    }
    ~SizedFont() {
        if (font_) font_->Scale = scale_;
        ImGui::PopFont();
    }
    SizedFont(const SizedFont&) = delete;
    SizedFont& operator=(const SizedFont&) = delete;

  private:
    ImFont* font_ = nullptr;
    float scale_ = 1.0f;
};

}  // namespace ts::ui
