#include "ui/app/frame_settings.hpp"

#include <cmath>

#include "ui/app/app.hpp"
#include "ui/app/app_state.hpp"
#include "ui/standins/chrome.hpp"

namespace ts::ui {

namespace {

constexpr double kMotionProbeSeconds = 2.0;

enum class WheelUse { Scroll, ScrollSwapped, Zoom };

bool any(const Modifiers& m) { return m.alt || m.ctrl || m.shift || m.mac_cmd || m.command; }

WheelUse wheel_use(const Modifiers& modifiers, const InputOptions& options) {
    if (any(options.zoom_modifier) && modifiers.contains(options.zoom_modifier))
        return WheelUse::Zoom;
    if (any(options.horizontal_scroll_modifier) &&
        modifiers.contains(options.horizontal_scroll_modifier)) {
        return WheelUse::ScrollSwapped;
    }
    return WheelUse::Scroll;
}

void install_fonts_when_needed(App& app, ShellContext& context) {
    const std::uint8_t variant = font_variant_for(app.language);
    if (!app.fonts_installed) {
        set_font_definitions(context, install_fonts(variant));
        app.font_variant = variant;
        apply_theme(context, app.dark_applied);
        app.fonts_installed = true;
        return;
    }
    app.fonts_ready = true;
    if (variant != app.font_variant) {
        set_font_definitions(context, install_fonts(variant));
        app.font_variant = variant;
    }
}

void update_content_shown(App& app) {
    if (!app.tabs.empty() ||
        (!app.active_tab && app.combine_tab_open && app.combine_tab_selected) || app.dialog ||
        app.password_request) {
        app.content_shown = true;
    }
}

void probe_system_motion(App& app, ShellContext& context) {
    if (!app.motion_probe) return;
    const double now = context.input_time();
    if (now - app.motion_probe_time < kMotionProbeSeconds) return;
    app.motion_probe_time = now;
    MotionProbe& probe = *app.motion_probe;
    switch (probe.ask(probe.last_known_reduced)) {
        case MotionAnswer::Reduced:
            app.system_reduced_motion = true;
            break;
        case MotionAnswer::NotReduced:
            app.system_reduced_motion = false;
            break;
        case MotionAnswer::Unknown:
            break;
    }
}

bool motion_on(const App& app) {
    if (app.animation_effects == 1) return true;
    if (app.animation_effects == 2) return false;
    return !app.system_reduced_motion;
}

}  // namespace

void apply_interface_language(const App& app) {
    make_catalog_current(language_for_code(app.language));
}

std::uint8_t font_variant_for(std::string_view language_code) {
    if (language_code == "zh-hans") return 1;
    if (language_code == "zh-hant") return 2;
    return 0;
}

bool wanted_dark_theme(std::uint8_t theme_setting, SystemTheme system_theme) {
    if (theme_setting == 2) return true;
    if (theme_setting == 1) return false;
    return system_theme == SystemTheme::Dark;
}

float wanted_ui_scale(const App& app, const ShellContext& context) {
    if (!app.ui_scale.factor) {
        const float zoom = app.ui_zoom;
        return std::isfinite(zoom) && zoom >= 0.5f && zoom <= 3.0f ? zoom : 1.0f;
    }
    float native = context.viewport().native_pixels_per_point.value_or(1.0f);
    if (!std::isfinite(native) || native <= 0.0f) native = 1.0f;
    return *app.ui_scale.factor / native;
}

void apply_ui_scale(ShellContext& context, float scale, std::optional<float>& last_applied) {
    if (last_applied == scale) return;
    if (context.zoom_factor() != scale) {
        context.set_zoom_factor(scale);
        context.request_repaint();
    }
    last_applied = scale;
}

WheelSummary sum_wheel_input(const std::vector<InputEvent>& events, const InputOptions& options,
                             float screen_height, std::optional<Modifiers>& latch) {
    WheelSummary summary;
    std::optional<Modifiers> final_modifiers = latch;
    for (const InputEvent& event : events) {
        if (const auto* zoom = std::get_if<ZoomEvent>(&event)) {
            summary.zoom *= zoom->factor;
            continue;
        }
        const auto* wheel = std::get_if<WheelEvent>(&event);
        if (!wheel) continue;
        switch (wheel->phase) {
            case WheelPhase::Start:
                latch = wheel->modifiers;
                final_modifiers = latch;
                continue;
            case WheelPhase::End:
            case WheelPhase::Cancel:
                latch.reset();
                final_modifiers.reset();
                summary.scroll = {0, 0};
                continue;
            case WheelPhase::Move:
                break;
        }
        Modifiers modifiers = wheel->modifiers;
        if (latch) {
            latch = *latch | wheel->modifiers;
            modifiers = *latch;
        }
        final_modifiers = modifiers;
        ImVec2 delta = wheel->delta;
        const float unit = wheel->unit == WheelUnit::Line   ? options.line_scroll_speed
                           : wheel->unit == WheelUnit::Page ? screen_height
                                                            : 1.0f;
        delta = {delta.x * unit, delta.y * unit};
        if (wheel_use(modifiers, options) == WheelUse::ScrollSwapped) delta = {delta.y, delta.x};
        if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) continue;
        summary.scroll = {summary.scroll.x + delta.x, summary.scroll.y + delta.y};
    }
    if (final_modifiers && wheel_use(*final_modifiers, options) == WheelUse::Zoom) {
        summary.zoom *= std::exp(options.zoom_speed * (summary.scroll.x + summary.scroll.y));
        summary.scroll = {0, 0};
    }
    if (!std::isfinite(summary.zoom) || summary.zoom <= 0.0f) summary.zoom = 1.0f;
    return summary;
}

void apply_frame_settings(App& app, ShellContext& context) {
    install_fonts_when_needed(app, context);

    const bool dark = wanted_dark_theme(app.theme, context.system_theme());
    if (dark != app.dark_applied) {
        app.dark_applied = dark;
        apply_theme(context, dark);
    }

    apply_ui_scale(context, wanted_ui_scale(app, context), app.last_ui_scale);
    update_content_shown(app);
    apply_scroll_speed(app.scroll_speed, context);
    probe_system_motion(app, context);

    const bool on = motion_on(app);
    apply_motion_setting(on ? MotionState::On : MotionState::Reduced, context, on);
    if (on) {
        app.wheel_latch.reset();
        return;
    }
    const float screen_height =
        context.viewport().inner_rect ? context.viewport().inner_rect->height() : 0.0f;
    const WheelSummary summary = sum_wheel_input(
        context.frame_input().events, context.input_options(), screen_height, app.wheel_latch);
    context.smooth_scroll_delta() = summary.scroll;
    context.memory().insert_or_assign(std::string(kWheelZoomMemoryId), summary.zoom);
}

}  // namespace ts::ui
