#include "ui/standins/protect_tools.hpp"

#include "ui/app/app.hpp"
#include "ui/standins/not_built.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void refresh_digital_ids(App& app, std::uint64_t, bool certify) {
    app.dialogs.tool_dialogs.sign_certify = certify;
    app.requests.dialog = DialogKind{Dialog::Sign, 0};
}

std::optional<CornerPoints> detect_camera_corners(App&, std::uint64_t) { return std::nullopt; }

void toggle_local_ai_window(App& app) { not_built(app.notice, "The local assistant"); }
// The dialog keeps no page choice until text recognition lands.
void open_recognize_text_dialog(App& app, std::uint64_t, std::uint64_t) {
    app.requests.dialog = DialogKind{Dialog::RecognizeText};
}
void run_accessibility_check(App& app) { not_built(app.notice, "The accessibility check"); }
void find_untagged_content(App& app) { not_built(app.notice, "Finding untagged content"); }
void open_accessibility_report(App& app) { not_built(app.notice, "The accessibility report"); }
void add_alternate_text(App& app) { not_built(app.notice, "Alternate text"); }
void tag_form_fields_command(App& app) { not_built(app.notice, "Tagging form fields"); }
void apply_trusted_certificates(App&) {}

bool digital_id_setup_dialog_ui(App&, const ThemePalette&) {
    return not_built_body("Digital ID setup");
}

bool certificate_viewer_ui(App&, const ThemePalette&) {
    return not_built_body("The certificate viewer");
}

}  // namespace ts::ui
