/*
 * Draws the body of the dialog in which a signature or initials are typed, drawn, picked as an
 * image or lifted from a photo, anew on each ImGui pass. signature_capture_dialog_ui takes in
 * finished scans first, then draws the title, the tab buttons, the open tab and the footer, so the
 * preview and the Apply button agree with the latest result. Lasting state sits in
 * SignatureCaptureState and the texture caches; the answers returned carry clicks for the caller
 * to act on. Strokes are stored in pad widths and the frame in photo pixels, and both are
 * converted to screen pixels when drawn.
 */
#include "ui/fill_sign/signature_capture_dialog.hpp"

#include <imgui.h>
#include <imgui_internal.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

#include "ui/fill_sign/photo_scan.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/settings/text_trim.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/painter.hpp"
#include "ui/toolkit/pointer.hpp"
#include "ui/toolkit/response.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

constexpr int kKeyZ = 90;            // GLFW_KEY_Z
constexpr int kControlModifier = 2;  // GLFW_MOD_CONTROL
// In screen pixels, whatever the photo's scale. The pointer shape and the start of a drag share
// it, so the resize cursor appears where a corner can be grabbed.
constexpr float kCornerReach = 10.0f;
constexpr Color32 kScanErrorColour{138, 90, 0, 255};

std::string capture_what(const SignatureCaptureState& state) {
    return std::string(tr(state.initials ? "initials" : "signature"));
}

// The English text with its {what} still in it is looked up first and filled afterwards, so a
// translation can put the word where its grammar needs it. "Type your {what}." becomes "Type your
// initials." when state.initials is set.
std::string with_what(const SignatureCaptureState& state, std::string_view english) {
    const std::string what = capture_what(state);
    return fill_placeholders(tr(english), {{"what", what}});
}

void secondary_label(std::string_view text, const ThemePalette& palette) {
    card_text(text, FontId{}, palette.text_secondary);
}

// A surface only drawn on or dragged over: Tab passes it by.
Response drawing_surface(const char* id, ImVec2 size) {
    ImGui::PushItemFlag(ImGuiItemFlags_NoTabStop, true);
    const Response r = interact(id, size);
    ImGui::PopItemFlag();
    return r;
}

// The fill is white under every palette because strokes are drawn in black on it; only the border
// follows the theme. A caller that needs the drags passes `response`, the previews leave it null.
ImRect white_box(float width, float height, const char* id, const ThemePalette& palette,
                 Response* response = nullptr) {
    const Response r = drawing_surface(id, ImVec2(width, height));
    ImDrawList* list = ImGui::GetWindowDrawList();
    fill_rect(list, r.rect.Min, r.rect.Max, IM_COL32_WHITE, 6.0f);
    stroke_rect(list, r.rect.Min, r.rect.Max, to_imgui(palette.border), 6.0f, 1.0f,
                StrokeKind::Inside);
    if (response) *response = r;
    return r.rect;
}

ImRect inset(const ImRect& box, float by) {
    return ImRect(box.Min.x + by, box.Min.y + by, box.Max.x - by, box.Max.y - by);
}

// True when Enter was pressed in the name field.
bool type_tab(SignatureCaptureState& state, SignatureTextureCache& cache, ShellContext& context,
              const ThemePalette& palette) {
    secondary_label(with_what(state, "Type your {what}."), palette);
    ImGui::SetNextItemWidth(kSignaturePadWidth);
    std::string storage;
    // Kept in a string of its own because ImGui wants a null-terminated hint.
    const std::string hint(text_for_imgui(tr(state.initials ? "Initials" : "Your name"), storage));
    // Focus goes to the next widget, so this must stand directly before the input. The exchange
    // clears the request; otherwise the field would grab the keyboard again on each pass.
    if (std::exchange(state.focus_text, false)) ImGui::SetKeyboardFocusHere();
    std::size_t limit = kMaxTypedSignatureCharacters;
    // The callback runs after each edit and gets the character limit through the user pointer; a
    // local is enough, as ImGui calls it only within this call. EnterReturnsTrue makes the result
    // mean Enter, while edits still reach state.text.
    const bool entered = ImGui::InputTextWithHint(
        "##signature-text", hint.c_str(), &state.text,
        ImGuiInputTextFlags_CallbackEdit | ImGuiInputTextFlags_EnterReturnsTrue,
        cut_to_character_limit, &limit);
    vertical_gap(6.0f);
    const ImRect box = white_box(kSignaturePadWidth, kSignaturePadHeight, "typed-preview", palette);
    // Without a texture the box stays blank. The image is stretched over the 452 by 142 pixels
    // left inside the 460 by 150 box, so its proportions hold only if the preview size has the
    // same ratio.
    if (const auto texture = typed_signature_texture(context, state.text, kTypedPreviewWidth,
                                                     kTypedPreviewHeight, cache))
        ImGui::GetWindowDrawList()->AddImage(imgui_texture(texture->id), inset(box, 4).Min,
                                             inset(box, 4).Max);
    return entered;
}

