#pragma once
// The sign page's appearance block: the heading, a preview of the
// signature's rectangle (graphic, large name and text lines), the note
// when the labels fell back to English, the six show checkboxes and the
// graphic chooser with "Choose image…".
#include <imgui.h>
#include <imgui_internal.h>

#include <optional>
#include <string_view>

#include "ui/sign_ui/sign_state.hpp"

namespace ts::ui {

inline constexpr float kAppearancePreviewHeight = 96.0f;
inline constexpr float kAppearanceInset = 10.0f;

// Where the preview puts its parts inside `box`.
struct AppearancePreviewLayout {
    ImRect inner;
    std::optional<ImRect> graphic;     // the left half, or all of `inner`
    std::optional<ImRect> large_name;  // the left half
    float lines_left = 0.0f;           // where the text lines start
};
AppearancePreviewLayout appearance_preview_layout(const ImRect& box, bool has_graphic,
                                                  bool has_lines, bool show_name);

void appearance_show_checkboxes(PendingSignature& pending);

// True when "Choose image…" was pressed.
bool appearance_graphic_ui(PendingSignature& pending, bool fill_sign_saved);

// The whole block for the ID's display name; a press of "Choose image…"
// sets the state's image_pick_requested.
void signature_appearance_block(SignScope& scope, PendingSignature& pending,
                                std::string_view display_name);

}  // namespace ts::ui
