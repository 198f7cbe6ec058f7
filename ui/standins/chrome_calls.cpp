#include "ui/standins/chrome_calls.hpp"

#include "ui/app/app.hpp"
#include "ui/app/notice.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

bool invoke_command(App& app, std::string_view id) {
    if (id == "view.theme.system") app.theme = 0;
    if (id == "view.theme.light") app.theme = 1;
    if (id == "view.theme.dark") app.theme = 2;
    if (id == "help.discord") {
        set_notice_text(app, std::string(tr("External links are disabled in Tessolan Local")));
    }
    return true;
}

void show_open_dialog(App&) {}

std::string document_title(const engine::Session& session) { return session.file_name; }

}  // namespace ts::ui