void draw_tab(SignatureCaptureState& state, ShellContext& context, const ThemePalette& palette) {
    secondary_label(with_what(state, "Draw your {what} below."), palette);
    // Read here, so this shortcut works only while the Draw tab is open; the footer's Undo button
    // calls the same function.
    if (context.keys().consume(kKeyZ, kControlModifier)) undo_signature_stroke(state.strokes);
    Response pad;
    const ImRect box =
        white_box(kSignaturePadWidth, kSignaturePadHeight, "signature-pad", palette, &pad);
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The writing line is drawn before the strokes so that the ink lies over it.
    list->AddLine(ImVec2(box.Min.x + 24, box.Max.y - 34), ImVec2(box.Max.x - 24, box.Max.y - 34),
                  to_imgui(palette.separator), 1.0f);
    // A press opens a new stroke and gives it its first point in the same pass. The check for
    // emptiness matters when Ctrl+Z above has emptied the strokes in the middle of a drag, since
    // back() on an empty vector is undefined.
    if (pad.drag_started) state.strokes.emplace_back();
    if ((pad.drag_started || pad.dragged) && !state.strokes.empty())
        extend_stroke(state.strokes.back(), pad_point(box, ImGui::GetIO().MousePos));
    const float w = box.GetWidth();
    std::vector<ImVec2> line;
    for (const auto& stroke : state.strokes) {
        line.clear();
        // The inverse of pad_point: both axes scale by the width and y counts up from the bottom.
        // On a 460 wide pad the point {0.5, 0.1} lies 230 pixels from the left and 46 above the
        // bottom.
        for (const auto& [x, y] : stroke) line.emplace_back(box.Min.x + x * w, box.Max.y - y * w);
        // A polyline needs two points, so a stroke of a single point stays in the state but shows
        // nothing here.
        if (line.size() > 1)
            list->AddPolyline(line.data(), static_cast<int>(line.size()), IM_COL32_BLACK, 0, 2.0f);
    }
}

// Only reports the click on Browse; choosing and reading the file is left to the caller, and the
// preview appears once state.picture is set.
bool image_tab(SignatureCaptureState& state, SignatureTextureCache& cache, ShellContext& context,
               const ThemePalette& palette) {
    secondary_label(tr("Choose a PNG or JPEG image (up to 4 MiB). Transparency is preserved."),
                    palette);
    const bool browse = icon_text_button("folder", tr("Browse…"), 30.0f).clicked;
    vertical_gap(6.0f);
    const ImRect box = white_box(kSignaturePadWidth, kSignaturePadHeight, "image-preview", palette);
    if (state.picture) {
        if (const auto texture = signature_texture(context, *state.picture, cache))
            paint_fitted_texture(ImGui::GetWindowDrawList(), inset(box, 8), *texture);
    }
    return browse;
}

// The pointer hovering the photo while no frame is dragged shows what a
// press there does; off the photo, the default arrow.
PointerShape photo_pointer_shape(const PhotoScan& scan, ImVec2 origin, float s, ImVec2 pointer) {
    const float x0 = origin.x + scan.frame.x * s, y0 = origin.y + scan.frame.y * s;
    const float x1 = x0 + scan.frame.width * s, y1 = y0 + scan.frame.height * s;
    const auto near = [&](float x, float y) {
        return std::hypot(pointer.x - x, pointer.y - y) <= kCornerReach;
    };
    const auto within = [&](float left, float top, float right, float bottom) {
        return pointer.x >= left && pointer.x <= right && pointer.y >= top && pointer.y <= bottom;
    };
    // The corners come before the inside because their reach extends into the frame.
    // start_frame_drag tests in the same order, corners, inside, elsewhere, and the two must stay
    // in step. Opposite corners share one diagonal cursor.
    if (near(x0, y0) || near(x1, y1)) return PointerShape::ResizeNwSe;
    if (near(x1, y0) || near(x0, y1)) return PointerShape::ResizeNeSw;
    if (within(x0, y0, x1, y1)) return PointerShape::Grab;
    if (within(origin.x, origin.y, origin.x + scan.photo->width * s,
               origin.y + scan.photo->height * s))
        return PointerShape::Crosshair;
    return PointerShape::Default;
}

