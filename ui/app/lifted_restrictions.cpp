/*
 * Answers a pending permissions request with the typed password, which is tried on the request's
 * document. On success the command that was waiting runs if that document is the one on show, and
 * otherwise a notice reports it. A wrong password puts the request back with a message, and any
 * other error ends it with a log line and a status message.
 */
#include "ui/app/lifted_restrictions.hpp"

#include <utility>

#include "base/log.hpp"
#include "engine/revert.hpp"
#include "ui/app/app.hpp"
#include "ui/commands/invoke.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

void lift_restrictions(App& app, std::optional<std::string> password) {
    // Taken out before anything else, so Cancel and success leave no request behind; the
    // wrong-password branch is the one that puts it back.
    std::optional<PermissionsRequest> request =
        std::exchange(app.requests.permissions_request, std::nullopt);
    if (!request || !password) return;
    const auto unlocked =
        engine::unlock_with_password(app.documents.engine, request->document, *password);
    wipe_text(*password);
    if (unlocked) {
        // The command is run with no document named, so it must not run while another tab is
        // active; the index is checked against the tabs before it is used.
        const bool shown =
            app.documents.active_tab && *app.documents.active_tab < app.documents.tabs.size() &&
            app.documents.tabs[*app.documents.active_tab].document_id == request->document;
        if (request->after_command && shown) {
            invoke_command(app, *request->after_command);
        } else {
            set_notice_text(app.notice, std::string(tr("Restrictions lifted")));
        }
        return;
    }
    // The request keeps its document, name and waiting command, so a later correct answer still
    // runs the command.
    if (unlocked.error().kind() == engine::EngineError::Kind::WrongPassword) {
        base::logf(base::LogLevel::info, "tessolan::files", "wrong permissions password for {}",
                   request->name);
        wipe_text(request->password);
        // Translated when drawn.
        request->message = std::string("Incorrect password. Try again.");
        app.requests.permissions_request = std::move(request);
        return;
    }
    const std::string e = unlocked.error().message();
    base::logf(
        base::LogLevel::info, "tessolan::files", "{}",
        fill_placeholders("Couldn't unlock {name}: {e}", {{"name", request->name}, {"e", e}}));
    set_status_message(app.notice, "Couldn't unlock {name}: {e}",
                       {{"name", request->name}, {"e", e}});
}

}  // namespace ts::ui
