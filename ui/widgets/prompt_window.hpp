#pragma once
// The centred modal window of prompts and dialogs: a black backdrop (alpha
// 100) over the whole window that takes the pointer, and the framed window
// above it. The caller shows it on every frame the prompt is open and stops
// showing it to close it, so no prompt can leave the window blocked.
#include <imgui.h>

#include <string>
#include <string_view>

namespace ts::ui {

inline constexpr ImU32 kPromptBackdrop = IM_COL32(0, 0, 0, 100);

class PromptWindow {
  public:
    explicit PromptWindow(std::string_view id) : id_(id) {}
    // Draws the backdrop and opens the window; call end() whatever it
    // returns. The contents are drawn between the two. A content width
    // above 0 fixes the window's width; its height follows the contents.
    bool begin(float content_width = 0.0f);
    // True when the contents drawn this frame need another size: the window
    // takes it in the next frame, which the caller then asks for.
    bool end();
    const std::string& id() const { return id_; }

  private:
    std::string id_;
};

PromptWindow prompt_window(ImGuiContext* context, std::string_view id);

// A primary click in this frame on the backdrop of the prompt `id`, which
// lies outside the prompt and outside any modal window shown after it. Call
// after the prompt was drawn.
bool prompt_backdrop_clicked(std::string_view id);

}  // namespace ts::ui