// Handles the drag before it paints the frame, so the outline drawn is already the one the pointer
// has just made.
void photo_area(SignatureCaptureState& state, PhotoTextureCache& photo_cache, ShellContext& context,
                const std::weak_ptr<ShellContext>& shell, const ThemePalette& palette) {
    const Response area =
        drawing_surface("photo-area", ImVec2(kSignaturePadWidth, kPhotoAreaHeight));
    ImDrawList* list = ImGui::GetWindowDrawList();
    fill_rect(list, area.rect.Min, area.rect.Max, to_imgui(palette.subtle_bg), 6.0f);
    stroke_rect(list, area.rect.Min, area.rect.Max, to_imgui(palette.border), 6.0f, 1.0f,
                StrokeKind::Inside);
    if (!state.scan) {
        const std::string text(tr("No photo chosen"));
        const ImVec2 size = text_size(FontId{13.0f}, text);
        draw_text(
            list, FontId{13.0f},
            ImVec2(area.rect.GetCenter().x - size.x / 2, area.rect.GetCenter().y - size.y / 2),
            to_imgui(palette.text_secondary), text);
        return;
    }
    PhotoScan& scan = *state.scan;
    // The preview is uploaded once for each picture version, not on each pass. The old texture is
    // released first, as its id is about to be overwritten. The version is stored only after a
    // successful upload, so a failed one is tried again on the next pass.
    if (!photo_cache.texture || photo_cache.version != scan.picture_version) {
        release_photo_texture(photo_cache, context);
        int width = 0, height = 0;
        const std::vector<std::uint8_t> rgba =
            photo_preview_rgba(*scan.photo, kPhotoPreviewSide, width, height);
        if (const auto id = context.upload_texture(rgba.data(), width, height)) {
            photo_cache.texture = SignatureTexture{*id, width, height};
            photo_cache.version = scan.picture_version;
        }
    }
    const ImRect fit = inset(area.rect, 8);
    // Screen pixels for one photo pixel; the smaller ratio keeps the whole photo in view. The area
    // leaves 444 by 214 pixels, so a 700 by 1000 photo gets min(0.634, 0.214) = 0.214 and shows
    // about 150 by 214. Small photos are enlarged, as nothing caps the scale at 1.
    const float s =
        std::min(fit.GetWidth() / scan.photo->width, fit.GetHeight() / scan.photo->height);
    const ImVec2 size(scan.photo->width * s, scan.photo->height * s);
    const ImVec2 origin(fit.GetCenter().x - size.x / 2, fit.GetCenter().y - size.y / 2);
    const ImVec2 end(origin.x + size.x, origin.y + size.y);
    // The texture may be smaller than the photo but is stretched over the same rectangle, so the
    // frame is reckoned from the photo's size and never from the texture's.
    if (photo_cache.texture) list->AddImage(imgui_texture(photo_cache.texture->id), origin, end);

    const ImVec2 pointer = ImGui::GetIO().MousePos;
    // The start must come first, as it sets the drag kind and the anchor that update_frame_drag
    // reads in the same pass. A quick scan is requested only when the frame has really changed.
    if (area.drag_started) start_frame_drag(scan, origin, s, pointer);
    if ((area.drag_started || area.dragged) && scan.drag != FrameDrag::None &&
        update_frame_drag(scan, origin, s, pointer))
        request_signature_scan(state, false, shell);
    // Letting go asks for a full scan even if the frame did not move in this pass, because the
    // quick scans made on the way are never final.
    if (area.drag_stopped && scan.drag != FrameDrag::None) {
        scan.drag = FrameDrag::None;
        request_signature_scan(state, true, shell);
    }
    if (area.hovered && scan.drag == FrameDrag::None)
        set_pointer_shape(ImGui::GetCurrentContext(),
                          photo_pointer_shape(scan, origin, s, pointer));

    const ImVec2 f0(origin.x + scan.frame.x * s, origin.y + scan.frame.y * s);
    const ImVec2 f1(f0.x + scan.frame.width * s, f0.y + scan.frame.height * s);
    // The bands above and below span the whole photo, those at the sides only the frame's height.
    // They must not overlap, or the translucent shade would be twice as dark there.
    const ImU32 shade = IM_COL32(0, 0, 0, 120);
    list->AddRectFilled(origin, ImVec2(end.x, f0.y), shade);
    list->AddRectFilled(ImVec2(origin.x, f1.y), end, shade);
    list->AddRectFilled(ImVec2(origin.x, f0.y), ImVec2(f0.x, f1.y), shade);
    list->AddRectFilled(ImVec2(f1.x, f0.y), ImVec2(end.x, f1.y), shade);
    list->AddRect(f0, f1, to_imgui(palette.accent), 0, 0, 2.0f);
    // The handles are squares of 9 pixels, smaller than the 10 pixel reach around each corner, so
    // a press just beside one still takes it.
    for (const ImVec2 corner : {f0, f1, ImVec2(f1.x, f0.y), ImVec2(f0.x, f1.y)}) {
        const ImVec2 a(corner.x - 4.5f, corner.y - 4.5f), b(corner.x + 4.5f, corner.y + 4.5f);
        list->AddRectFilled(a, b, IM_COL32_WHITE, 2.0f);
        list->AddRect(a, b, to_imgui(palette.accent), 2.0f, 0, 1.5f);
    }
}

