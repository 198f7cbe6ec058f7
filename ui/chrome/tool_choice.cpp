#include "ui/chrome/tool_choice.hpp"

#include <imgui.h>

#include <array>
#include <optional>

#include "ui/app/app.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

// What the App's page tool does not hold yet: the Fill & Sign and stamp
// tools, the kind of the tool and the comment groups' last tools. Kept in
// the toolkit's memory of the interface thread until the App holds them.
struct ToolExtras {
    std::optional<ActiveTool> tool;  // FillSign or Stamp, while page_tool is None
    std::uint8_t kind = 0;
    std::array<std::uint8_t, 3> comment_slots{0, 2, 6};
};

ToolExtras* extras() {
    ImGuiContext* context = ImGui::GetCurrentContext();
    if (!context) return nullptr;
    return &memory_get_or_insert<ToolExtras>(context, memory_id("tessolan-tool-choice"));
}

}  // namespace

ActiveTool active_tool(const App& app) {
    switch (app.page_tool) {
        case PageTool::Select:
            return ActiveTool::Select;
        case PageTool::Hand:
            return ActiveTool::Hand;
        case PageTool::Comment:
            return ActiveTool::Comment;
        case PageTool::EditText:
            return ActiveTool::EditText;
        case PageTool::None: {
            const ToolExtras* more = extras();
            return more && more->tool ? *more->tool : ActiveTool::Other;
        }
        default:
            return ActiveTool::Other;
    }
}

std::uint8_t active_tool_kind(const App&) {
    const ToolExtras* more = extras();
    return more ? more->kind : 0;
}

void set_active_tool(App& app, ActiveTool tool, std::uint8_t kind) {
    ToolExtras* more = extras();
    std::optional<ActiveTool> extra;
    switch (tool) {
        case ActiveTool::Select:
            app.page_tool = PageTool::Select;
            break;
        case ActiveTool::Hand:
            app.page_tool = PageTool::Hand;
            break;
        case ActiveTool::Comment:
            app.page_tool = PageTool::Comment;
            break;
        case ActiveTool::EditText:
            app.page_tool = PageTool::EditText;
            break;
        case ActiveTool::FillSign:
        case ActiveTool::Stamp:
            app.page_tool = PageTool::None;
            extra = tool;
            break;
        case ActiveTool::Other:
            return;
    }
    if (more) {
        more->tool = extra;
        more->kind = kind;
    }
}

std::uint8_t comment_slot(const App&, std::uint8_t group) {
    const ToolExtras* more = extras();
    if (group > 2) return 0;
    return more ? more->comment_slots[group] : ToolExtras{}.comment_slots[group];
}

void set_comment_slot(App&, std::uint8_t group, std::uint8_t tool) {
    ToolExtras* more = extras();
    if (more && group <= 2) more->comment_slots[group] = tool;
}

}  // namespace ts::ui
