#pragma once
// The notice the toast shows: one translated message, stamped with the
// input time of the frame that first drew it.
#include <optional>
#include <string>
#include <string_view>

namespace ts::ui {

struct NoticeState {
    std::optional<std::string> notice;
    // Seconds of the toolkit's input clock; 0 = not drawn yet.
    double notice_shown_at = 0.0;
};

// Shows tr(source), replacing any earlier notice and restarting its time.
void set_notice(NoticeState& state, std::string_view source);

}  // namespace ts::ui
