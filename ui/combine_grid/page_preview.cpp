/*
 * Draws one page of a chosen file in a modal window, immediate-mode style, from two pieces of
 * state: combine.preview says which entry and slot are wanted, and grid.preview caches that
 * entry's page list and the page on show. Each frame the request is checked against the current
 * files, the cached list is renewed if it is out of date, and then the popup is drawn. The picture
 * comes from the thumbnail store; when it is missing a request is queued there for the thumbnail
 * service, and a substitute is drawn meanwhile. Closing clears both pieces of state, while hiding
 * closes only the popup.
 */
#include "ui/combine_grid/page_preview.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <cmath>

#include "ui/bidi/bidi.hpp"
#include "ui/combine_grid/combine_card.hpp"
#include "ui/combine_ui/combine_label.hpp"
#include "ui/combine_ui/page_choice.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/named_keys.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

constexpr Color32 kPreviewWhite{255, 255, 255, 255};
constexpr Color32 kPreviewGrey{94, 94, 102, 255};
constexpr const char* kPreviewId = "combine-preview";

// Lets a NaN lose to the other value, which std::min wouldn't do reliably because comparisons with
// NaN are false. Infinity still takes part as an ordinary value, and two NaNs give NaN, so the
// caller must check the result.
float finite_min(float a, float b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return std::min(a, b);
}

// Both parts go together: a layout left without its request would keep naming a page that nobody
// is looking at.
void close_preview(CombineState& combine, CombineGridState& grid) {
    combine.preview.reset();
    grid.preview.reset();
}

// The picture area: the page, its picture or why there is none.
void preview_picture_area(const ImRect& area, CombineEntry& entry, std::uint64_t page,
                          ThumbnailStore& store, const ThemePalette& palette) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    list->PushClipRect(area.Min, area.Max, true);
    // These stand in for the page when its size is unknown or unusable, so a blank sheet of
    // plausible shape can still be drawn. No picture is asked for in that case.
    float w = 612.0f;
    float h = 792.0f;
    bool has_size = false;
    if (entry.page_sizes && page < entry.page_sizes->size()) {
        const auto [pw, ph] = (*entry.page_sizes)[page];
        // Positive finite sides aren't enough: a minute side could make the fit ratio overflow to
        // infinity, so the ratio is tested as well.
        if (std::isfinite(pw) && std::isfinite(ph) && pw > 0.0f && ph > 0.0f &&
            std::isfinite(std::min(area.GetWidth() / pw, area.GetHeight() / ph))) {
            w = pw;
            h = ph;
            has_size = true;
        }
    }
    const float L = 2048.0f;  // the service's limit for the preview
    const CombinePreviewPicture picture =
        preview_picture(w, h, area.GetWidth(), area.GetHeight(), display_pixels_per_point(), L);
    const ImVec2 c = area.GetCenter();
    const ImRect rect(c.x - picture.page_width / 2.0f, c.y - picture.page_height / 2.0f,
                      c.x + picture.page_width / 2.0f, c.y + picture.page_height / 2.0f);
    fill_rect(list, ImVec2(rect.Min.x, rect.Min.y + 2.0f), ImVec2(rect.Max.x, rect.Max.y + 2.0f),
              to_imgui(palette.shadow), 1.0f);
    fill_rect(list, rect.Min, rect.Max, to_imgui(kPreviewWhite), 0.0f);
    if (!has_size) {
        icon_image(ImRect(c.x - 18.0f, c.y - 18.0f, c.x + 18.0f, c.y + 18.0f), "eye-off", 36.0f,
                   kPreviewGrey);
    } else {
        // The pixel size is part of the identity, so resizing the window or moving to a denser
        // display makes a different identity and leads to a new render.
        const ThumbnailIdentity identity{
            bytes_address_of(entry.pdf_bytes), entry.revision, page,
            pixel_size_word(picture.pixel_width, picture.pixel_height)};
        const ThumbnailLookup found = lookup_thumbnail(store, kPreviewThumbnailKey, identity);
        if (const auto* ready = std::get_if<thumbnail_lookup::Ready>(&found)) {
            list->AddImage(ready->texture, rect.Min, rect.Max);
        } else if (const auto* failed = std::get_if<thumbnail_lookup::Failed>(&found)) {
            const std::string text =
                fill_placeholders(tr("Preview unavailable: {e}"), {{"e", failed->text}});
            const ImVec2 size = text_size({13.0f, FontFamily::Proportional}, text);
            draw_text(list, {13.0f, FontFamily::Proportional},
                      ImVec2(c.x - size.x / 2.0f, c.y - size.y / 2.0f), to_imgui(kPreviewGrey),
                      text);
        } else {
            // Until the right picture arrives, an older preview texture is stretched into the same
            // rectangle; failing that, the small grid picture of this page is used.
            ImTextureID substitute = std::get<thumbnail_lookup::Missing>(found).stale;
            if (!substitute) {
                // The cache key holds no revision, so it is compared separately; otherwise a
                // picture of the file's earlier content could appear here.
                const auto grid_picture = store.cache.find(ThumbnailKey{entry.render_key, page});
                if (grid_picture != store.cache.end() && grid_picture->second.texture &&
                    grid_picture->second.identity.revision == entry.revision)
                    substitute = grid_picture->second.texture;
            }
            if (substitute) list->AddImage(substitute, rect.Min, rect.Max);
            // This runs on every frame in which the picture is missing. Repeats do no harm,
            // because the service skips a key that already has a job.
            if (std::isfinite(picture.scale) && picture.scale > 0.0f)
                store.requests.push_back({entry.pdf_bytes, kPreviewThumbnailKey, identity,
                                          entry.password, picture.scale, true});
        }
    }
    stroke_rect(list, rect.Min, rect.Max, to_imgui(palette.border), 0.0f, 1.0f, StrokeKind::Middle);
    list->PopClipRect();
}

}  // namespace

