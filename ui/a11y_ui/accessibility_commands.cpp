/*
 * Maps the accessibility command names to handlers that share one signature. A handler opens a
 * dialog by writing a request, applies an edit, shows a panel or passes an AccessibilityScope on
 * to a checker operation. Each returns true whatever came of its work, so the result does not tell
 * whether an edit succeeded.
 */
#include "ui/a11y_ui/accessibility_commands.hpp"

#include "ui/a11y_ui/accessibility_scope.hpp"
#include "ui/a11y_ui/checker_commands.hpp"
#include "ui/a11y_ui/tag_commands.hpp"
#include "ui/canvas/side_panels.hpp"
#include "ui/dialogs/dialogs.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/requests/requests.hpp"

namespace ts::ui {

namespace {

// Dialog and payload are template arguments because the table's entries have no room for extra
// data; each pair becomes a function of its own.
template <Dialog Kind, std::uint8_t Payload>
bool accessibility_dialog(AccessibilityRecords&, const AreaScope& scope, const TargetPages&) {
    scope.requests.dialog = DialogKind{Kind, Payload};
    return true;
}

template <void (*Operation)(const AccessibilityScope&)>
bool checker_command(AccessibilityRecords& records, const AreaScope& scope, const TargetPages&) {
    Operation(accessibility_scope(records.tags, records.accessibility, scope));
    return true;
}

// With the option set, this command only opens the options dialog and runs no check itself.
bool accessibility_check(AccessibilityRecords& records, const AreaScope& scope,
                         const TargetPages& pages) {
    if (records.accessibility.choices.checker_show_options)
        return accessibility_dialog<Dialog::AccessibilityOptions, 0>(records, scope, pages);
    return checker_command<run_accessibility_check>(records, scope, pages);
}

bool autotag(AccessibilityRecords&, const AreaScope& scope, const TargetPages&) {
    // The Tags panel is brought up only when the edit was accepted.
    if (apply_edit(scope.edit_scope(), engine::edits::AutoTagText{}))
        show_side_panel(scope.workspace, kTagsPanel);
    return true;
}

bool alt_text(AccessibilityRecords&, const AreaScope& scope, const TargetPages&) {
    add_alternate_text(scope.documents, scope.dialogs.property_dialogs, scope.requests);
    return true;
}

bool tag_form_fields(AccessibilityRecords&, const AreaScope& scope, const TargetPages&) {
    tag_form_fields_command(scope.edit_scope());
    return true;
}

bool tags_panel(AccessibilityRecords&, const AreaScope& scope, const TargetPages&) {
    show_side_panel(scope.workspace, kTagsPanel);
    return true;
}

constexpr AreaCommand<AccessibilityRecords> kAccessibilityCommands[] = {
    {"a11y.check", accessibility_check},
    {"a11y.find_untagged", checker_command<find_untagged_content>},
    {"a11y.autotag", autotag},
    {"a11y.report", checker_command<open_accessibility_report>},
    {"a11y.reading_options", accessibility_dialog<Dialog::Properties, 4>},
    {"a11y.alt_text", alt_text},
    {"a11y.autotag_fields", tag_form_fields},
    {"a11y.tags", tags_panel},
};

}  // namespace

// The table has static storage, so the span stays valid for the whole run.
std::span<const AreaCommand<AccessibilityRecords>> accessibility_commands() {
    return kAccessibilityCommands;
}

}  // namespace ts::ui
