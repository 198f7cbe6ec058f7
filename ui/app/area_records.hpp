#pragma once
// The areas that hand the program their commands and dialogs, each beside
// the App's record of that area's state.
#include <functional>

#include "ui/actions_ui/actions_area.hpp"
#include "ui/app/app.hpp"
#include "ui/chrome/help_commands.hpp"
#include "ui/chrome/view_commands.hpp"
#include "ui/compare_ui/compare_area.hpp"
#include "ui/dialogs/protect_dialog.hpp"
#include "ui/dialogs/stamp_dialog.hpp"
#include "ui/docking/dock_commands.hpp"
#include "ui/links/link_area.hpp"
#include "ui/ocr_ui/ocr_area.hpp"
#include "ui/optimize_ui/optimize_area.hpp"
#include "ui/organize/organize_area.hpp"
#include "ui/panels/bookmark_commands.hpp"
#include "ui/sign_ui/sign_dialogs.hpp"
#include "ui/sign_ui/signature_capture_area.hpp"
#include "ui/word_count_ui/word_count_dialog.hpp"

namespace ts::ui {

// Calls visit(entries, member) for each area's dialogs, `member` pointing
// at the App's record of the area or, for a record held deeper, reaching it.
template <class Visit>
void for_each_area_dialogs(Visit&& visit) {
    visit(sign_dialogs(), &App::sign);
    visit(signature_capture_dialogs(), &App::fill_sign);
    visit(optimize_dialogs(), &App::optimize);
    visit(action_dialogs(), &App::action_wizard);
    visit(compare_dialogs(), &App::compare);
    visit(word_count_dialogs(), &App::word_count);
    visit(recognition_dialogs(), &App::recognition);
    visit(protect_dialogs(),
          [](App& app) -> ProtectDialogState& { return app.dialogs.tool_dialogs.protect; });
    visit(stamp_dialogs(),
          [](App& app) -> PendingStamp& { return app.dialogs.tool_dialogs.pending_stamp; });
}

// Likewise for the areas' commands.
template <class Visit>
void for_each_area_commands(Visit&& visit) {
    visit(optimize_commands(), &App::optimize);
    visit(link_commands(), &App::web_link_search);
    visit(view_commands(), &App::chrome);
    visit(dock_commands(), &App::docking);
    visit(organize_commands(), &App::organize);
    visit(bookmark_commands(), &App::panels);
    visit(help_commands(), &App::updates);
}

// Calls call(entry, area) with the areas' entry of `kind` and its area's
// record; false when no area has one.
template <class Call>
bool with_area_dialog(App& app, Dialog kind, Call&& call) {
    bool found = false;
    for_each_area_dialogs([&](auto entries, auto member) {
        const auto* entry = found ? nullptr : find_dialog_entry(entries, kind);
        if (!entry) return;
        found = true;
        call(*entry, std::invoke(member, app));
    });
    return found;
}

}  // namespace ts::ui