// The factors leave a margin around the window, and 110 points of height go to the rows around the
// picture. A 1000 by 700 screen gives 860 by 492; a 300 by 300 one would give 258 by 148, so the
// minimums 320 and 200 apply.
CombinePreviewSizes preview_sizes(float screen_width, float screen_height) {
    return {std::max(0.86f * screen_width, 320.0f),
            std::max(0.86f * screen_height - 110.0f, 200.0f)};
}

// Fits the page into the area, then finds the render scale for that many display pixels. Letter,
// 612 by 792, in 860 by 492 fits at 484 / 792 = 0.611, so it is 374 by 484 points; at 2 pixels per
// point the scale is 1.222, and 748 by 968 pixels round up to 752 by 976.
CombinePreviewPicture preview_picture(float w, float h, float area_width, float area_height,
                                      float pixels_per_point, float texture_limit) {
    CombinePreviewPicture picture;
    const float s = std::min((area_width - 8.0f) / w, (area_height - 8.0f) / h);
    picture.page_width = std::isfinite(s) ? w * s : area_width;
    picture.page_height = std::isfinite(s) ? h * s : area_height;
    // The longer side decides the limit: Letter at 8 pixels per point would need a scale of 4.89,
    // but 2048 / 792 = 2.59 wins.
    const float X = finite_min(texture_limit / std::max(w, h),
                               finite_min(picture.page_width * pixels_per_point / w,
                                          picture.page_height * pixels_per_point / h));
    picture.scale = X;
    // With an unusable scale the pixel sizes stay 0, which also avoids converting infinity or NaN
    // to an integer.
    if (std::isfinite(X) && X > 0.0f) {
        picture.pixel_width = round_up_to_16(static_cast<double>(w) * X);
        picture.pixel_height = round_up_to_16(static_cast<double>(h) * X);
    }
    return picture;
}

void hide_combine_preview() {
    ImGuiContext& context = *ImGui::GetCurrentContext();
    // The ID is hashed with the current window's ID stack, so this must run in the same window and
    // ID scope as show_combine_preview, or the popup isn't found.
    const ImGuiID id = ImGui::GetID(kPreviewId);
    for (int level = 0; level < context.OpenPopupStack.Size; ++level) {
        if (context.OpenPopupStack[level].PopupId != id) continue;
        // Popups stacked above the preview close with it. combine.preview is left alone, which is
        // what lets the next show_combine_preview reopen the same page.
        ImGui::ClosePopupToLevel(level, false);
        return;
    }
}

