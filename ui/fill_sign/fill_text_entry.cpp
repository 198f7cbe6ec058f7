/*
 * Shows the tab's open text entry as a bare ImGui window laid over the painted page, with the text
 * at the size it will have there. The entry's position and font size are in page units and are
 * turned into screen units on each call, so the editor follows scrolling and zoom. Typing changes
 * the tab's own FillSignInput. A finished entry goes through fill_item_for_page into the tab's
 * pending edit, and the entry is then cleared.
 */
#include "ui/fill_sign/fill_text_entry.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "ui/canvas/page_mapping.hpp"
#include "ui/canvas/tab_state.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/editing/fill_sign_items.hpp"
#include "ui/toolkit/named_keys.hpp"

namespace ts::ui {

namespace {

// Screen units per page unit. On a page turned by 90 or 270 the shown width is the page's height:
// a 400 × 600 page turned and drawn 300 wide gives 300 / 600 = 0.5. The floor of 1 keeps an empty
// page from dividing by zero.
float entry_page_scale(const PageGeometry& geometry) {
    const bool turned = geometry.rotation % 180 == 90;
    const float side = turned ? geometry.size.height : geometry.size.width;
    return geometry.rect.width() / std::max(side, 1.0f);
}

}  // namespace

void fill_text_entry(DocumentTab& tab, std::string_view author) {
    if (!tab.fill_sign_input || tab.fill_sign_input->page >= tab.pages.size()) return;
    FillSignInput& input = *tab.fill_sign_input;
    const PageGeometry* geometry = painted_page_geometry(tab.frame.area, input.page);
    if (!geometry) return;
    const auto x = static_cast<float>(input.position[0]);
    const auto y = static_cast<float>(input.position[1]);
    // The point goes in as a rectangle of no size, and its min corner comes back as the window's
    // place on the screen.
    const ViewRect at = to_page_fraction(*geometry, tab.pages[input.page], {x, y, x, y});
    const float scale = entry_page_scale(*geometry);
    const float size = static_cast<float>(input.font_size) * scale;
    // Written as !(size > 0) so that NaN is refused along with zero and negative sizes.
    if (!std::isfinite(at.min_x) || !std::isfinite(at.min_y) || !(size > 0) || !std::isfinite(size))
        return;
    // Measured with rotation 0 even on a turned page, because the editor's text runs across the
    // screen and its length is then box[2] - box[0].
    const auto box =
        fit_text_box_width({input.position[0], input.position[1]}, input.text, input.font_size, 0);
    const float width = static_cast<float>(box[2] - box[0]) * scale;

    ImGui::SetNextWindowPos(ImVec2(at.min_x, at.min_y));
    ImGui::SetNextWindowSize(ImVec2(std::max(width, 24.0f), 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::PushStyleColor(ImGuiCol_WindowBg, IM_COL32(0, 0, 0, 0));
    ImGui::PushStyleColor(ImGuiCol_FrameBg, IM_COL32(232, 240, 254, 255));
    ImGui::PushStyleColor(ImGuiCol_FrameBgActive, IM_COL32(232, 240, 254, 255));
    ImGui::PushStyleColor(ImGuiCol_Text, IM_COL32(0, 0, 0, 255));
    constexpr ImGuiWindowFlags kFlags = ImGuiWindowFlags_NoDecoration |
                                        ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoNav |
                                        ImGuiWindowFlags_AlwaysAutoResize;
    const std::string id = "fill-text-entry" + std::to_string(tab.document_id);
    // The request is used up by the first frame that gets this far; if it stayed set, the entry
    // would grab the focus again on every frame.
    const bool focus = std::exchange(input.focus_requested, false);
    if (focus) ImGui::SetNextWindowFocus();
    bool finished = false;
    bool dropped = false;
    if (ImGui::Begin(id.c_str(), nullptr, kFlags)) {
        // The current font size already includes the scale set on this window in an earlier frame,
        // so that is divided out first. With 32 at scale 2 the base is 16, and a wanted size of 24
        // sets the scale to 1.5.
        const float base = ImGui::GetFontSize() / ImGui::GetCurrentWindow()->FontWindowScale;
        if (base > 0) ImGui::SetWindowFontScale(size / base);
        if (focus) ImGui::SetKeyboardFocusHere();
        ImGui::SetNextItemWidth(-1.0f);
        ImGui::InputText("##fill-text", &input.text);
        if (ImGui::IsItemActive()) {
            finished = named_key_pressed(ImGuiKey_Enter) || named_key_pressed(ImGuiKey_KeyPadEnter);
            dropped = named_key_pressed(ImGuiKey_Escape);
        }
    }
    // ImGui wants End even when Begin returned false, and the pop counts must match the four
    // colours and two style variables pushed above.
    ImGui::End();
    ImGui::PopStyleColor(4);
    ImGui::PopStyleVar(2);
    // The entry is cleared only down here because `input` refers into it: the text field writes to
    // it and the item is built from it before the reset.
    if (dropped) {
        tab.fill_sign_input.reset();
    } else if (finished) {
        if (!trimmed_fill_sign_text(input).empty())
            tab.pending_edit = fill_item_for_page(tab.pages, author, input);
        tab.fill_sign_input.reset();
    }
}

}  // namespace ts::ui