bool scan_tab(SignatureCaptureState& state, SignatureTextureCache& cache,
              PhotoTextureCache& photo_cache, ShellContext& context,
              const std::weak_ptr<ShellContext>& shell, const ThemePalette& palette) {
    secondary_label(tr("Sign a sheet of white paper and take a photo of it in bright, even light "
                       "(use the flash). Choose the photo or drop it here: Tessolan finds the "
                       "signature and removes the paper."),
                    palette);
    const bool choose = photo_source_buttons(state, shell);
    if (state.message) card_text(*state.message, FontId{}, kScanErrorColour);
    vertical_gap(6.0f);
    photo_area(state, photo_cache, context, shell, palette);
    // With no photo there is neither a sensitivity to set nor a result to show.
    if (!state.scan) return choose;
    vertical_gap(6.0f);
    ink_sensitivity_slider(state, shell);
    vertical_gap(4.0f);
    const ImRect box = white_box(kSignaturePadWidth, kScanResultHeight, "scan-result", palette);
    if (state.scan->result) {
        if (const auto texture = signature_texture(context, *state.scan->result, cache))
            paint_fitted_texture(ImGui::GetWindowDrawList(), inset(box, 8), *texture);
    } else if (state.scan->error) {
        // The message is laid out inside the box, which is already drawn, by moving the cursor
        // back into it. Afterwards the cursor returns to the box's lower edge so that the footer
        // follows there whatever the length of the text; the empty Dummy is the item ImGui expects
        // after a cursor move.
        const ImRect text_box = inset(box, 12);
        ImGui::SetCursorScreenPos(text_box.Min);
        ImGui::PushTextWrapPos(text_box.Max.x);
        ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(kScanErrorColour));
        wrapped_text(*state.scan->error);
        ImGui::PopStyleColor();
        ImGui::PopTextWrapPos();
        ImGui::SetCursorScreenPos(ImVec2(box.Min.x, box.Max.y));
        ImGui::Dummy(ImVec2(0, 0));
    }
    return choose;
}

}  // namespace

// Dividing both axes by the width keeps the drawing's proportions, so y ends at 150 / 460, about
// 0.326, and not at 1. For a pad from (100, 50) to (560, 200) the pointer (330, 125) gives {0.5,
// 0.163}. A drag that leaves the pad runs along its edge.
std::array<float, 2> pad_point(const ImRect& pad, ImVec2 pointer) {
    const float px = std::clamp(pointer.x, pad.Min.x, pad.Max.x);
    const float py = std::clamp(pointer.y, pad.Min.y, pad.Max.y);
    const float w = pad.GetWidth();
    return {(px - pad.Min.x) / w, (pad.Max.y - py) / w};
}

