#pragma once
// Wheel scrolling of the page view: quick wheel steps the same way grow
// (a streak), and vertical steps glide: each step's distance becomes a
// velocity that decays exponentially with the frame time, so the view eases
// to where the steps add up to, in whole points. Without a glide time
// (reduced motion) every step moves the view at once.
#include <cstdint>

#include "ui/canvas/view_geometry.hpp"
#include "ui/canvas/view_state.hpp"

namespace ts::ui {

inline constexpr double kStreakGap = 0.25;        // seconds between steps of one streak
inline constexpr std::uint32_t kMaxStreak = 5;    // steps that still add to the boost
inline constexpr float kStreakBoost = 0.25f;      // extra share per step of a streak
inline constexpr float kMaxGlideFrame = 0.1f;     // seconds of one frame counted at most
inline constexpr float kMaxGlideDistance = 1e6f;  // points a glide may still cover

// The step of `distance` points on one axis, made larger while steps the
// same way follow each other within `kStreakGap`; 0 for no step or a value
// that is not a number (the streak is then left alone).
float accelerated_step(WheelAxis& axis, float distance, double now);

// How far the view scrolls this frame (positive towards the end) for the
// wheel's points of this frame, `now` being the input time and
// `frame_seconds` the time since the last frame. Horizontal steps move at
// once; vertical steps glide over about `glide_seconds` (0: at once).
ViewPoint wheel_scroll_delta(WheelMomentum& momentum, ViewPoint wheel, double now,
                             float frame_seconds, float glide_seconds);

// The glide still moves the view.
bool gliding(const WheelMomentum& momentum);

}  // namespace ts::ui
