#include "ui/widgets/prompt_window.hpp"

#include <imgui_internal.h>

#include "ui/theme/icon_textures.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/shadow.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

constexpr ImGuiWindowFlags kBackdropFlags =
    ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
    ImGuiWindowFlags_NoNav | ImGuiWindowFlags_NoFocusOnAppearing;

constexpr ImGuiWindowFlags kPromptFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoResize |
                                          ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse |
                                          ImGuiWindowFlags_NoSavedSettings |
                                          ImGuiWindowFlags_AlwaysAutoResize;

std::string backdrop_name(std::string_view id) { return "##backdrop-" + std::string(id); }

// Draws the backdrop and returns its window, whose draw list takes the
// prompt's shadow once the prompt has its place for this frame.
ImGuiWindow* backdrop(const std::string& id) {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, kPromptBackdrop);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    const std::string name = backdrop_name(id);
    ImGui::Begin(name.c_str(), nullptr, kBackdropFlags);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(window);
    ImGui::End();
    ImGui::PopStyleVar(2);
    ImGui::PopStyleColor();
    return window;
}

// The shadow under the prompt, painted once the prompt has this frame's
// size and place (painted before, it kept last frame's size until the next
// repaint); none while the prompt is hidden to take its size.
void prompt_shadow(ImGuiWindow* backdrop_window, const ImGuiWindow* prompt) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    TextureUploader* uploader = texture_uploader(context);
    if (prompt->Hidden || uploader == nullptr) return;
    paint_shadow(context, *uploader, backdrop_window->DrawList, prompt->Rect(), 10.0f,
                 toolkit_style(context).window_shadow);
}

}  // namespace

bool PromptWindow::begin(float content_width) {
    ImGuiContext* context = ImGui::GetCurrentContext();
    const ThemePalette palette = theme_palette(context);
    ImGuiWindow* backdrop_window = backdrop(id_);
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    if (content_width > 0.0f) ImGui::SetNextWindowContentSize(ImVec2(content_width, 0.0f));
    ImGui::PushStyleColor(ImGuiCol_WindowBg, to_imgui(palette.window_bg));
    ImGui::PushStyleColor(ImGuiCol_Border, to_imgui(palette.border));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 10.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 1.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(20.0f, 16.0f));
    const bool open = ImGui::Begin(id_.c_str(), nullptr, kPromptFlags);
    ImGui::PopStyleVar(3);
    ImGui::PopStyleColor(2);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImGui::BringWindowToDisplayFront(window);
    prompt_shadow(backdrop_window, window);
    // A pop-up the prompt opened (a combo's list) stays above it.
    for (const ImGuiPopupData& popup : context->OpenPopupStack) {
        if (popup.Window != nullptr && popup.Window != window &&
            ImGui::IsWindowChildOf(popup.Window, window, true))
            ImGui::BringWindowToDisplayFront(popup.Window);
    }
    // Keyboard input belongs to the prompt while it is shown; a pop-up the
    // prompt opened (a combo's list) keeps it.
    const ImGuiWindow* focused = ImGui::GetCurrentContext()->NavWindow;
    if (focused == nullptr ||
        !ImGui::IsWindowChildOf(const_cast<ImGuiWindow*>(focused), window, true))
        ImGui::FocusWindow(window);
    keep_keyboard_focus_in_current_window();
    return open;
}

bool PromptWindow::end() {
    // Begin sized the window for last frame's contents (as the toolkit
    // measures them); these contents may want another size.
    const ImGuiWindow* window = ImGui::GetCurrentWindow();
    const ImGuiWindowTempData& dc = window->DC;
    auto wanted = [](float explicit_size, float max, float ideal, float start) {
        return explicit_size != 0.0f ? explicit_size : IM_FLOOR(ImMax(max, ideal) - start);
    };
    const ImVec2 ideal(wanted(window->ContentSizeExplicit.x, dc.CursorMaxPos.x, dc.IdealMaxPos.x,
                              dc.CursorStartPos.x),
                       wanted(window->ContentSizeExplicit.y, dc.CursorMaxPos.y, dc.IdealMaxPos.y,
                              dc.CursorStartPos.y));
    const bool resizing = !window->SkipItems && (ideal.x != window->ContentSizeIdeal.x ||
                                                 ideal.y != window->ContentSizeIdeal.y);
    ImGui::End();
    return resizing;
}

PromptWindow prompt_window(ImGuiContext*, std::string_view id) { return PromptWindow(id); }

bool prompt_backdrop_clicked(std::string_view id) {
    if (!ImGui::IsMouseClicked(ImGuiMouseButton_Left)) return false;
    const ImGuiWindow* hovered = ImGui::GetCurrentContext()->HoveredWindow;
    // The backdrop sits under its own prompt and over every earlier window,
    // so the pointer is on it only outside the prompt and later modals.
    return hovered != nullptr && backdrop_name(id) == hovered->Name;
}

}  // namespace ts::ui
