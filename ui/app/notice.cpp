#include "ui/app/notice.hpp"

#include "ui/app/app.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

void set_status_message(App& app, std::string_view english_template,
                        const std::vector<PlaceholderValue>& values) {
    set_notice_text(app, fill_placeholders(tr(english_template), values));
}

void set_notice_text(App& app, std::string text) {
    app.notice.notice = std::move(text);
    app.notice.notice_shown_at = 0.0;
}

void set_notice_display(App& app, const engine::EngineError& error) {
    set_notice_text(app, engine::engine_error_text(error));
}

}  // namespace ts::ui
