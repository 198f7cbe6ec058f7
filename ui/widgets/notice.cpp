#include "ui/widgets/notice.hpp"

#include "ui/i18n/translate.hpp"

namespace ts::ui {

void set_notice(NoticeState& state, std::string_view source) {
    state.notice = std::string(tr(source));
    state.notice_shown_at = 0.0;
}

}  // namespace ts::ui
