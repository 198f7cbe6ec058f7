/*
 * Maps the help command ids to handlers that open a dialog, start the update check, or show a
 * notice in place of opening a link. The handlers only record a request or a notice, or hand on to
 * the update code, and each reports true.
 */
#include <array>

#include "ui/app/app.hpp"
#include "ui/app/handlers.hpp"
#include "ui/updates/update_check.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The kind is a template argument so that each dialog gets a plain function that fits the table.
template <Dialog Kind>
bool dialog(App& app, const TargetPages&) {
    app.requests.dialog = DialogKind{Kind, 0};
    return true;
}

// In English in every interface language.
bool no_external_links(App& app, const TargetPages&) {
    set_notice_text(app.notice, "External links are disabled in Tessolan Local");
    return true;
}

bool check_updates(App& app, const TargetPages&) {
    start_update_check(app.updates, app.notice, app.gui_context);
    return true;
}

constexpr auto kHandlers = std::to_array<Handler>({
    {"help.shortcuts", dialog<Dialog::Shortcuts>},
    {"help.about", dialog<Dialog::About>},
    {"help.check_updates", check_updates},
    {"help.app_page", no_external_links},
    {"help.github", no_external_links},
    {"help.discord", no_external_links},
    {"help.website", no_external_links},
});

}  // namespace

// The span views a constant with static storage, so it stays valid for the whole run.
std::span<const Handler> help_handlers() { return kHandlers; }

}  // namespace ts::ui
