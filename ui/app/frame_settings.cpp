/*
 * Brings the held settings into ImGui and the shell once a frame; fonts, theme and scale are
 * touched only when the wanted value differs from the one recorded in AppliedLook. Scroll speed
 * goes before the wheel events are summed, because the sum uses it. With motion on, the wheel is
 * left to the toolkit. With motion off, the frame's events become one scroll and one zoom that
 * take effect at once, and a latch in AppliedLook carries a gesture's modifiers from frame to
 * frame.
 */
#include "ui/app/frame_settings.hpp"

#include <cmath>

#include "ui/app/app_state.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/i18n/languages.hpp"
#include "ui/preferences/applied_look.hpp"
#include "ui/preferences/interface_rows.hpp"
#include "ui/requests/requests.hpp"
#include "ui/settings/held_settings.hpp"
#include "ui/settings/user_settings.hpp"
#include "ui/theme/apply_theme.hpp"
#include "ui/theme/fonts.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/text.hpp"

namespace ts::ui {

namespace {

enum class WheelUse { Scroll, ScrollSwapped, Zoom };

// An option that names no key at all never picks a wheel use; this is the test for it.
bool any(const Modifiers& m) { return m.alt || m.ctrl || m.shift || m.mac_cmd || m.command; }

// Zoom is asked first, so it wins when the held keys satisfy both options.
WheelUse wheel_use(const Modifiers& modifiers, const InputOptions& options) {
    if (any(options.zoom_modifier) && modifiers.contains(options.zoom_modifier))
        return WheelUse::Zoom;
    if (any(options.horizontal_scroll_modifier) &&
        modifiers.contains(options.horizontal_scroll_modifier)) {
        return WheelUse::ScrollSwapped;
    }
    return WheelUse::Scroll;
}

void install_fonts_when_needed(AppliedLook& look, const UserSettings& user_settings,
                               ShellContext& context) {
    ImGuiContext* imgui = context.imgui();
    // The interface language in effect, not the setting ("auto" stands for
    // the detected language).
    const std::uint8_t variant = cjk_variant(language_or_detected(user_settings.language).code);
    if (!look.fonts_installed) {
        set_font_definitions(imgui, install_fonts(variant));
        look.font_variant = variant;
        // Uses the theme recorded so far. If this frame wants the other one, apply_frame_settings
        // applies it right after the fonts.
        apply_theme(imgui, look.dark_applied);
        look.fonts_installed = true;
    } else {
        // Reached from the second call on, when the first atlas has been baked between the frames.
        // A later change of variant leaves the flag set, so drawing goes on.
        look.fonts_ready = true;
        if (variant != look.font_variant) {
            set_font_definitions(imgui, install_fonts(variant));
            look.font_variant = variant;
        }
    }
    // The language's own letters are baked before its first text is drawn.
    const Language& language = current_language();
    if (look.glyphs_added_for != &language) {
        add_catalog_glyphs(imgui, language_catalog(language));
        look.glyphs_added_for = &language;
    }
}

// Only sets the flag and never clears it. The combine tab counts when it is open and selected and
// no document tab is active.
void update_content_shown(const FrameSettingsParts& parts) {
    if (!parts.documents.tabs.empty() ||
        (!parts.documents.active_tab && parts.documents.combine_tab_open &&
         parts.documents.combine_tab_selected) ||
        parts.requests.dialog || parts.requests.password_request) {
        parts.look.content_shown = true;
    }
}

}  // namespace

float wanted_ui_scale(const HeldSettings& settings, const ShellContext& context) {
    if (!settings.ui_scale.factor) {
        return usable_text_scale(settings.system_text_scale);
    }
    // A factor of 1.5 on a screen with 2.0 native pixels per point gives 0.75. A missing, zero or
    // non-finite native scale becomes 1.0, which also keeps the division valid.
    float native = context.viewport().native_pixels_per_point.value_or(1.0f);
    if (!std::isfinite(native) || native <= 0.0f) native = 1.0f;
    return *settings.ui_scale.factor / native;
}

void apply_ui_scale(ShellContext& context, float scale, std::optional<float>& last_applied) {
    // An empty last_applied equals no scale, so the first call goes on. Later calls with the same
    // scale return here and leave a zoom factor set elsewhere alone.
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
                // A new gesture replaces the latch and forgets the keys of the one before. The
                // delta of the Start event itself is not added.
                latch = wheel->modifiers;
                final_modifiers = latch;
                continue;
            case WheelPhase::End:
            case WheelPhase::Cancel:
                latch.reset();
                final_modifiers.reset();
                // Ending a gesture also drops the scroll summed so far in this frame. Moves after
                // it count with their own modifiers.
                summary.scroll = {0, 0};
                continue;
            case WheelPhase::Move:
                break;
        }
        Modifiers modifiers = wheel->modifiers;
        if (latch) {
            // Keys can join a gesture but not leave it: Start with Ctrl, then a plain Move, still
            // gives Ctrl and so still zooms.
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
        // Skips this one event, since a single NaN added to the sum would spoil the whole frame's
        // scroll.
        if (!std::isfinite(delta.x) || !std::isfinite(delta.y)) continue;
        summary.scroll = {summary.scroll.x + delta.x, summary.scroll.y + delta.y};
    }
    // The modifiers of the last Move, or the latch when none came, decide for the whole sum. At a
    // zoom speed of 1/200, 100 points give exp(0.5), about 1.65, and opposite moves cancel to 1.
    if (final_modifiers && wheel_use(*final_modifiers, options) == WheelUse::Zoom) {
        summary.zoom *= std::exp(options.zoom_speed * (summary.scroll.x + summary.scroll.y));
        summary.scroll = {0, 0};
    }
    if (!std::isfinite(summary.zoom) || summary.zoom <= 0.0f) summary.zoom = 1.0f;
    return summary;
}

void apply_frame_settings(const FrameSettingsParts& parts, ShellContext& context) {
    AppliedLook& look = parts.look;
    const HeldSettings& settings = parts.settings;
    install_fonts_when_needed(look, parts.user_settings, context);

    const bool dark =
        resolve_dark(static_cast<ThemeSetting>(settings.theme), context.system_theme());
    if (dark != look.dark_applied || look.theme_reinstall) {
        look.dark_applied = dark;
        look.theme_reinstall = false;
        apply_theme(context.imgui(), dark);
    }

    apply_ui_scale(context, wanted_ui_scale(settings, context), look.last_ui_scale);
    update_content_shown(parts);
    apply_scroll_speed(settings.scroll_speed, context);

    const bool on =
        motion_on_for_frame(look.motion, static_cast<AnimationEffects>(settings.animation_effects),
                            context.input_time());
    apply_motion_setting(look.motion, context.imgui(), on);
    if (on) {
        look.wheel_latch.reset();
        return;
    }
    // Without an inner rectangle the height is 0, so wheel events in pages add nothing.
    const float screen_height =
        context.viewport().inner_rect ? context.viewport().inner_rect->height() : 0.0f;
    const WheelSummary summary = sum_wheel_input(
        context.frame_input().events, context.input_options(), screen_height, look.wheel_latch);
    context.smooth_scroll_delta() = summary.scroll;
    store_wheel_zoom(context.imgui(), summary.zoom);
}

}  // namespace ts::ui
