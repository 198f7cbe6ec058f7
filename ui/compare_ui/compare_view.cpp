/*
 * Draws two document tabs next to each other and keeps them in step. The pointer picks the leading
 * half, whose view settings are copied to the other before either is drawn. Scrolling is matched
 * only after both have drawn, using the offsets remembered in CompareState from the frame before.
 * The drawing of a document itself is left to the callback, so this code handles just the
 * geometry, the titles and the following.
 */
#include "ui/compare_ui/compare_view.hpp"

#include <imgui.h>

#include <algorithm>
#include <cmath>

#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/sized_font.hpp"

namespace ts::ui {

namespace {

constexpr float kTitleStrip = 22.0f;
// Serves both as the least step that counts as scrolling and as the least distance between the
// halves worth closing.
constexpr float kHalfStep = 0.5f;

float offset_distance(const ViewPoint& a, const std::array<float, 2>& b) {
    return std::hypot(a.x - b[0], a.y - b[1]);
}

std::string compare_half_title(const Documents& documents, const DocumentTab& tab, bool left) {
    const engine::Session* session = session_of(documents, tab.document_id);
    // A tab whose session is gone still gets its title, with an empty name.
    return fill_placeholders(tr(left ? "Old file: {name}" : "New file: {name}"),
                             {{"name", session ? session->file_name : std::string()}});
}

}  // namespace

CompareHalves compare_halves(float x0, float x1) {
    // For 0 to 101 each half is (101 - 1) / 2 = 50 wide, giving 0 to 50 and 51 to 101. Each half
    // is at least 1 wide, so in an area narrower than 3 the right half runs past x1.
    const float f = std::max((x1 - x0 - 1.0f) / 2.0f, 1.0f);
    return {x0, x0 + f, x0 + f + 1.0f, x0 + 2.0f * f + 1.0f};
}

std::optional<std::uint64_t> compare_half_at(const CompareHalves& halves, float y0, float y1,
                                             float x, float y) {
    // Written as a negated range test, so that a NaN y also counts as outside.
    if (!(y >= y0 && y <= y1)) return std::nullopt;
    if (x >= halves.left_x0 && x <= halves.left_x1) return 0;
    if (x >= halves.right_x0 && x <= halves.right_x1) return 1;
    return std::nullopt;
}

bool follow_view_settings(const ViewState& leading, ViewState& following) {
    // A NaN zoom never equals anything, so it is copied.
    const bool same = following.zoom == leading.zoom && following.zoom_mode == leading.zoom_mode &&
                      following.view_rotation == leading.view_rotation &&
                      following.two_up == leading.two_up &&
                      following.continuous == leading.continuous;
    if (same) return false;
    following.zoom = leading.zoom;
    following.zoom_mode = leading.zoom_mode;
    following.view_rotation = leading.view_rotation;
    following.two_up = leading.two_up;
    following.continuous = leading.continuous;
    return true;
}

bool follow_scrolling(CompareState& compare, DocumentTab& left, DocumentTab& right) {
    const bool left_leads = compare.active_half == 0;
    DocumentTab& leading = left_leads ? left : right;
    DocumentTab& following = left_leads ? right : left;
    const ViewPoint a = leading.scroll_offset;
    const ViewPoint b = following.scroll_offset;
    const std::array<float, 2> s = compare.scroll_offsets[left_leads ? 0 : 1];
    // Both conditions are needed. The first asks whether the leading half moved since the last
    // call, the second whether the halves are apart at all. If the leader goes from 0 to 30 while
    // the other stays at 0, both distances are 30 and the follower is sent to 30.
    const bool moved =
        offset_distance(a, s) > kHalfStep && offset_distance(b, {a.x, a.y}) > kHalfStep;
    if (moved) following.view.scroll_to = a;
    // Remembered on every call and for both halves. Steps of 0.4 are thus measured one by one and
    // never add up, and a half that takes over the lead is measured from its own latest offset.
    compare.scroll_offsets[0] = {left.scroll_offset.x, left.scroll_offset.y};
    compare.scroll_offsets[1] = {right.scroll_offset.x, right.scroll_offset.y};
    return moved;
}

void show_compare_view(Documents& documents, CompareState& compare, std::size_t left_tab,
                       std::size_t right_tab,
                       const std::function<void(std::size_t tab)>& document_view,
                       ShellContext* shell) {
    if (left_tab >= documents.tabs.size() || right_tab >= documents.tabs.size()) return;
    const ImVec2 origin = ImGui::GetCursorScreenPos();
    const ImVec2 avail = ImGui::GetContentRegionAvail();
    const float y0 = origin.y;
    const float y1 = origin.y + std::max(avail.y, 0.0f);
    const CompareHalves halves = compare_halves(origin.x, origin.x + avail.x);
    const ImGuiIO& io = ImGui::GetIO();
    // With the pointer in the gap, outside the area or unknown, the half that led before keeps the
    // lead.
    if (ImGui::IsMousePosValid(&io.MousePos)) {
        if (const auto half = compare_half_at(halves, y0, y1, io.MousePos.x, io.MousePos.y))
            compare.active_half = *half;
    }
    {
        const DocumentTab& leading =
            documents.tabs[compare.active_half == 0 ? left_tab : right_tab];
        DocumentTab& following = documents.tabs[compare.active_half == 0 ? right_tab : left_tab];
        // Copied before the halves are drawn, so both show the same zoom and layout within this
        // frame.
        follow_view_settings(leading.view, following.view);
    }
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    ImDrawList& draw = *ImGui::GetWindowDrawList();
    draw.AddLine({halves.left_x1, y0}, {halves.left_x1, y1}, to_imgui(palette.border), 1.0f);
    const FontId title_font{12.0f};
    for (int index = 0; index < 2; ++index) {
        const bool left = index == 0;
        const float x0 = left ? halves.left_x0 : halves.right_x0;
        const float x1 = left ? halves.left_x1 : halves.right_x1;
        const std::size_t tab = left ? left_tab : right_tab;
        draw.AddRectFilled({x0, y0}, {x1, y0 + kTitleStrip}, to_imgui(palette.surface_bg));
        const std::string title = compare_half_title(documents, documents.tabs[tab], left);
        {
            const SizedFont font(title_font);
            // Read while the title font is in use, since it centres the title: a height of 12 in
            // the strip of 22 leaves 5 above and below.
            const float text_height = ImGui::GetFontSize();
            draw.AddText({x0 + 10.0f, y0 + (kTitleStrip - text_height) / 2.0f},
                         to_imgui(palette.text_secondary), title.c_str());
        }
        ImGui::SetCursorScreenPos({x0, y0 + kTitleStrip});
        // Both halves open a child of the same name; the pushed index is what keeps their ImGui
        // ids apart.
        ImGui::PushID(index);
        // The height is held at 1 or more because ImGui reads zero or a negative size as "use the
        // space left". The child itself does not scroll, which leaves the wheel to the document
        // view.
        ImGui::BeginChild("compare-half", {x1 - x0, std::max(y1 - y0 - kTitleStrip, 1.0f)}, false,
                          ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse);
        document_view(tab);
        ImGui::EndChild();
        ImGui::PopID();
    }
    // follow_scrolling stands first so that it runs, and remembers the offsets, even without a
    // shell. The scroll it sets comes after both halves have drawn, so another frame is requested
    // to show it.
    if (follow_scrolling(compare, documents.tabs[left_tab], documents.tabs[right_tab]) && shell)
        shell->request_repaint();
}

}  // namespace ts::ui
