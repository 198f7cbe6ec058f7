/*
 * Moves App state to and from storage and adapts the window and its input. Settings are read into
 * and written from the same set of records, and saving also decides which window geometry stays
 * stored. Before a frame, wheel and file-drag input is changed in place; the starting window size
 * is corrected at most once.
 */
#include "ui/app/app_state.hpp"

#include <algorithm>
#include <cmath>

#include "ui/app/app.hpp"
#include "ui/app/settings_record.hpp"
#include "ui/app/startup_opening.hpp"
#include "ui/shell/kv_store.hpp"
#include "ui/sign_ui/certificate_actions.hpp"

namespace ts::ui {

namespace {

const ImVec2 kDefaultInnerSize{1440.0f, 920.0f};
constexpr float kTinyWindowPoints = 64.5f;
constexpr float kCtrlWheelPointsPerLine = 40.0f;

bool usable_scale(std::optional<float> value) {
    return value && std::isfinite(*value) && *value > 0.0f;
}

}  // namespace

void restore_settings(App& app, std::string_view text) {
    const SettingsTargets to{app.chrome,    app.comment_tools, app.docking,
                             app.documents, app.home,          app.redaction,
                             app.settings,  app.user_settings, app.workspace};
    restore_settings(to, trust_scope(app), text);
}

std::string write_settings(const App& app) {
    // The same nine records in the same order as in restore_settings; a record added to one
    // belongs in the other, or it is not carried across runs.
    const SettingsSources from{app.chrome,    app.comment_tools, app.docking,
                               app.documents, app.home,          app.redaction,
                               app.settings,  app.user_settings, app.workspace};
    return write_settings(from, session_still_reopening(app.startup_opening, app.opening));
}

LastSession collect_session(const App& app) {
    return collect_session(app.documents,
                           session_still_reopening(app.startup_opening, app.opening));
}

void save_app_state(App& app, KvStore& storage) {
    if (app.gui_context && app.gui_context->viewport().minimized) {
        // The geometry just stored is a minimized window's: keep the held one.
        if (app.chrome.held_window_state) {
            storage.set("window", *app.chrome.held_window_state);
        } else {
            // With nothing held, no geometry is stored at all, so the minimized one cannot be
            // restored.
            storage.remove("window");
        }
    } else {
        // Remembered for a later save that happens while the window is minimized.
        app.chrome.held_window_state = storage.get("window");
    }
    storage.set("tessolan", write_settings(app));
}

float scroll_speed_points(std::uint8_t scroll_speed) {
    switch (scroll_speed) {
        case 0:
            return 50.0f;
        case 2:
            return 200.0f;
        default:
            return 100.0f;
    }
}

void apply_scroll_speed(std::uint8_t scroll_speed, ShellContext& context) {
    const float points = scroll_speed_points(scroll_speed);
    if (context.input_options().line_scroll_speed != points) {
        context.input_options().line_scroll_speed = points;
    }
}

void scale_wheel_input(App& app, ShellContext& context, RawInput& input) {
    apply_scroll_speed(app.settings.scroll_speed, context);
    // Cancels the chosen speed, so that a line always zooms by 40 points: at normal speed 40 / 100
    // = 0.4, and 0.4 * 100 = 40; at slow speed 0.8 * 50 = 40.
    const float ctrl_scale =
        kCtrlWheelPointsPerLine / scroll_speed_points(app.settings.scroll_speed);
    for (InputEvent& event : input.events) {
        auto* wheel = std::get_if<WheelEvent>(&event);
        if (!wheel || wheel->unit != WheelUnit::Line || !wheel->modifiers.command) continue;
        wheel->delta.x *= ctrl_scale;
        wheel->delta.y *= ctrl_scale;
    }
    if (input.hovered_files.empty() && input.dropped_files.empty()) return;
    const ViewportInfo& viewport = context.viewport();
    const std::optional<float> native = viewport.native_pixels_per_point;
    if (input.cursor_screen_pixels && viewport.inner_rect && usable_scale(native)) {
        // The cursor is in screen pixels and the window's corner in points, so the division comes
        // first. With a native scale of 2 and a zoom of 1.5, a cursor at x 900 and a window at x
        // 100 give 900 / 3 - 100 = 200.
        const float pixels_per_point = *native * context.zoom_factor();
        const ImVec2 position{
            input.cursor_screen_pixels->x / pixels_per_point - viewport.inner_rect->min.x,
            input.cursor_screen_pixels->y / pixels_per_point - viewport.inner_rect->min.y};
        if (pixels_per_point > 0.0f && std::isfinite(position.x) && std::isfinite(position.y)) {
            input.events.emplace_back(PointerMovedEvent{position});
        }
    }
    // Asked for even when no position was found, so frames keep coming while files hover.
    context.request_repaint();
}

void fit_initial_window_size(App& app, ShellContext& context) {
    if (app.chrome.window_sized) return;
    const ViewportInfo& viewport = context.viewport();
    if (viewport.minimized || !viewport.inner_rect) return;
    // Set before the size test, so a window made small later is left alone.
    app.chrome.window_sized = true;
    const ViewportRect& inner = *viewport.inner_rect;
    // Only a window tiny in both directions is resized: 64 by 64 is, 64 by 500 is not.
    if (inner.width() > kTinyWindowPoints || inner.height() > kTinyWindowPoints) return;
    // Forgotten so that a save while minimized does not write the old geometry back.
    app.chrome.held_window_state.reset();
    ImVec2 size = kDefaultInnerSize;
    if (viewport.monitor_size) {
        const ImVec2 wanted{viewport.monitor_size->x * 0.9f, viewport.monitor_size->y * 0.9f};
        // The product is NaN if either side is, and the default size then stands. A 1280 by 800
        // monitor gives 1152 by 720.
        if (!std::isnan(wanted.x * wanted.y)) {
            size = {std::min(wanted.x, kDefaultInnerSize.x),
                    std::min(wanted.y, kDefaultInnerSize.y)};
        }
    }
    context.send(command::SetInnerSize{size});
}

double input_time(const ShellContext& context) { return context.input_time(); }

}  // namespace ts::ui
