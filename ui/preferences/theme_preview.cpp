/*
 * Paints a miniature of the main window into an ImGui draw list, using one of two constant colour
 * tables picked by the caller's flag. The height is fixed and the side columns scale with the
 * width, so the document area takes what is left between them. Shapes go in back to front, since
 * later ones cover earlier ones: title bar, toolbar, page thumbnails, right panel, then the
 * document with its page.
 */
#include "ui/preferences/theme_preview.hpp"

#include <cmath>

#include "ui/theme/styled_color.hpp"

namespace ts::ui {

namespace {

// Designated initialisers have to follow the order in which the struct declares its members.
constexpr ThemePreviewColors kLight{
    .window = {255, 255, 255, 255},
    .title_bar = {233, 233, 235, 255},
    .text = {34, 34, 38, 255},
    .icons = {68, 68, 75, 255},
    .accent = {198, 40, 40, 255},
    .muted_lines = {94, 94, 102, 255},
    .selection_plate = {253, 235, 235, 255},
    .document_area = {241, 241, 243, 255},
    .page_shadow = {0, 0, 0, 34},
    .thumbnail_outline = {218, 218, 222, 255},
    .page = {255, 255, 255, 255},
    .page_heading = {48, 48, 48, 255},
    .page_lines = {96, 96, 96, 255},
};

// The page, its heading and its lines have the light table's values, so the paper stays white; the
// shadow is more opaque, alpha 120 against 34.
constexpr ThemePreviewColors kDark{
    .window = {38, 38, 42, 255},
    .title_bar = {27, 27, 30, 255},
    .text = {236, 236, 239, 255},
    .icons = {212, 212, 218, 255},
    .accent = {239, 112, 112, 255},
    .muted_lines = {174, 174, 182, 255},
    .selection_plate = {73, 40, 44, 255},
    .document_area = {25, 25, 28, 255},
    .page_shadow = {0, 0, 0, 120},
    .thumbnail_outline = {60, 60, 67, 255},
    .page = {255, 255, 255, 255},
    .page_heading = {48, 48, 48, 255},
    .page_lines = {96, 96, 96, 255},
};

// Rectangles relative to the sketch's top-left corner.
struct Painter {
    // Borrowed, not owned: the painter lives only as long as one draw_theme_preview call.
    ImDrawList* list;
    ImVec2 origin;

    void rect(float left, float top, float right, float bottom, Color32 color,
              float radius = 0.0f) const {
        list->AddRectFilled(ImVec2(origin.x + left, origin.y + top),
                            ImVec2(origin.x + right, origin.y + bottom), styled(color), radius);
    }
    void outline(float left, float top, float right, float bottom, Color32 color, float radius,
                 float width) const {
        list->AddRect(ImVec2(origin.x + left, origin.y + top),
                      ImVec2(origin.x + right, origin.y + bottom), styled(color), radius, 0, width);
    }
};

}  // namespace

const ThemePreviewColors& theme_preview_colors(bool dark) { return dark ? kDark : kLight; }

void draw_theme_preview(ImDrawList* list, ImVec2 origin, float width, bool dark) {
    const ThemePreviewColors& c = theme_preview_colors(dark);
    const float w = width;
    const float h = kThemePreviewHeight;
    // Whole-pixel column widths: at width 200 the rail is 32 and the panel 44, leaving 32 to 156
    // for the document.
    const float rail = std::round(0.16f * w);
    const float panel = std::round(0.22f * w);
    const Painter p{list, origin};
    // Intersected with the clip already in force, so a sketch partly scrolled out of view doesn't
    // paint outside its parent. Needs the matching pop at the end.
    list->PushClipRect(origin, ImVec2(origin.x + w, origin.y + h), true);

    p.rect(0, 0, w, h, c.window, 3.0f);
    p.rect(0, 0, w, 12, c.title_bar);
    // The tab has the window's colour and ends at 12, where the toolbar begins, so the two join.
    p.rect(6, 3, 42, 12, c.window, 2.0f);
    p.rect(9, 6, 29, 8, c.text, 1.0f);
    list->AddCircleFilled(ImVec2(origin.x + w - 7.0f, origin.y + 6.0f), 2.5f, styled(c.icons));

    p.rect(0, 12, w, 24, c.window);
    for (int i = 0; i < 8; ++i) {
        const float x = 8.0f + 9.0f * static_cast<float>(i);
        p.rect(x, 15.5f, x + 5.0f, 20.5f, i == 0 ? c.accent : c.icons, 1.0f);
    }

    p.rect(0, 25, rail, h, c.window);
    for (int k = 0; k < 3; ++k) {
        // Tops at 31, 57 and 83; the last thumbnail ends at 103, within the 118 of the sketch.
        const float top = 31.0f + 26.0f * static_cast<float>(k);
        const float left = rail / 4.0f;
        const float right = 3.0f * rail / 4.0f;
        // Drawn before its thumbnail, so that only a rim of 2 shows around it.
        if (k == 1) p.rect(left - 2, top - 2, right + 2, top + 22, c.selection_plate, 2.0f);
        p.rect(left, top, right, top + 20, c.page, 1.0f);
        p.outline(left, top, right, top + 20, c.thumbnail_outline, 1.0f, 0.5f);
    }

    const float panel_left = w - panel;
    p.rect(panel_left, 25, w, h, c.window);
    p.rect(panel_left + 5, 30, panel_left + 5 + panel / 2, 32.5f, c.text, 1.0f);
    for (int k = 0; k < 4; ++k) {
        const float top = 39.0f + 8.0f * static_cast<float>(k);
        p.rect(panel_left + 5, top, panel_left + 5 + 0.7f * panel, top + 2, c.muted_lines, 1.0f);
    }

    p.rect(rail, 25, panel_left, h, c.document_area);
    // 118 - 25 - 10 gives a page 83 high and about 63.9 wide, with its top at 30. The size doesn't
    // depend on the sketch's width; only the horizontal position does.
    const float page_h = h - 25.0f - 10.0f;
    const float page_w = 0.77f * page_h;
    const float left = (rail + panel_left - page_w) / 2.0f;
    const float top = 25.0f + (h - 25.0f - page_h) / 2.0f;
    p.rect(left + 1, top + 1, left + page_w + 1, top + page_h + 1, c.page_shadow, 1.0f);
    p.rect(left, top, left + page_w, top + page_h, c.page, 1.0f);
    p.rect(left + 6, top + 7, left + 6 + page_w / 2, top + 10, c.page_heading, 1.0f);
    for (int i = 0; i < 8; ++i) {
        // The fourth and eighth lines are short, like the ends of two paragraphs. The fraction
        // counts from the page's edge, not from the indent of 6.
        const float f = (i == 3 || i == 7) ? 0.45f : 0.8f;
        const float line = top + 15.0f + 6.0f * static_cast<float>(i);
        p.rect(left + 6, line, left + f * page_w, line + 1.5f, c.page_lines, 1.0f);
    }
    list->PopClipRect();
}

}  // namespace ts::ui