// A held pointer is offered again on each pass; the threshold keeps it from piling up equal
// points. On the 460 wide pad 0.002 is about 0.9 pixels. The first point of a stroke is always
// taken.
void extend_stroke(std::vector<std::array<float, 2>>& stroke, std::array<float, 2> point) {
    if (!stroke.empty() &&
        std::fabs(point[0] - stroke.back()[0]) + std::fabs(point[1] - stroke.back()[1]) < 0.002f)
        return;
    stroke.push_back(point);
}

// Shrinks by taking the nearest source pixel, with no averaging. A 4096 by 2048 photo at 1024 has
// scale 0.25 and becomes 1024 by 512, where column 3 reads source column 12. Smaller photos keep
// their size, and a very thin one still gets a side of at least 1.
std::vector<std::uint8_t> photo_preview_rgba(const engine::RgbPicture& photo, int longest,
                                             int& width, int& height) {
    const double scale = std::min(1.0, double(longest) / std::max(photo.width, photo.height));
    width = std::max(1, int(photo.width * scale));
    height = std::max(1, int(photo.height * scale));
    // Filling with 255 sets the alpha once, so the loop writes only the three colours.
    std::vector<std::uint8_t> rgba(std::size_t(width) * height * 4, 255);
    // A pixel buffer too short for its stated size yields a white preview instead of reads past
    // its end.
    if (photo.rgb.size() < std::size_t(photo.width) * photo.height * 3) return rgba;
    for (int y = 0; y < height; ++y) {
        // The bound guards against the division landing just past the last row through rounding;
        // the columns are treated alike.
        const std::size_t sy = std::min<std::size_t>(photo.height - 1, std::size_t(y / scale));
        for (int x = 0; x < width; ++x) {
            const std::size_t sx = std::min<std::size_t>(photo.width - 1, std::size_t(x / scale));
            const std::uint8_t* from = &photo.rgb[(sy * photo.width + sx) * 3];
            std::uint8_t* to = &rgba[(std::size_t(y) * width + x) * 4];
            to[0] = from[0], to[1] = from[1], to[2] = from[2];
        }
    }
    return rgba;
}

// Chooses what the drag does and records the anchor update_frame_drag works from, in photo pixels.
// For a corner it is the opposite corner, which stays put; for a move it is the pointer's offset
// within the frame.
void start_frame_drag(PhotoScan& scan, ImVec2 origin, float s, ImVec2 pointer) {
    const float x0 = scan.frame.x, y0 = scan.frame.y;
    const float x1 = x0 + scan.frame.width, y1 = y0 + scan.frame.height;
    // Bottom-left, bottom-right, top-left, top-right; each with its opposite.
    const std::array<std::array<float, 4>, 4> corners{
        {{x0, y1, x1, y0}, {x1, y1, x0, y0}, {x0, y0, x1, y1}, {x1, y0, x0, y1}}};
    // The first corner within reach wins, so when a tiny frame makes the reaches overlap, the
    // bottom left is preferred.
    for (const auto& [cx, cy, fx, fy] : corners) {
        const float dx = origin.x + cx * s - pointer.x, dy = origin.y + cy * s - pointer.y;
        if (std::hypot(dx, dy) <= kCornerReach) {
            scan.drag = FrameDrag::Corner;
            scan.anchor_x = fx, scan.anchor_y = fy;
            return;
        }
    }
    const float px = (pointer.x - origin.x) / s, py = (pointer.y - origin.y) / s;
    if (px >= x0 && px <= x1 && py >= y0 && py <= y1) {
        scan.drag = FrameDrag::Move;
        // With the frame at x 100 and the pointer over photo column 150 the offset is 50, and the
        // frame then stays 50 to the left of the pointer instead of jumping to it.
        scan.anchor_x = px - x0, scan.anchor_y = py - y0;
        return;
    }
    scan.drag = FrameDrag::Corner;  // a new frame spans its start and the pointer
    // The press may fall in the margin around the photo, so the start is pulled to the photo's
    // edge.
    scan.anchor_x = std::clamp(px, 0.0f, float(scan.photo->width));
    scan.anchor_y = std::clamp(py, 0.0f, float(scan.photo->height));
}

