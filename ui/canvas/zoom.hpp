#pragma once
// Zoom factors and modes of the document view, the render scale they give,
// and the texts of zoom settings.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

// How the view sizes pages: to the view's width, a whole page, the page's
// height, or the tab's own zoom factor.
enum class ZoomMode : std::uint8_t { FitWidth, FitPage, FitHeight, Custom };

inline constexpr float kMinZoom = 0.08f;
inline constexpr float kMaxZoom = 64.0f;

// At zoom 1 one page point takes 4/3 view points (96 per inch).
inline constexpr float kViewPointsPerPagePoint = 4.0f / 3.0f;

// The zoom kept within kMinZoom..kMaxZoom; none for NaN.
std::optional<float> clamp_zoom(float zoom);

// Image pixels per page point at a zoom on a screen with the given physical
// pixels per view point.
float render_scale(float zoom, float pixels_per_point);

// "150", "150%" or " 50 %" as a factor (1.5, 0.5); none unless the number is
// finite and above 0.
std::optional<float> parse_percent(std::string_view text);

// The default zoom of new tabs. Fit kinds keep the factor they had.
struct ZoomSetting {
    ZoomMode mode = ZoomMode::FitWidth;
    float factor = 1.0f;
    friend bool operator==(const ZoomSetting&, const ZoomSetting&) = default;
};

// "fit-width", "fit-page" or a percentage from 8 to 6400; none otherwise.
std::optional<ZoomSetting> parse_zoom_setting(const ZoomSetting& current, std::string_view text);

// "fit-width" (also for fit height), "fit-page", or the percentage as a whole
// number followed by "%".
std::string zoom_setting_text(const ZoomSetting& setting);

}  // namespace ts::ui
