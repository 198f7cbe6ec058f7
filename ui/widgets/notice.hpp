#pragma once
// The notice the toast shows: one translated message, stamped with the
// input time of the frame that first drew it. Set and replaced here, shown
// for 3.5 seconds by the toast.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine_error.hpp"
#include "ui/i18n/placeholders.hpp"

namespace ts::ui {

struct NoticeState {
    std::optional<std::string> notice;
    // Seconds of the toolkit's input clock; 0 = not drawn yet.
    double notice_shown_at = 0.0;
};

// Shows tr(source), replacing any earlier notice and restarting its time.
void set_notice(NoticeState& state, std::string_view source);

// Translates an English template, fills its placeholders, makes it the notice.
void set_status_message(NoticeState& state, std::string_view english_template,
                        const std::vector<PlaceholderValue>& values);
// Makes a finished text the notice.
void set_notice_text(NoticeState& state, std::string text);
// Makes an engine error's display text the notice (already in its words).
void set_notice_display(NoticeState& state, const engine::EngineError& error);

}  // namespace ts::ui