bool update_frame_drag(PhotoScan& scan, ImVec2 origin, float s, ImVec2 pointer) {
    const float pw = scan.photo->width, ph = scan.photo->height;
    const float px = std::clamp((pointer.x - origin.x) / s, 0.0f, pw);
    const float py = std::clamp((pointer.y - origin.y) / s, 0.0f, ph);
    // A dragged frame keeps sides of at least 12 screen pixels, so it can still be seen and
    // grabbed, and never less than one photo pixel. At scale 0.214 that is about 56 photo pixels.
    const float least = std::max(12.0f / s, 1.0f);
    float x, y, w, h;
    if (scan.drag == FrameDrag::Move) {
        w = scan.frame.width, h = scan.frame.height;
        // Moving keeps the size. The frame has to fit the photo already, because std::clamp needs
        // an upper bound not below its lower one.
        x = std::clamp(px - scan.anchor_x, 0.0f, pw - w);
        y = std::clamp(py - scan.anchor_y, 0.0f, ph - h);
    } else {
        // Taking the smaller coordinate lets a corner be pulled past its anchor: with the anchor
        // at 100 and the pointer at 40 the frame starts at 40 and is 60 wide.
        x = std::min(px, scan.anchor_x), y = std::min(py, scan.anchor_y);
        w = std::max(std::fabs(px - scan.anchor_x), least);
        h = std::max(std::fabs(py - scan.anchor_y), least);
    }
    engine::FrameRect frame;
    // The size is rounded first and the position then limited by the rounded size, which keeps the
    // frame inside the photo. With a photo 300 wide, a frame 12 wide starting at 295 is moved back
    // to 288.
    frame.width = static_cast<std::uint32_t>(std::clamp(std::round(w), 1.0f, pw));
    frame.height = static_cast<std::uint32_t>(std::clamp(std::round(h), 1.0f, ph));
    frame.x = static_cast<std::uint32_t>(std::clamp(std::round(x), 0.0f, pw - frame.width));
    frame.y = static_cast<std::uint32_t>(std::clamp(std::round(y), 0.0f, ph - frame.height));
    // Pointer moves too small to shift the rounded frame report no change, which spares the caller
    // a needless scan.
    if (frame == scan.frame) return false;
    scan.frame = frame;
    return true;
}

void signature_mode_buttons(SignatureCaptureState& state,
                            const std::weak_ptr<ShellContext>& shell) {
    // The context tells translators that "Type" is a way of signing here, since the lone word
    // could also mean a kind.
    const std::array<std::pair<SignatureCaptureTab, std::string_view>, 4> tabs{
        {{SignatureCaptureTab::Type, tr_ctx("signature pad", "Type")},
         {SignatureCaptureTab::Draw, tr("Draw")},
         {SignatureCaptureTab::Image, tr("Image")},
         {SignatureCaptureTab::Scan, tr("Scan")}}};
    for (std::size_t i = 0; i < tabs.size(); ++i) {
        if (i > 0) ImGui::SameLine(0, 8);
        const auto [tab, label] = tabs[i];
        if (dialog_button(label, state.tab == tab).clicked && state.tab != tab) {
            state.tab = tab;
            // Coming back to a photo asks for a full scan, as the result left there may be from a
            // quick one. A click on the tab already open does nothing.
            if (tab == SignatureCaptureTab::Scan && state.scan)
                request_signature_scan(state, true, shell);
        }
    }
}

