#include "ui/canvas/wheel_momentum.hpp"

#include <algorithm>
#include <cmath>

namespace ts::ui {

namespace {

// Most of the glide is over after three time constants.
float time_constant(float glide_seconds) { return glide_seconds / 3.0f; }

std::int8_t sign_of(float value) { return value > 0 ? 1 : (value < 0 ? -1 : 0); }

}  // namespace

float accelerated_step(WheelAxis& axis, float distance, double now) {
    if (distance == 0 || !std::isfinite(distance) || !std::isfinite(now)) return 0;
    const std::int8_t direction = sign_of(distance);
    const double since = now - axis.last_step_time;
    const bool streak =
        axis.streak > 0 && direction == axis.direction && since >= 0 && since <= kStreakGap;
    axis.streak = streak ? std::min(axis.streak + 1, kMaxStreak) : 1;
    axis.direction = direction;
    axis.last_step_time = now;
    return distance * (1.0f + kStreakBoost * static_cast<float>(axis.streak - 1));
}

ViewPoint wheel_scroll_delta(WheelMomentum& momentum, ViewPoint wheel, double now,
                             float frame_seconds, float glide_seconds) {
    ViewPoint delta{accelerated_step(momentum.x, wheel.x, now), 0};
    const float step = accelerated_step(momentum.y, wheel.y, now);
    if (!(glide_seconds > 0) || !std::isfinite(glide_seconds)) {
        momentum.velocity = 0;
        delta.y = step;
        return delta;
    }
    const float tau = time_constant(glide_seconds);
    // A step against the glide stops it and starts the other way.
    if (step != 0 && sign_of(step) != sign_of(momentum.velocity)) momentum.velocity = 0;
    const float remaining =
        std::clamp(momentum.velocity * tau + step, -kMaxGlideDistance, kMaxGlideDistance);
    const float dt =
        std::isfinite(frame_seconds) ? std::clamp(frame_seconds, 0.0f, kMaxGlideFrame) : 0.0f;
    // Whole points a frame: the toolkit keeps whole scroll offsets, so a
    // fraction moved would be lost; it stays in the glide instead.
    float moved = std::round(remaining - remaining * std::exp(-dt / tau));
    // The tail still moves a point a frame rather than stalling.
    if (moved == 0 && dt > 0) moved = sign_of(remaining);
    const float left = remaining - moved;
    if (std::abs(left) < 1.0f) {
        delta.y = std::round(remaining);
        momentum.velocity = 0;
    } else {
        delta.y = moved;
        momentum.velocity = left / tau;
    }
    return delta;
}

bool gliding(const WheelMomentum& momentum) { return momentum.velocity != 0; }

}  // namespace ts::ui
