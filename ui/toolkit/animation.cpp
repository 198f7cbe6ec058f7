/*
 * Animates values by widget id on the context's clock, with the state kept in the per-context
 * memory store. An animation advances when its function is called, by the time that has passed, so
 * a widget has to call it in each frame it is drawn. note_progress stamps the current frame number
 * into one shared record while a value is off its goal, and animation_running compares that stamp
 * with the current frame. Wake requests use the same stamp, so both lapse by themselves in the
 * next frame and nothing has to clear them.
 */
#include "ui/toolkit/animation.hpp"

#include <imgui_internal.h>

#include <algorithm>

#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

struct BoolAnimation {
    // Progress before easing, so a target that flips half way turns round from here without a
    // jump.
    float linear = 0.0f;
    double last_time = 0.0;
};

struct ValueAnimation {
    float from = 0.0f;
    float to = 0.0f;
    double start_time = 0.0;
};

struct RunningAnimations {
    int frame = -1;  // the last frame in which an animation had not settled
};

const ImGuiID kRunningAnimations = memory_id("running-animations");

struct WakeRequest {
    int frame = -1;   // the frame that asked
    double at = 0.0;  // on the input clock
};

const ImGuiID kWakeRequest = memory_id("wake-request");

float note_progress(ImGuiContext* context, float value, float goal) {
    if (value != goal) {
        memory_get_or_insert<RunningAnimations>(context, kRunningAnimations, MemoryLife::Context)
            .frame = context->FrameCount;
    }
    return value;
}

}  // namespace

bool animation_running(ImGuiContext* context) {
    const RunningAnimations* running = memory_get<RunningAnimations>(context, kRunningAnimations);
    return running != nullptr && running->frame == context->FrameCount;
}

void keep_animating(ImGuiContext* context) {
    memory_get_or_insert<RunningAnimations>(context, kRunningAnimations, MemoryLife::Context)
        .frame = context->FrameCount;
}

float animate_bool(ImGuiContext* context, ImGuiID id, bool target, float seconds) {
    const double now = context->Time;
    const float goal = target ? 1.0f : 0.0f;
    BoolAnimation* animation = memory_get<BoolAnimation>(context, id);
    if (animation == nullptr) {
        animation = &memory_insert(context, id, BoolAnimation{goal, now});
    }
    // A zero duration has to jump here, since the other branch divides by it.
    if (seconds <= 0.0f) {
        animation->linear = goal;
    } else {
        // With 0.1 s gone of 0.2 s the step is 0.5; from 0 that gives linear 0.5 and a returned
        // value of 0.5 * 1.5 = 0.75. The clamps land on exactly 0 or 1, which the easing keeps, so
        // the comparison in note_progress ends.
        const float step = static_cast<float>(now - animation->last_time) / seconds;
        animation->linear = target ? std::min(1.0f, animation->linear + step)
                                   : std::max(0.0f, animation->linear - step);
    }
    animation->last_time = now;
    const float t = animation->linear;
    return note_progress(context, t * (2.0f - t), goal);
}

float animate_value(ImGuiContext* context, ImGuiID id, float target, float seconds) {
    const double now = context->Time;
    ValueAnimation* animation = memory_get<ValueAnimation>(context, id);
    if (animation == nullptr) {
        animation = &memory_insert(context, id, ValueAnimation{target, target, now});
    }
    const auto current = [&] {
        if (seconds <= 0.0f) return animation->to;
        const float t =
            std::clamp(static_cast<float>(now - animation->start_time) / seconds, 0.0f, 1.0f);
        return animation->from + (animation->to - animation->from) * t;
    };
    if (animation->to != target) {
        // current() reads from, to and start_time, so it has to run before they are overwritten.
        // Turning back half way from 3 to 8 starts at 5.5 and takes the full duration again.
        animation->from = current();
        animation->to = target;
        animation->start_time = now;
    }
    return note_progress(context, current(), target);
}

void wake_after(ImGuiContext* context, double seconds) {
    const double at = context->Time + std::max(0.0, seconds);
    WakeRequest& request =
        memory_get_or_insert<WakeRequest>(context, kWakeRequest, MemoryLife::Context);
    // A request left from an earlier frame is replaced even if it was due sooner; only requests of
    // the same frame compete for the earliest time.
    if (request.frame != context->FrameCount || at < request.at) request.at = at;
    request.frame = context->FrameCount;
}

std::optional<double> wake_wanted_in(ImGuiContext* context) {
    const WakeRequest* request = memory_get<WakeRequest>(context, kWakeRequest);
    if (request == nullptr || request->frame != context->FrameCount) return std::nullopt;
    return std::max(0.0, request->at - context->Time);
}

}  // namespace ts::ui
