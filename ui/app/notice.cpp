/*
 * Holds a single notice in the App: setting one replaces the last, and advance_notice, given the
 * input time, returns its text until it expires.
 */
#include "ui/app/notice.hpp"

#include "ui/app/app.hpp"
#include "ui/standins/chrome.hpp"

namespace ts::ui {

void set_status_message(App& app, std::string_view english_template, const Placeholders& values) {
    const std::string translated =
        catalog_lookup(english_template).value_or(std::string(english_template));
    app.notice = Notice{fill_placeholders(translated, values), 0.0};
}

void set_notice_text(App& app, std::string text) { app.notice = Notice{std::move(text), 0.0}; }

std::optional<std::string> advance_notice(App& app, double input_time) {
    if (!app.notice) return std::nullopt;
    // Zero means not yet shown, so the time counts from the first call that sees the notice.
    if (app.notice->shown_at == 0.0) app.notice->shown_at = input_time;
    if (input_time - app.notice->shown_at > kNoticeSeconds) {
        app.notice.reset();
        return std::nullopt;
    }
    return app.notice->text;
}

}  // namespace ts::ui
