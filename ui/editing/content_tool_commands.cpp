/*
 * Maps command names to the handlers that choose a content tool or add a picture. The text and
 * link handlers set the workspace's page tool, the image handler starts a pick, and each one
 * returns true without using its target pages.
 */
#include "ui/editing/content_tool_commands.hpp"

#include "ui/canvas/page_tool.hpp"
#include "ui/canvas/tools_pane.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/editing/image_picks.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

// The tool is a template argument, so each instance is a plain function with the signature the
// table stores.
template <PageToolKind Tool>
bool content_tool(Editing&, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool = PageTool{Tool, 0, 0};
    open_tools_pane(scope.workspace, scope.documents, "edit");
    return true;
}

bool link_tool(Editing&, const AreaScope& scope, const TargetPages&) {
    scope.workspace.page_tool = PageTool::Link;
    set_status_message(scope.notice,
                       "Drag a rectangle to create a link; double-click a link to edit it", {});
    return true;
}

bool add_image(Editing&, const AreaScope& scope, const TargetPages&) {
    pick_image_to_add(scope);
    return true;
}

constexpr AreaCommand<Editing> kContentToolCommands[] = {
    {"edit.text", content_tool<PageToolKind::AddText>},
    {"edit.edit_text", content_tool<PageToolKind::EditText>},
    {"edit.link", link_tool},
    {"edit.image", add_image},
};

}  // namespace

std::span<const AreaCommand<Editing>> content_tool_commands() { return kContentToolCommands; }

}  // namespace ts::ui
