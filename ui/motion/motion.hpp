#pragma once
// Motion settings: the animation effects setting, taking the animation time
// and the scroll animation out of the toolkit style under reduced motion and
// putting them back, and the zoom factor of the frame.
#include <imgui.h>

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace ts::ui {

// Stored as "system", "on", "off".
enum class AnimationEffects : std::uint8_t { System = 0, On = 1, Off = 2 };

// The three words in any ASCII case; nothing for anything else.
std::optional<AnimationEffects> parse_animation_effects(std::string_view text);

struct SavedMotion {
    float animation_time = 0.0f;
    float scroll_duration_min = 0.0f;
    float scroll_duration_max = 0.0f;
    float scroll_speed = 0.0f;
};

// Asks the system whether animations are off: true reduced, false not,
// nothing when it cannot tell.
using SystemMotionReader = std::function<std::optional<bool>()>;

struct MotionState {
    SystemMotionReader system_reader;  // empty: no reader
    double last_poll_time = -std::numeric_limits<double>::infinity();
    std::optional<SavedMotion> saved_style;
    bool system_reduced = false;
};

// Polls the system reader (at most every 2 s of input time) and answers
// whether motion is on for this frame under `effects`.
bool motion_on_for_frame(MotionState& state, AnimationEffects effects, double now);

void apply_motion_setting(MotionState& state, ImGuiContext* context, bool motion_on);

// The frame's zoom factor from Ctrl+wheel (1 without; never non-finite).
float toolkit_zoom_delta(const ImGuiIO& io);
// Records the factor of the current frame (reduced motion: from raw input).
void store_wheel_zoom(ImGuiContext* context, float factor);
// The recorded factor when it belongs to this frame, else the toolkit's.
float wheel_zoom_motion(ImGuiContext* context);

}  // namespace ts::ui
