/*
 * Turns a command id into the active page tool and tells the user what to do next.
 */
#include "ui/forms/field_tool_commands.hpp"

#include <string>

#include "ui/canvas/documents.hpp"
#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/forms/form_tool_ids.hpp"
#include "ui/i18n/composed_labels.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/prepare/form_tools.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

bool run_field_tool_command(const AreaScope& scope, std::string_view id) {
    const FormTool tool = form_tool_from_command_id(id);
    // Leaves before anything changes, so the caller can try the id elsewhere.
    if (tool == FormTool::None) return false;
    // One number serves as the tool's kind and as the index into kFormFieldKindNames, so the two
    // must keep the same order.
    const auto kind = static_cast<std::uint8_t>(tool);
    scope.workspace.page_tool = PageTool{PageToolKind::FormField, kind, 0};
    open_tools_pane(scope.workspace, scope.documents, "form");
    // A draft begun with an earlier tool would otherwise stay on the tab.
    if (DocumentTab* tab = active_document_tab(scope.documents)) tab->field_draft.reset();
    const std::string name = lower_for_language(tr(kFormFieldKindNames[kind]));
    set_status_message(scope.notice, "Click on the page to add a {tool}, or drag to set its size",
                       {{"tool", name}});
    return true;
}

}  // namespace ts::ui
