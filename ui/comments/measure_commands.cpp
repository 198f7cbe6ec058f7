/*
 * Opens the tools pane for whatever id it is given, then strips the prefix and either exports or
 * sets up the tool for the named kind. The kind is set on the active tab's own measure state, so
 * it needs an open tab.
 */
#include "ui/comments/measure_commands.hpp"

#include "ui/canvas/documents.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/comments/comment_tab_record.hpp"
#include "ui/comments/comment_tool_ids.hpp"
#include "ui/comments/measure_export.hpp"
#include "ui/comments/measure_tool.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kMeasureCommandPrefix = "measure.";

}  // namespace

void run_measure_command(const AreaScope& scope, std::string_view id) {
    open_tools_pane(scope.workspace, scope.documents, "measure");
    if (!id.starts_with(kMeasureCommandPrefix)) return;
    const std::string_view name = id.substr(kMeasureCommandPrefix.size());
    if (name == "export") {
        export_measurements(scope.documents, scope.transfers, scope.notice, scope.shell);
        return;
    }
    DocumentTab* tab = active_document_tab(scope.documents);
    if (!tab) return;
    // A name that is no kind, such as "info", ends here with the page tool as it was.
    if (const auto kind = measure_kind_from_name(name))
        choose_measure_kind(scope.workspace, tool_record<CommentTabRecord>(*tab).measure, *kind);
}

}  // namespace ts::ui
