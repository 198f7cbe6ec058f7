#include "ui/standins/protect_tools.hpp"

#include "ui/standins/not_built.hpp"

namespace ts::ui {

std::optional<CornerPoints> detect_camera_corners(const Documents&, std::uint64_t) {
    return std::nullopt;
}

void toggle_local_ai_window(NoticeState& notice) { not_built(notice, "The local assistant"); }
// The dialog keeps no page choice until text recognition lands.
void open_recognize_text_dialog(Requests& requests, std::uint64_t, std::uint64_t) {
    requests.dialog = DialogKind{Dialog::RecognizeText};
}
void run_accessibility_check(NoticeState& notice) { not_built(notice, "The accessibility check"); }
void find_untagged_content(NoticeState& notice) { not_built(notice, "Finding untagged content"); }
void open_accessibility_report(NoticeState& notice) {
    not_built(notice, "The accessibility report");
}
}  // namespace ts::ui
