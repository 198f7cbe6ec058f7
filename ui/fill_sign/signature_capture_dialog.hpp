#pragma once
// The signature capture dialog's body: the title, the Type, Draw, Image and
// Scan tabs with their pads, previews and photo frame, and the footer.
#include <memory>

#include "ui/fill_sign/photo_scan.hpp"
#include "ui/fill_sign/signature_capture_state.hpp"
#include "ui/fill_sign/signature_paint.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct SignatureCaptureAnswer {
    bool apply = false;
    bool cancel = false;
    bool pick_image = false;  // Browse… or Choose photo…
};

struct SignatureFooterAnswer {
    bool apply = false;
    bool cancel = false;
};

inline constexpr float kSignaturePadWidth = 460.0f;
inline constexpr float kSignaturePadHeight = 150.0f;
inline constexpr float kPhotoAreaHeight = 230.0f;
inline constexpr float kScanResultHeight = 110.0f;
inline constexpr int kPhotoPreviewSide = 1024;

SignatureCaptureAnswer signature_capture_dialog_ui(SignatureCaptureState& state,
                                                   SignatureTextureCache& cache,
                                                   PhotoTextureCache& photo_cache,
                                                   RetiredScans& retired, ShellContext& context,
                                                   const std::weak_ptr<ShellContext>& shell,
                                                   const ThemePalette& palette);

void signature_mode_buttons(SignatureCaptureState& state, const std::weak_ptr<ShellContext>& shell);
void ink_sensitivity_slider(SignatureCaptureState& state, const std::weak_ptr<ShellContext>& shell);
// "Clear" on the Scan tab drops the photo; its running scan goes to `retired`.
SignatureFooterAnswer signature_capture_footer(SignatureCaptureState& state, RetiredScans& retired);
// The "Choose photo…" button and, with a photo, the two turning buttons;
// true when the photo picker is asked for.
bool photo_source_buttons(SignatureCaptureState& state, const std::weak_ptr<ShellContext>& shell);

// A pad drag's point in pad units: clamped into the pad, y upward.
std::array<float, 2> pad_point(const ImRect& pad, ImVec2 pointer);
// Adds the point unless it lies within 0.002 (|dx| + |dy|) of the last.
void extend_stroke(std::vector<std::array<float, 2>>& stroke, std::array<float, 2> point);

// The photo at most `longest` pixels a side, as RGBA.
std::vector<std::uint8_t> photo_preview_rgba(const engine::RgbPicture& photo, int longest,
                                             int& width, int& height);

}  // namespace ts::ui

namespace ts::ui {

// The Scan tab's frame under the pointer: a press within 10 px of a corner
// drags that corner, inside the frame moves it, elsewhere draws a new one.
// `origin` is the photo's top left on screen and `scale` screen px a photo px.
void start_frame_drag(PhotoScan& scan, ImVec2 origin, float scale, ImVec2 pointer);
// True when the frame changed.
bool update_frame_drag(PhotoScan& scan, ImVec2 origin, float scale, ImVec2 pointer);

}  // namespace ts::ui
