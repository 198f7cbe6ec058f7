/*
 * Draws the window's own frame: resize zones along the edges, a thin outline, the minimize,
 * maximize and close buttons, and the title strip that moves the window. Nothing here changes the
 * window itself; gestures and clicks are sent as commands through ShellContext, and the viewport's
 * reported state is read back in each frame. What must outlast a frame, such as a press under way,
 * is kept in the toolkit's memory under the item's id.
 */
#include "ui/chrome/window_frame.hpp"

#include <algorithm>
#include <cmath>

#include "ui/i18n/translate.hpp"
#include "ui/theme/chrome_button.hpp"
#include "ui/theme/icons.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/keyboard_focus.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/widget_tree.hpp"

namespace ts::ui {

namespace {

using command::ResizeDirection;

constexpr float kGlyphStroke = 1.25f;

// The far edges are raised to the near ones, so a tiny window gives an empty zone and not an
// inverted rectangle. window_frame skips the empty ones.
ResizeZone zone(float x0, float y0, float x1, float y1, ResizeDirection direction) {
    return {ImRect(x0, y0, std::max(x0, x1), std::max(y0, y1)), direction};
}

PointerShape resize_pointer(ResizeDirection direction) {
    switch (direction) {
        case ResizeDirection::North:
        case ResizeDirection::South:
            return PointerShape::ResizeVertical;
        case ResizeDirection::East:
        case ResizeDirection::West:
            return PointerShape::ResizeHorizontal;
        case ResizeDirection::NorthWest:
        case ResizeDirection::SouthEast:
            return PointerShape::ResizeNwSe;
        case ResizeDirection::NorthEast:
        case ResizeDirection::SouthWest:
            return PointerShape::ResizeNeSw;
    }
    return PointerShape::Default;
}

// Whether the press that is going on already began a window move or resize.
struct PressMemory {
    bool began = false;
};

// Returns true in a single frame per press: the first in which it has become a drag. Held without
// a drag gives false, the first drag frame true, later frames false, and letting go arms it again.
bool begin_once_per_press(ImGuiContext* context, ImGuiID id, bool held, bool dragging) {
    PressMemory& press = memory_get_or_insert<PressMemory>(context, memory_id("press", id));
    if (!held) {
        press.began = false;
        return false;
    }
    if (!dragging || press.began) return false;
    press.began = true;
    return true;
}

// One zone: hovered and pressed by hand, ahead of every widget below it
// (holding the hovered id keeps them from taking the pointer).
struct ZoneMemory {
    // Stays set until the button goes up, even when the pointer leaves the zone, as it easily does
    // on so thin a strip.
    bool pressed = false;
};

void resize_zone(ShellContext& context, ImGuiWindow* window, const ResizeZone& zone, ImGuiID id) {
    ImGuiContext& g = *context.imgui();
    ZoneMemory& memory = memory_get_or_insert<ZoneMemory>(&g, memory_id("zone", id));
    const bool held = g.IO.MouseDown[ImGuiMouseButton_Left];
    if (!held) memory.pressed = false;
    const bool inside = ImGui::IsMousePosValid() && zone.rect.Contains(g.IO.MousePos) &&
                        window->ClipRect.Contains(g.IO.MousePos);
    // An item being used or hovered elsewhere keeps the pointer. The zone's own id is allowed,
    // since it claims the hover itself further down.
    const bool free = g.ActiveId == 0 && (g.HoveredId == 0 || g.HoveredId == id);
    // True only in the frame the button goes down, so a press begun elsewhere and dragged onto the
    // edge starts no resize.
    if (inside && free && ImGui::IsMouseClicked(ImGuiMouseButton_Left)) memory.pressed = true;
    if (!(inside && free) && !memory.pressed) return;
    ImGui::SetHoveredID(id);
    set_pointer_shape(&g, resize_pointer(zone.direction));
    // ImGui reports a drag only past a small distance, so a plain click on the edge sends nothing.
    const bool dragging = memory.pressed && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    if (begin_once_per_press(&g, id, memory.pressed, dragging)) {
        context.send(command::BeginResize{zone.direction});
    }
}

std::string_view button_name(WindowButton kind, bool maximized) {
    switch (kind) {
        case WindowButton::Minimize:
            return tr("Minimize");
        case WindowButton::MaximizeRestore:
            return maximized ? tr("Restore") : tr("Maximize");
        case WindowButton::Close:
            return tr("Close");
    }
    return {};
}

void line(ImDrawList* list, ImVec2 c, ImVec2 a, ImVec2 b, ImU32 color) {
    list->AddLine(glyph_point(c, a), glyph_point(c, b), color, kGlyphStroke);
}

// A rectangle outline with the stroke centred on it.
void outline(ImDrawList* list, ImVec2 c, ImVec2 a, ImVec2 b, ImU32 color) {
    // The corners are rounded by 1. Both points go through glyph_point, so the outline meets the
    // lines drawn beside it.
    list->PathRect(glyph_point(c, a), glyph_point(c, b), 1.0f);
    list->PathStroke(color, ImDrawFlags_Closed, kGlyphStroke);
}

void paint_glyph(ImDrawList* list, ImVec2 c, WindowButton kind, bool maximized, ImU32 color) {
    switch (kind) {
        case WindowButton::Minimize:
            line(list, c, {4, 11}, {11, 11}, color);
            break;
        case WindowButton::MaximizeRestore:
            if (!maximized) {
                outline(list, c, {4, 4}, {11, 11}, color);
                break;
            }
            // The restore glyph is two overlapping squares: the front one whole, then only those
            // parts of the back one that stick out, traced from (6, 6) up, across, down and in to
            // (10, 10).
            outline(list, c, {4, 6}, {10, 12}, color);
            line(list, c, {6, 6}, {6, 4}, color);
            line(list, c, {6, 4}, {12, 4}, color);
            line(list, c, {12, 4}, {12, 10}, color);
            line(list, c, {12, 10}, {10, 10}, color);
            break;
        case WindowButton::Close:
            line(list, c, {4, 4}, {11, 11}, color);
            line(list, c, {11, 4}, {4, 11}, color);
            break;
    }
}

void window_button(ShellContext& context, WindowButton kind, const ThemePalette& palette) {
    // Read once, so that the name, the glyph and the command sent in this frame agree.
    const bool maximized = window_maximized(context);
    const std::string_view name = button_name(kind, maximized);
    // The buttons share one label, so the kind is what makes their ids differ. The same kind twice
    // in one window would clash.
    ImGui::PushID(static_cast<int>(kind));
    const Response r = interact("window-button", ImVec2(kWindowButtonSize, kWindowButtonSize));
    // The focus circle is painted below in the accent colour, so the toolkit is told not to add
    // its own.
    draws_own_focus_ring(r.id);
    ImGui::PopID();
    record_widget(r, WidgetRole::Button, name);
    // Skips the painting only; a click is still handled below when the button is scrolled or
    // clipped away.
    if (ImGui::IsRectVisible(r.rect.Min, r.rect.Max)) {
        ImDrawList* list = ImGui::GetWindowDrawList();
        const ImVec2 c = r.rect.GetCenter();
        const Color32 fill = window_button_fill(palette.text_primary, r.pointer_down_on, r.hovered);
        list->AddCircleFilled(c, 12.0f, to_imgui(fill), 32);
        if (r.keyboard_focused)
            list->AddCircle(c, 11.5f, to_imgui(palette.accent), 32, 1.0f);
        paint_glyph(list, c, kind, maximized, to_imgui(palette.text_primary));
    }
    if (r.hovered) {
        set_pointer_shape(context.imgui(), PointerShape::PointingHand);
        hover_tooltip(name);
    }
    if (!r.clicked) return;
    switch (kind) {
        case WindowButton::Minimize:
            context.send(command::SetMinimized{true});
            break;
        case WindowButton::MaximizeRestore:
            context.send(command::SetMaximized{!maximized});
            break;
        case WindowButton::Close:
            context.send(command::Close{});
            break;
    }
}

}  // namespace

// Lays out twelve zones: two strips for each corner, forming an L, and one for each edge between
// the corners.
std::array<ResizeZone, 12> resize_zones(const ImRect& r) {
    const ImVec2 m = r.Min;
    const ImVec2 M = r.Max;
    constexpr float T = kResizeZoneThickness;
    constexpr float C = kResizeCornerLength;
    using D = ResizeDirection;
    // In a corner the upright strip starts where the flat one ends, so the two don't overlap: with
    // the window at 0, 0 they run from (0, 0) to (C, T) and from (0, T) to (T, C). The edges start
    // at C, and the max leaves them empty when the window is shorter than two corners.
    return {
        zone(m.x, m.y, m.x + C, m.y + T, D::NorthWest),
        zone(m.x, m.y + T, m.x + T, m.y + C, D::NorthWest),
        zone(M.x - C, m.y, M.x, m.y + T, D::NorthEast),
        zone(M.x - T, m.y + T, M.x, m.y + C, D::NorthEast),
        zone(m.x, M.y - T, m.x + C, M.y, D::SouthWest),
        zone(m.x, M.y - C, m.x + T, M.y - T, D::SouthWest),
        zone(M.x - C, M.y - T, M.x, M.y, D::SouthEast),
        zone(M.x - T, M.y - C, M.x, M.y - T, D::SouthEast),
        zone(m.x + C, m.y, std::max(m.x + C, M.x - C), m.y + T, D::North),
        zone(m.x + C, M.y - T, std::max(m.x + C, M.x - C), M.y, D::South),
        zone(m.x, m.y + C, m.x + T, std::max(m.y + C, M.y - C), D::West),
        zone(M.x - T, m.y + C, M.x, std::max(m.y + C, M.y - C), D::East),
    };
}

std::uint8_t frame_outline_alpha(bool dark) { return dark ? 160 : 60; }

float window_buttons_width(std::size_t count) {
    // The count is unsigned, so count - 1 would wrap round at zero. Three buttons take three sizes
    // and two gaps.
    if (count == 0) return 0.0f;
    return static_cast<float>(count) * kWindowButtonSize +
           static_cast<float>(count - 1) * kWindowButtonGap;
}

Color32 window_button_fill(Color32 text_primary, bool pressed, bool hovered) {
    // A press wins over hovering, as a pressed button is usually hovered too.
    return scale(text_primary, pressed ? 0.28f : hovered ? 0.16f : 0.10f);
}

ImVec2 glyph_point(ImVec2 centre, ImVec2 offset) {
    // Offsets are measured in a box of 16 around the centre. Rounding and then adding a half puts
    // points on pixel centres, which keeps thin strokes sharp: centre 20.4 with offset 4 gives
    // 16.4, then 16, then 16.5.
    return {std::round(centre.x - 8.0f + offset.x) + 0.5f,
            std::round(centre.y - 8.0f + offset.y) + 0.5f};
}

bool window_maximized(const ShellContext& context) {
    // A state the platform does not report counts as not maximized.
    return context.viewport().maximized.value_or(false);
}

bool window_fullscreen(const ShellContext& context) { return context.viewport().fullscreen; }

void window_frame(ShellContext& context) {
    // A window that fills the screen has no edges to pull, so it gets neither zones nor outline.
    if (window_maximized(context) || window_fullscreen(context)) return;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const ImRect area(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x,
                                            viewport->Pos.y + viewport->Size.y));
    const ThemePalette palette = theme_palette(context.imgui());

