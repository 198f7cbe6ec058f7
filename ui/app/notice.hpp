#pragma once
// The application's single notice: set, replaced, shown for 3.5 seconds.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ts::ui {

struct App;

inline constexpr double kNoticeSeconds = 3.5;

struct Notice {
    std::string text;       // translated and filled
    double shown_at = 0.0;  // input time of the first frame that showed it
};

using Placeholders = std::vector<std::pair<std::string, std::string>>;

// Translates an English template, fills its placeholders, makes it the notice.
void set_status_message(App& app, std::string_view english_template, const Placeholders& values);
// Makes a finished text the notice.
void set_notice_text(App& app, std::string text);

// The display rule of the toast: stamps the first showing and removes the
// notice once more than 3.5 s have passed; returns the text to show now.
std::optional<std::string> advance_notice(App& app, double input_time);

}  // namespace ts::ui
