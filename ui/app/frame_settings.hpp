#pragma once
// Settings brought into the GUI toolkit every frame: language, fonts, theme,
// interface scale, scroll speed, motion and immediate wheel scrolling.
#include <optional>
#include <vector>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

struct AppliedLook;
struct Documents;
struct HeldSettings;
struct Requests;
struct UserSettings;

// What the per-frame settings step reads, and the look it applies.
struct FrameSettingsParts {
    AppliedLook& look;
    const HeldSettings& settings;
    const UserSettings& user_settings;
    // Whether documents or a dialog show in place of the Home page.
    const Documents& documents;
    const Requests& requests;
};

// The scale handed to apply_ui_scale.
float wanted_ui_scale(const HeldSettings& settings, const ShellContext& context);
void apply_ui_scale(ShellContext& context, float scale, std::optional<float>& last_applied);

struct WheelSummary {
    ImVec2 scroll{0, 0};
    float zoom = 1.0f;
};
// Sums the frame's wheel input with the gesture latch (reduced motion).
WheelSummary sum_wheel_input(const std::vector<InputEvent>& events, const InputOptions& options,
                             float screen_height, std::optional<Modifiers>& latch);

// The per-frame settings step (after the open results are taken).
void apply_frame_settings(const FrameSettingsParts& parts, ShellContext& context);

}  // namespace ts::ui
