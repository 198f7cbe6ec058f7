#pragma once
// The notice toast and the progress notice: two boxes centred at the bottom
// of the window, on top of everything, in the inverted theme colours.
#include <imgui.h>

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct ProgressNotice {
    std::string message;  // translated
    float fraction = 0.0f;
    bool cancellable = false;
    // No fraction is known: the bar shows a segment moving to and fro, and
    // no percentage.
    bool indeterminate = false;
};

// The optimization worker's shared state as the Cancel button sees it.
struct OptimizationCancel {
    std::mutex mutex;
    bool cancel_requested = false;
    // Set when the worker failed while holding the lock: nothing more is
    // written into the state.
    bool unusable = false;
};

// Asks the window shell to draw again after this many seconds.
using RepaintAfter = std::function<void(double seconds)>;

inline constexpr double kNoticeSeconds = 3.5;

// Box and text colours: the theme inverted.
Color32 notice_box_color(const ThemePalette& palette);
Color32 notice_text_color(const ThemePalette& palette);

// Text width limit of the toast and content width of the progress notice.
float toast_text_width(float window_width);
float progress_content_width(float window_width);
// 0..1; NaN and infinities count as 0.
float progress_fraction(float fraction);
// Points between the window's bottom and the toast's bottom.
float toast_gap(float progress_notice_height);

// Draws the toast and expires the notice 3.5 s after its first drawn frame.
void notice_toast(NoticeState& state, bool progress_notice_shown, const RepaintAfter& repaint);

// Draws the progress notice of `job`; a Cancel click goes to the
// optimization worker (nullptr when none runs). The boxes of several jobs
// drawn in one frame stack in one window, each with its own bar animation
// and Cancel, told apart by `job`.
void progress_notice_bar(std::string_view job, const std::optional<ProgressNotice>& notice,
                         OptimizationCancel* worker, const RepaintAfter& repaint);

void request_optimization_cancel(OptimizationCancel* worker);

}  // namespace ts::ui