    // The area only hosts the ids and the clip rectangle: the zones take
    // the pointer by hand, so the rest of the window keeps its input.
    // No padding and no border: the clip rectangle is the whole window.
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0.0f, 0.0f));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
    ImGui::SetNextWindowPos(area.Min);
    ImGui::SetNextWindowSize(area.GetSize());
    ImGui::Begin("window_resize_edges", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoInputs |
                     ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoNav);
    // Begin has already read both values, so they are dropped here and don't reach other windows.
    ImGui::PopStyleVar(2);
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    const auto zones = resize_zones(area);
    ImGui::PushID("edge");
    for (std::size_t i = 0; i < zones.size(); ++i) {
        if (zones[i].rect.GetWidth() <= 0.0f || zones[i].rect.GetHeight() <= 0.0f) continue;
        // The id comes from the zone's place in the array, which does not shift when empty zones
        // are skipped. A press under way is remembered under it, so the order must stay the same
        // from frame to frame.
        resize_zone(context, window, zones[i], window->GetID(static_cast<int>(i)));
    }
    ImGui::PopID();
    const Color32 stroke{0, 0, 0, frame_outline_alpha(palette.dark)};
    // Set in by half a pixel so that the line of width 1 falls on the outermost pixels, and put in
    // the foreground list to lie above the windows.
    ImGui::GetForegroundDrawList()->AddRect(ImVec2(area.Min.x + 0.5f, area.Min.y + 0.5f),
                                            ImVec2(area.Max.x - 0.5f, area.Max.y - 0.5f),
                                            to_imgui(stroke), 0.0f, 0, 1.0f);
    ImGui::End();
}