void show_combine_preview(CombineFrame& frame, CombineGridState& grid) {
    CombineState& combine = frame.scope.combine;
    if (!combine.preview) {
        grid.preview.reset();
        return;
    }
    const auto entry_at =
        std::ranges::find(combine.combine_files, combine.preview->entry_id, &CombineEntry::id);
    if (entry_at == combine.combine_files.end() || !is_ready(*entry_at)) {
        close_preview(combine, grid);
        return;
    }
    CombineEntry& entry = *entry_at;
    // The page list is rebuilt only when the entry, its range text or its page count changes, not
    // on every frame.
    if (!grid.preview || grid.preview->entry_id != entry.id ||
        grid.preview->pages.text != entry.page_range ||
        grid.preview->pages.page_count != entry.page_count) {
        auto pages = taken_page_list(entry);
        if (!pages) {
            close_preview(combine, grid);
            return;
        }
        auto shared = std::make_shared<const std::vector<std::uint64_t>>(std::move(*pages));
        grid.preview =
            PreviewLayout{entry.id, 0, {entry.page_range, entry.page_count, shared, shared}};
    }
    const std::vector<std::uint64_t>& pages = *grid.preview->pages.pages;
    const std::uint64_t n = pages.size();
    if (n == 0) {
        close_preview(combine, grid);
        return;
    }
    // A reference into combine.preview, so it must not be used once close_preview has reset that
    // optional. The check for an empty list above keeps n - 1 from wrapping; a shortened range
    // pulls the slot back, for example from 5 to 2 when three pages remain.
    std::uint64_t& slot = combine.preview->slot;
    slot = std::min(slot, n - 1);
    grid.preview->shown_page = pages[slot];

    int step = 0;
    const ImGuiIO& io = ImGui::GetIO();
    // While a text field has the keyboard, the arrows belong to its cursor. Opposite keys pressed
    // together cancel out to 0.
    if (!io.WantTextInput) {
        const bool plain = !io.KeyCtrl && !io.KeyShift && !io.KeyAlt && !io.KeySuper;
        const bool forward = plain && (named_key_pressed(ImGuiKey_RightArrow, true) ||
                                       named_key_pressed(ImGuiKey_PageDown, true));
        const bool back = plain && (named_key_pressed(ImGuiKey_LeftArrow, true) ||
                                    named_key_pressed(ImGuiKey_PageUp, true));
        step = (forward ? 1 : 0) - (back ? 1 : 0);
    }

    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    const CombinePreviewSizes sizes = preview_sizes(viewport->Size.x, viewport->Size.y);
    bool close = false;
    // Covers both the first frame of a preview and its return after hide_combine_preview.
    if (!ImGui::IsPopupOpen(kPreviewId)) ImGui::OpenPopup(kPreviewId);
    ImGui::SetNextWindowPos(viewport->GetCenter(), ImGuiCond_Always, ImVec2(0.5f, 0.5f));
    ImGui::PushStyleColor(ImGuiCol_ModalWindowDimBg, IM_COL32(0, 0, 0, 100));
    const bool shown = ImGui::BeginPopupModal(
        kPreviewId, nullptr,
        ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove);
    ImGui::PopStyleColor();
    if (shown) {
        const ThemePalette& palette = frame.palette;
        // An empty item of full width makes the auto-resizing window as wide as intended, whatever
        // the length of the name.
        ImGui::Dummy(ImVec2(sizes.width, 0.0f));
        // Title row: the name, then the counter and Close at the right.
        const float row_top = ImGui::GetCursorPosY();
        std::string storage;
        combine_label(visual_order(entry.name, storage), semibold_font(15.0f),
                      palette.text_primary);
        const std::string counter = fill_placeholders(
            tr("Page {p} of {n}"), {{"p", std::to_string(slot + 1)}, {"n", std::to_string(n)}});
        const float counter_width = text_size({}, counter).x;
        // Right-aligns the counter before the 30-point button and an 8-point gap: with a width of
        // 860 and a counter of 80 it starts at 742, ends at 822, and the button begins at 830.
        ImGui::SetCursorPos(ImVec2(
            ImGui::GetCursorPosX() + sizes.width - 30.0f - 8.0f - counter_width, row_top + 6.0f));
        combine_label(counter, {}, palette.text_secondary);
        ImGui::SetCursorPos(
            ImVec2(ImGui::GetStyle().WindowPadding.x + sizes.width - 30.0f, row_top));
        if (icon_button("x", 30.0f, false, tr("Close")).clicked) close = true;
        ImGui::Dummy(ImVec2(0.0f, 8.0f));
        const ImVec2 at = ImGui::GetCursorScreenPos();
        const ImRect area(at, ImVec2(at.x + sizes.width, at.y + sizes.picture_height));
        // Reserves the space in the layout; the picture is then painted over it through the draw
        // list, which doesn't move the cursor.
        ImGui::Dummy(area.GetSize());
        preview_picture_area(area, entry, grid.preview->shown_page, grid.thumbnail_store, palette);
        ImGui::Dummy(ImVec2(0.0f, 8.0f));
        // Indents the two buttons to the middle, rounded to 1/32 of a point: a width of 860 gives
        // 397.
        ImGui::Dummy(ImVec2(std::round((sizes.width - 66.0f) / 2.0f * 32.0f) / 32.0f, 0.0f));
        ImGui::SameLine(0.0f, 0.0f);
        ImGui::BeginDisabled(slot == 0);
        if (icon_button("chevron-left", 30.0f, false, tr("Previous page")).clicked) step = -1;
        ImGui::EndDisabled();
        ImGui::SameLine();
        ImGui::BeginDisabled(slot + 1 >= n);
        if (icon_button("chevron-right", 30.0f, false, tr("Next page")).clicked) step = 1;
        ImGui::EndDisabled();
        // A popup opened above the preview keeps Escape and outside clicks for itself.
        const bool topmost = ImGui::GetTopMostPopupModal() == ImGui::GetCurrentWindow();
        if (topmost && named_key_pressed(ImGuiKey_Escape)) close = true;
        if (topmost && ImGui::IsMouseClicked(ImGuiMouseButton_Left) &&
            !ImGui::IsWindowHovered(ImGuiHoveredFlags_ChildWindows |
                                    ImGuiHoveredFlags_AllowWhenBlockedByPopup))
            close = true;
        if (close) ImGui::CloseCurrentPopup();
        ImGui::EndPopup();
    }
    // The state is cleared only after EndPopup, as the drawing above still reads the slot and the
    // layout.
    if (close) {
        close_preview(combine, grid);
        return;
    }
    // The step is applied last, so this frame's counter, buttons and picture all agree; the new
    // page shows on the next frame. Both directions stop at the ends of the list.
    if (step < 0 && slot > 0) --slot;
    if (step > 0) slot = std::min(n - 1, slot + 1);
}

}  // namespace ts::ui
