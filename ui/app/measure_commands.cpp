/*
 * Runs the measure commands. The Measure pane opens first, whatever the id; the rest of the id
 * then picks an export or a tool kind.
 */
#include "ui/app/measure_commands.hpp"

#include "ui/app/app.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/comments/measure_export.hpp"
#include "ui/comments/measure_tool.hpp"
#include "ui/comments/tool_commands.hpp"

namespace ts::ui {

namespace {

constexpr std::string_view kMeasureCommandPrefix = "measure.";

}  // namespace

void run_measure_command(App& app, std::string_view id) {
    open_tools_pane(area_scope(app), "measure");
    if (!id.starts_with(kMeasureCommandPrefix)) return;
    const std::string_view name = id.substr(kMeasureCommandPrefix.size());
    // Tested before the active tab is looked up, so export_measurements is called even with none.
    if (name == "export") {
        export_measurements(app.documents, app.transfers, app.notice, app.gui_context);
        return;
    }
    DocumentTab* tab = active_document_tab(app.documents);
    if (!tab) return;
    // An unknown name leaves just the pane open.
    if (const auto kind = measure_kind_from_name(name))
        choose_measure_kind(app.workspace, tab->measure, *kind);
}

}  // namespace ts::ui