void window_buttons(ShellContext& context, std::span<const WindowButton> buttons) {
    const ThemePalette palette = theme_palette(context.imgui());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        if (i > 0) {
            ImGui::SameLine(0.0f, 0.0f);
            // The gap is an item of its own, with the style's spacing switched off on both sides,
            // so the row is as wide as window_buttons_width says.
            ImGui::Dummy(ImVec2(kWindowButtonGap, kWindowButtonSize));
            ImGui::SameLine(0.0f, 0.0f);
        }
        window_button(context, buttons[i], palette);
    }
}

void title_bar_interaction(ShellContext& context, ImGuiID strip_id) {
    ImGuiContext& g = *context.imgui();
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    ImRect area(window->WorkRect.Min, window->WorkRect.Max);
    area.ClipWithFull(window->ClipRect);
    // Hashed from the caller's strip id, so the result does not depend on the current id stack.
    const ImGuiID id = ImHashStr("titledrag", 0, strip_id);
    if (!add_pressable_item(area, id)) return;
    bool hovered = false;
    bool held = false;
    // The overlap flag and the call after it let buttons drawn later on top of the strip take the
    // pointer from it.
    ImGui::ButtonBehavior(area, id, &hovered, &held, ImGuiButtonFlags_AllowItemOverlap);
    ImGui::SetItemAllowOverlap();
    // The move begins once the press has become a drag, so a click or a double click in place does
    // not start one.
    if (begin_once_per_press(&g, id, held, ImGui::IsMouseDragging(ImGuiMouseButton_Left))) {
        context.send(command::BeginMove{});
    }
    if (hovered && ImGui::IsMouseDoubleClicked(ImGuiMouseButton_Left)) {
        context.send(command::SetMaximized{!window_maximized(context)});
    }
}

}  // namespace ts::ui
