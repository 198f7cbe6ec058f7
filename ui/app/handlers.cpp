// The road every command takes: the dispatcher's checks, then the handler
// of its id, with the App that the handlers compose.
#include "ui/app/handlers.hpp"

#include <exception>
#include <functional>
#include <optional>

#include "base/log.hpp"
#include "ui/app/app.hpp"
#include "ui/app/area_records.hpp"
#include "ui/app/dispatcher.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/command_table/command_table.hpp"
#include "ui/commands/catalog_lookup.hpp"
#include "ui/comments/comment_commands.hpp"
#include "ui/editing/copy_selection.hpp"
#include "ui/editing/running_edit.hpp"
#include "ui/files/open_dialog.hpp"
#include "ui/forms/field_tool_commands.hpp"
#include "ui/sign_ui/fill_sign_commands.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

bool needs_document(Requirement requirement) {
    return requirement != Requirement::Always && requirement != Requirement::CanUndo &&
           requirement != Requirement::CanRedo;
}

// An undo or redo asked for while an edit of the document still runs waits
// behind it, and its turn tells whether there is a step to take: the history
// the check would read now is the one before that edit lands.
bool history_step_waits(const App& app, const CommandEntry& entry) {
    if (entry.id != "edit.undo" && entry.id != "edit.redo") return false;
    const DocumentTab* tab = active_document_tab(app.documents);
    return tab && edit_of_document_pending(app.editing.running_edit, tab->document_id);
}

// A fault inside a command: logged, and told in the notice.
void report_command_fault(App& app, std::string_view message) {
    base::logf(base::LogLevel::error, "tessolan::commands", "command failed: {}", message);
    set_status_message(app.notice,
                       "That didn't work: an internal error stopped it ({m}). Your documents "
                       "are unchanged.",
                       {{"m", message}});
}

}  // namespace

bool run_command(App& app, std::string_view id) {
    const CommandEntry* entry = find_command(id);
    if (!entry) return false;
    if (!history_step_waits(app, *entry) &&
        !can_run_command(app.documents, app.combine, *entry, edit_image_selected(app.documents))) {
        set_notice_text(app.notice, command_refusal(app.documents, entry->requirement));
        return false;
    }
    const std::vector<std::uint64_t> pages = target_pages(app.documents);
    return run_handler(app, entry->id, pages);
}

void explain_command(App& app, std::string_view id) {
    const CommandEntry* entry = find_command(id);
    if (!entry) {
        set_notice_text(app.notice, catalog_availability_text(id));
        return;
    }
    const bool document_needed = needs_document(entry->requirement);
    if (!catalog_has_command(*entry)) {
        invoke_command(app, entry->id);
        return;
    }
    if (document_needed && !active_document_tab(app.documents) &&
        !can_run_command(app.documents, app.combine, *entry, edit_image_selected(app.documents))) {
        ask_for_file_then_run(area_scope(app), entry->id, entry->label);
        return;
    }
    invoke_command(app, entry->id);
}

void tell_command_availability(App& app, std::string_view id) {
    const CommandEntry* entry = find_command(id);
    if (!entry) {
        set_notice_text(app.notice, catalog_availability_text(id));
    } else if (can_run_command(app.documents, app.combine, *entry,
                               edit_image_selected(app.documents))) {
        set_notice_text(app.notice, command_available_text(id));
    } else {
        set_notice_text(app.notice, command_refusal(app.documents, entry->requirement));
    }
}

bool invoke_command(App& app, std::string_view id) {
    base::logf(base::LogLevel::debug, "tessolan::commands", "running command {}", id);
    try {
        return run_command(app, id);
    } catch (const std::exception& fault) {
        report_command_fault(app, fault.what());
    } catch (...) {
        report_command_fault(app, "unknown error");
    }
    return true;
}

bool run_handler(App& app, std::string_view id, const TargetPages& pages) {
    std::optional<bool> area_result;
    for_each_area_commands([&](auto commands, auto member) {
        const auto* command = area_result ? nullptr : find_area_command(commands, id);
        if (!command) return;
        // An area reached through a lambda may be a record of references, made here.
        auto&& area = std::invoke(member, app);
        area_result = command->run(area, area_scope(app), pages);
    });
    if (area_result) return *area_result;
    // The tool families, matched by the shape of their ids.
    const AreaScope scope = area_scope(app);
    if (!run_comment_tool_command(app.comment_tools, scope, id) &&
        !run_field_tool_command(scope, id) &&
        !run_fill_sign_tool_command(app.fill_sign, scope, id)) {
        base::logf(base::LogLevel::warn, "tessolan::commands", "no handler for {}", id);
    }
    return true;
}

}  // namespace ts::ui
