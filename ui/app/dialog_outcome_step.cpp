/*
 * Carries one dialog answer through to its end: the entry's before_close hook may still change the
 * outcome, then close_decision clears or replaces app.requests.dialog, then the command and the
 * after_close hook run. The kind is copied first because the request changes underway, so both
 * hooks belong to the dialog that was shown. The after_close hook runs even when the dialog stays
 * open.
 */
#include "ui/app/dialog_outcome_step.hpp"

#include <string>

#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/dialogs/properties_dialog.hpp"

namespace ts::ui {

namespace {

void close_decision(App& app, const DialogOutcome& outcome, bool close_test) {
    const bool protect_command = outcome.command_id && outcome.command_id->starts_with("protect.");
    // Closing wins over kind_after.
    if (protect_command || close_test || outcome.close_requested) {
        app.requests.dialog.reset();
        // The states that live only while their dialog is open.
        drop_properties_buffers(app.dialogs.property_dialogs);
        app.dialogs.property_dialogs.bulk_field_props.reset();
        app.dialogs.property_dialogs.field_props.reset();
        app.dialogs.property_dialogs.link_props.reset();
    } else {
        app.requests.dialog = outcome.kind_after;
    }
}

}  // namespace

void apply_dialog_outcome(App& app, DialogOutcome& outcome, bool close_test) {
    if (!app.requests.dialog) return;
    const DialogKind shown = *app.requests.dialog;
    with_area_dialog(app, shown.kind, [&](const auto& entry, auto&& area) {
        if (entry.before_close) entry.before_close(area, area_scope(app), outcome);
    });
    close_decision(app, outcome, close_test);
    // Has to follow the close decision: the command may request a dialog of its own, which a later
    // reset would wipe out.
    if (outcome.command_id) invoke_command(app, *outcome.command_id);
    with_area_dialog(app, shown.kind, [&](const auto& entry, auto&& area) {
        if (entry.after_close) entry.after_close(area, area_scope(app));
    });
}

}  // namespace ts::ui
