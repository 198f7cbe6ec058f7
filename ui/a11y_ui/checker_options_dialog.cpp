/*
 * Ties the options dialog to the check it may start, through a table entry with a drawing step and
 * a step for after the close. The first leaves its outcome in start_confirmed, and the second
 * reads and clears it.
 */
#include "ui/a11y_ui/checker_options_dialog.hpp"

#include <utility>

#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/a11y_ui/checker_actions.hpp"
#include "ui/a11y_ui/checker_options.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

namespace {

void checker_options_dialog(CheckerRecords& records, const AreaScope& scope, DialogFrame& frame,
                            ShellContext& context) {
    // Overwritten in each frame drawn, so the value left at the close is that of the last frame:
    // false after Cancel.
    records.accessibility.start_confirmed =
        accessibility_options_body(records.accessibility.choices,
                                   active_page_count(scope.documents), frame,
                                   theme_palette(context.imgui()));
}

void start_confirmed_check(CheckerRecords& records, const AreaScope& scope) {
    // Reading and clearing in one step lets one confirmation start one check only.
    if (std::exchange(records.accessibility.start_confirmed, false))
        start_checking(accessibility_scope(records.tags, records.accessibility, scope));
}

constexpr DialogEntry<CheckerRecords> kCheckerOptionsDialogs[] = {
    {.kind = Dialog::AccessibilityOptions,
     .draw = checker_options_dialog,
     .after_close = start_confirmed_check},
};

}  // namespace

std::span<const DialogEntry<CheckerRecords>> accessibility_options_dialogs() {
    // The table has static storage, so the span stays valid after the return.
    return kCheckerOptionsDialogs;
}

}  // namespace ts::ui
