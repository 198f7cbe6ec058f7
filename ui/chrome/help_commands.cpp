/*
 * Ties the ids of the Help commands to handlers with one common signature, so that dialogs, the
 * update check and a plain notice fit in the same table.
 */
#include "ui/chrome/help_commands.hpp"

#include "ui/requests/requests.hpp"
#include "ui/updates/update_check.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// Each dialog kind gives a handler of its own, since the signature has no room for the kind. The
// handler only records the request and draws nothing.
template <Dialog Kind>
bool dialog(Updates&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Kind, 0};
    return true;
}

// In English in every interface language.
bool no_external_links(Updates&, const AreaScope& scope, const TargetPages&) {
    set_notice_text(scope.notice, "External links are disabled in Tessolan Local");
    return true;
}

bool check_updates(Updates& updates, const AreaScope& scope, const TargetPages&) {
    start_update_check(updates, scope.notice, scope.shell);
    return true;
}

constexpr AreaCommand<Updates> kHelpCommands[] = {
    {"help.shortcuts", dialog<Dialog::Shortcuts>},
    {"help.about", dialog<Dialog::About>},
    {"help.check_updates", check_updates},
    {"help.app_page", no_external_links},
    {"help.github", no_external_links},
    {"help.discord", no_external_links},
    {"help.website", no_external_links},
};

}  // namespace

// The table has static storage, so the span stays valid while the program runs.
std::span<const AreaCommand<Updates>> help_commands() { return kHelpCommands; }

}  // namespace ts::ui
