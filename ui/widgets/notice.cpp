/*
 * Each setter ends in set_notice_text, which stores the finished text and sets the time back to 0,
 * so the next frame that draws the toast stamps it anew and it gets its full time.
 */
#include "ui/widgets/notice.hpp"

#include "ui/i18n/translate.hpp"

namespace ts::ui {

void set_notice(NoticeState& state, std::string_view source) {
    set_notice_text(state, std::string(tr(source)));
}

void set_status_message(NoticeState& state, std::string_view english_template,
                        const std::vector<PlaceholderValue>& values) {
    set_notice_text(state, fill_placeholders(tr(english_template), values));
}

void set_notice_text(NoticeState& state, std::string text) {
    state.notice = std::move(text);
    state.notice_shown_at = 0.0;
}

void set_notice_display(NoticeState& state, const engine::EngineError& error) {
    set_notice_text(state, engine::engine_error_text(error));
}

}  // namespace ts::ui
