#include "ui/dialogs/lifted_restrictions.hpp"

#include <utility>

#include "base/log.hpp"
#include "engine/revert.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/dialogs/secret_text.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

std::optional<std::string> lift_restrictions(const AreaScope& scope,
                                             std::optional<std::string> password) {
    std::optional<PermissionsRequest> request =
        std::exchange(scope.requests.permissions_request, std::nullopt);
    if (!request || !password) return std::nullopt;
    const auto unlocked =
        engine::unlock_with_password(scope.documents.engine, request->document, *password);
    wipe_text(*password);
    if (unlocked) {
        const bool shown =
            scope.documents.active_tab &&
            *scope.documents.active_tab < scope.documents.tabs.size() &&
            scope.documents.tabs[*scope.documents.active_tab].document_id == request->document;
        if (request->after_command && shown) return std::move(request->after_command);
        set_notice_text(scope.notice, std::string(tr("Restrictions lifted")));
        return std::nullopt;
    }
    if (unlocked.error().kind() == engine::EngineError::Kind::WrongPassword) {
        base::logf(base::LogLevel::info, "tessolan::files", "wrong permissions password for {}",
                   request->name);
        wipe_text(request->password);
        // Translated when drawn.
        request->message = std::string("Incorrect password. Try again.");
        scope.requests.permissions_request = std::move(request);
        return std::nullopt;
    }
    const std::string e = unlocked.error().message();
    base::logf(
        base::LogLevel::info, "tessolan::files", "{}",
        fill_placeholders("Couldn't unlock {name}: {e}", {{"name", request->name}, {"e", e}}));
    set_status_message(scope.notice, "Couldn't unlock {name}: {e}",
                       {{"name", request->name}, {"e", e}});
    return std::nullopt;
}

}  // namespace ts::ui
