/*
 * Reads zoom texts into factors, writes them back, and keeps factors in range. parse_zoom_setting
 * tries the two fit words first and leaves the rest to parse_percent; zoom_setting_text clamps
 * before it writes, so its percentages stay within what the parser accepts.
 */
#include "ui/canvas/zoom.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "ui/settings/text_trim.hpp"

namespace ts::ui {

std::optional<float> clamp_zoom(float zoom) {
    // std::clamp would hand NaN back, as it compares neither below nor above a limit.
    if (std::isnan(zoom)) return std::nullopt;
    return std::clamp(zoom, kMinZoom, kMaxZoom);
}

float render_scale(float zoom, float pixels_per_point) {
    return zoom * kViewPointsPerPagePoint * pixels_per_point;
}

std::optional<float> parse_percent(std::string_view text) {
    text = trim_space(text);
    while (!text.empty() && text.back() == '%') text.remove_suffix(1);
    text = trim_space(text);
    // from_chars takes no plus sign; a number may still carry one.
    if (text.size() > 1 && text.front() == '+' && text[1] != '+' && text[1] != '-')
        text.remove_prefix(1);
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) return std::nullopt;
    // from_chars also accepts "inf" and "nan", so they are refused here.
    if (!std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value / 100.0f;
}

std::optional<ZoomSetting> parse_zoom_setting(const ZoomSetting& current, std::string_view text) {
    text = trim_space(text);
    if (text == "fit-width") return ZoomSetting{ZoomMode::FitWidth, current.factor};
    if (text == "fit-page") return ZoomSetting{ZoomMode::FitPage, current.factor};
    const auto factor = parse_percent(text);
    // A typed value out of range is refused, not clamped: "7%" gives none, not 8%.
    if (!factor || *factor < kMinZoom || *factor > kMaxZoom) return std::nullopt;
    return ZoomSetting{ZoomMode::Custom, *factor};
}

std::string zoom_setting_text(const ZoomSetting& setting) {
    switch (setting.mode) {
        case ZoomMode::FitPage:
            return "fit-page";
        case ZoomMode::FitWidth:
        case ZoomMode::FitHeight:
            return "fit-width";
        case ZoomMode::Custom:
            break;
    }
    const float factor = clamp_zoom(setting.factor).value_or(1.0f);
    // Whole percentages lose the finer part: 0.333 is written as "33%" and reads back as 0.33.
    return fmt::format("{}%", std::lround(factor * 100.0f));
}

}  // namespace ts::ui
