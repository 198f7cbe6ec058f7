/*
 * Turns zoom settings into text and back over shared mode numbers: 0 fits the width, 1 fits the
 * page and 3 scales by the factor.
 */
#include "ui/standins/document_view.hpp"

#include <cmath>

#include "ui/standins/docking.hpp"

namespace ts::ui {

std::optional<DocumentEdit> apply_text_format(const PendingTextEdit& edit) {
    if (edit.text.empty()) return std::nullopt;
    return DocumentEdit{"Add text"};
}

void document_view(App&, std::size_t) { draw_canvas_body(); }

void drive_page_rendering(App&, ShellContext&) {}

std::optional<ZoomSetting> parse_zoom_setting(const ZoomSetting&, std::string_view text) {
    if (text == "fit-width") return ZoomSetting{0, 1.0f};
    if (text == "fit-page") return ZoomSetting{1, 1.0f};
    // The length limit leaves at most four digits before the percent sign, so the sum below cannot
    // overflow an int.
    if (text.size() < 2 || text.size() > 5 || text.back() != '%') return std::nullopt;
    int percent = 0;
    for (const char c : text.substr(0, text.size() - 1)) {
        if (c < '0' || c > '9') return std::nullopt;
        percent = percent * 10 + (c - '0');
    }
    if (percent < 8 || percent > 6400) return std::nullopt;
    // 150% becomes mode 3 with factor 1.5, which zoom_setting_text writes as 150% again.
    return ZoomSetting{3, static_cast<float>(percent) / 100.0f};
}

std::string zoom_setting_text(const ZoomSetting& zoom) {
    if (zoom.mode == 1) return "fit-page";
    // lround has no usable result for infinity or NaN, so these fall back too.
    if (zoom.mode != 3 || !std::isfinite(zoom.factor)) return "fit-width";
    return std::to_string(static_cast<long long>(std::lround(zoom.factor * 100.0))) + "%";
}

}  // namespace ts::ui