void ink_sensitivity_slider(SignatureCaptureState& state,
                            const std::weak_ptr<ShellContext>& shell) {
    if (!state.scan) return;
    std::string storage;
    ImGui::TextUnformatted(std::string(text_for_imgui(tr("Ink sensitivity"), storage)).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(std::max(100.0f, kSignaturePadWidth - ImGui::GetCursorPosX()));
    int value = state.scan->sensitivity;
    const bool changed = ImGui::SliderInt("##ink-sensitivity", &value, 0, 100);
    // Only a mouse drag counts as still moving; a key press or a plain click settles the value at
    // once and gets a full scan.
    const bool dragging = ImGui::IsItemActive() && ImGui::IsMouseDragging(ImGuiMouseButton_Left);
    if (changed) {
        // ImGui lets a value be typed into a slider and does not hold it to the range by default.
        // Without the clamp 300 would wrap to 44 in eight bits.
        state.scan->sensitivity = static_cast<std::uint8_t>(std::clamp(value, 0, 100));
        request_signature_scan(state, !dragging, shell);
    }
    // Ends a drag with a full scan. If the value changed in the very pass of the release, the
    // slider is no longer active and the branch above has already asked for one.
    if (ImGui::IsItemDeactivated() && !changed) request_signature_scan(state, true, shell);
}

SignatureFooterAnswer signature_capture_footer(SignatureCaptureState& state,
                                               RetiredScans& retired) {
    SignatureFooterAnswer answer;
    vertical_gap(10.0f);
    if (state.tab == SignatureCaptureTab::Draw) {
        if (footer_button(tr("Undo"), false, !state.strokes.empty()).clicked)
            undo_signature_stroke(state.strokes);
        ImGui::SameLine(0, 8);
    }
    // Typed text, strokes and picture are cleared together whichever tab is open, but the photo
    // goes only when the Scan tab is showing.
    if (footer_button(tr("Clear"), false, true).clicked) {
        state.strokes.clear();
        state.text.clear();
        state.picture.reset();
        if (state.tab == SignatureCaptureTab::Scan) {
            // The running worker must be handed to `retired` before the scan is reset, so that it
            // can run to its end there without holding up the dialog.
            retire_signature_scan(state, retired);
            state.scan.reset();
        }
    }
    ImGui::SameLine();
    // Built after Clear has been handled, so Apply reflects the emptied state in the same pass.
    // The answers below depend on this order, Apply at 0 and Cancel at 1; with no click neither
    // matches.
    const std::array<RowButton, 2> buttons{
        RowButton{tr("Apply"), true, 0.0f, signature_capture_usable(state)},
        RowButton{tr("Cancel"), false, 0.0f, true}};
    const auto clicked = right_to_left_buttons(buttons);
    answer.apply = clicked == 0u;
    answer.cancel = clicked == 1u;
    return answer;
}

bool photo_source_buttons(SignatureCaptureState& state, const std::weak_ptr<ShellContext>& shell) {
    const bool choose = icon_text_button("camera", tr("Choose photo…"), 30.0f).clicked;
    if (!state.scan) return choose;
    ImGui::SameLine(0, 8);
    if (icon_button("rotate-ccw", 28.0f, false, tr("Rotate counterclockwise")).clicked)
        turn_signature_photo(state, true, shell);
    ImGui::SameLine();
    if (icon_button("rotate-cw", 28.0f, false, tr("Rotate clockwise")).clicked)
        turn_signature_photo(state, false, shell);
    return choose;
}

SignatureCaptureAnswer signature_capture_dialog_ui(SignatureCaptureState& state,
                                                   SignatureTextureCache& cache,
                                                   PhotoTextureCache& photo_cache,
                                                   RetiredScans& retired, ShellContext& context,
                                                   const std::weak_ptr<ShellContext>& shell,
                                                   const ThemePalette& palette) {
    poll_signature_scan(state, shell);
    SignatureCaptureAnswer answer;
    card_text(with_what(state, state.changing ? "Change {what}" : "Create {what}"),
              semibold_font(18.0f), palette.text_primary);
    vertical_gap(8.0f);
    signature_mode_buttons(state, shell);
    vertical_gap(6.0f);
    bool entered = false;
    // The Image and the Scan tab both report through pick_image, so the caller has to look at
    // state.tab to know what the file is for.
    switch (state.tab) {
        case SignatureCaptureTab::Type:
            entered = type_tab(state, cache, context, palette);
            break;
        case SignatureCaptureTab::Draw:
            draw_tab(state, context, palette);
            break;
        case SignatureCaptureTab::Image:
            answer.pick_image = image_tab(state, cache, context, palette);
            break;
        case SignatureCaptureTab::Scan:
            answer.pick_image = scan_tab(state, cache, photo_cache, context, shell, palette);
            break;
    }
    const SignatureFooterAnswer footer = signature_capture_footer(state, retired);
    // Enter in the name field applies, as the primary button would.
    answer.apply = footer.apply || (entered && signature_capture_usable(state));
    answer.cancel = footer.cancel;
    return answer;
}

}  // namespace ts::ui
