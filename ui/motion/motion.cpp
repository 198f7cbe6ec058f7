/*
 * Decides whether the interface animates, applies that to the toolkit style, and works out the
 * zoom factor of the mouse wheel. motion_on_for_frame yields the answer that apply_motion_setting
 * takes, and both keep what they must remember in MotionState. The wheel functions are separate
 * and share a record in toolkit memory that counts only in the frame that stored it.
 */
#include "ui/motion/motion.hpp"

#include <imgui_internal.h>

#include <cmath>

#include "ui/toolkit/memory.hpp"
#include "ui/toolkit/style.hpp"

namespace ts::ui {

namespace {

constexpr double kPollInterval = 2.0;

struct WheelZoomRecord {
    std::uint64_t pass = 0;
    float factor = 1.0f;
};

ImGuiID wheel_zoom_id() {
    static const ImGuiID id = memory_id("tessolan-motion-wheel-zoom");
    return id;
}

// Folds only A to Z, so "ON" matches "on" while bytes outside ASCII must be identical.
bool equals_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

// The scroll speed comes last here but first in style.scroll; keep this in mind when changing
// either initialiser.
SavedMotion current_motion(const ToolkitStyle& style) {
    return {style.animation_time, style.scroll.duration_min, style.scroll.duration_max,
            style.scroll.points_per_second};
}

}  // namespace

std::optional<AnimationEffects> parse_animation_effects(std::string_view text) {
    if (equals_ignoring_ascii_case(text, "system")) return AnimationEffects::System;
    if (equals_ignoring_ascii_case(text, "on")) return AnimationEffects::On;
    if (equals_ignoring_ascii_case(text, "off")) return AnimationEffects::Off;
    return std::nullopt;
}

bool motion_on_for_frame(MotionState& state, AnimationEffects effects, double now) {
    if (state.system_reader && now - state.last_poll_time >= kPollInterval) {
        // Set before the reader answers, so a reader that returns nothing is not asked again on
        // the next frame; the last known value stays in use. With a last poll at 10.0, a call at
        // 11.9 skips and one at 12.0 polls.
        state.last_poll_time = now;
        if (const std::optional<bool> reduced = state.system_reader()) {
            state.system_reduced = *reduced;
        }
    }
    switch (effects) {
        case AnimationEffects::On:
            return true;
        case AnimationEffects::Off:
            return false;
        case AnimationEffects::System:
            return !state.system_reduced;
    }
    // Reached only by a value that is none of the enumerators.
    return true;
}

void apply_motion_setting(MotionState& state, ImGuiContext* context, bool motion_on) {
    // An empty saved_style means the style is not being held still, so there is nothing to
    // restore.
    if (motion_on && !state.saved_style) return;
    ToolkitStyle& style = toolkit_style(context);
    // Saved only on the first call with motion off. Saving again later would record the zeros as
    // the style to return to.
    if (!state.saved_style) state.saved_style = current_motion(style);
    const SavedMotion target =
        motion_on ? *state.saved_style
                  : SavedMotion{0.0f, 0.0f, 0.0f, std::numeric_limits<float>::infinity()};
    const SavedMotion now = current_motion(style);
    if (now.animation_time != target.animation_time || now.scroll_speed != target.scroll_speed ||
        now.scroll_duration_min != target.scroll_duration_min ||
        now.scroll_duration_max != target.scroll_duration_max) {
        style.animation_time = target.animation_time;
        style.scroll = {target.scroll_speed, target.scroll_duration_min,
                        target.scroll_duration_max};
    }
    // Forgotten once restored, so the next switch to off captures the style as it is then.
    if (motion_on) state.saved_style.reset();
}

float toolkit_zoom_delta(const ImGuiIO& io) {
    if (!io.KeyCtrl || io.MouseWheel == 0.0f) return 1.0f;
    // One wheel notch zooms by e^0.25 (about 28%).
    const float factor = std::exp(io.MouseWheel * 0.25f);
    // A factor of 1 means no zoom. A wheel value of 400 would give e^100, which overflows a float
    // to infinity and is dropped here.
    return std::isfinite(factor) ? factor : 1.0f;
}

void store_wheel_zoom(ImGuiContext* context, float factor) {
    memory_insert(context, wheel_zoom_id(),
                  WheelZoomRecord{static_cast<std::uint64_t>(context->FrameCount),
                                  std::isfinite(factor) ? factor : 1.0f});
}

float wheel_zoom_motion(ImGuiContext* context) {
    const WheelZoomRecord* record = memory_get<WheelZoomRecord>(context, wheel_zoom_id());
    // A record from an earlier frame stays in memory but is ignored, and the factor is then worked
    // out from the current input.
    if (record != nullptr && record->pass == static_cast<std::uint64_t>(context->FrameCount)) {
        return record->factor;
    }
    return toolkit_zoom_delta(context->IO);
}

}  // namespace ts::ui
