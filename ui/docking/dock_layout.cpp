#include "ui/docking/dock_layout.hpp"

#include <utility>

#include "dock/validate.hpp"
#include "ui/app/app.hpp"
#include "ui/docking/app_docking.hpp"
#include "ui/docking/dock_area.hpp"
#include "ui/docking/dock_request.hpp"
#include "ui/docking/operation_json.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/panel_body.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/memory.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

namespace {

using dock::DockNode;
using dock::DockOperation;

class AppPanelViewer final : public DockPanelViewer {
  public:
    AppPanelViewer(App& app, Color32 canvas) : app_(app), canvas_(canvas) {}
    void panel_body(PanelId panel) override { inspector_panel_body(app_, canvas_, panel); }

  private:
    App& app_;
    Color32 canvas_;
};

void close_inspector(dock::Layout& layout) {
    if (dock::layout_shows(layout, PanelId::Inspector)) {
        dock::apply_layout_operation(layout, {DockOperation::Close{PanelId::Inspector}},
                                     dock::kUnchecked);
    }
}

bool holds_other_than_inspector(const DockNode& node) {
    dock::Layout part{node, {}};
    for (PanelId panel : dock::collect_layout_panels(part)) {
        if (panel != PanelId::Inspector) return true;
    }
    return false;
}

const DockNode* node_at(const dock::Layout& layout, const std::vector<bool>& path) {
    if (!layout.root) return nullptr;
    const DockNode* node = &*layout.root;
    for (bool step : path) {
        const auto* split = std::get_if<DockNode::Split>(&node->value);
        if (!split) return nullptr;
        node = step ? &*split->second : &*split->first;
    }
    return std::holds_alternative<DockNode::Split>(node->value) ? node : nullptr;
}

void fail_notice(App& app, const std::string& error) {
    set_notice_text(app.notice, fill_placeholders(tr("Panel move was not applied: {error}"),
                                                  {{"error", error}}));
}

void apply_operation(App& app, const DockOperation& operation) {
    const std::string text = nlohmann::json{{"action", dock_operation_to_json(operation)}}.dump();
    auto request = parse_json_tree(text);
    if (!request) {
        fail_notice(app, request.error().detail);
        return;
    }
    if (auto applied = apply_dock_request_json(app, false, *request); !applied) {
        fail_notice(app, applied.error());
    }
}

}  // namespace

ImGuiID dock_id() { return memory_id("tessolan-docking"); }

ImGuiID drop_preview_id(ImGuiID dock_id) { return dock_child_id(dock_id, "drop-preview"); }

void clear_group_drag(ImGuiContext* context, ImGuiID dock_id) {
    memory_erase(context, dock_child_id(dock_id, "group-drag"));
}

DockStyle app_dock_style(const ThemePalette& palette) {
    DockStyle style;
    style.texts = {std::string(tr("Float panel")),   std::string(tr("Close panel")),
                   std::string(tr("Move to group")), std::string(tr("Panels")),
                   std::string(tr("Resize panels")), std::string(tr("Resize panel window"))};
    style.title_font = {12.0f, FontFamily::Medium};
    style.border_width = 1.0f;
    style.border_color = to_imgui(palette.separator);
    style.min_panel = 96.0f;
    style.colors = {to_imgui(palette.surface_bg),        to_imgui(palette.panel_bg),
                    to_imgui(palette.accent_pressed_bg), to_imgui(palette.text_primary),
                    to_imgui(palette.text_secondary),    to_imgui(palette.accent)};
    return style;
}

std::optional<std::vector<bool>> stored_split_path(const dock::Layout& display,
                                                   const std::vector<bool>& display_path,
                                                   const dock::Layout& stored) {
    const DockNode* shown = node_at(display, display_path);
    if (!shown || !stored.root) return std::nullopt;
    std::vector<std::pair<const DockNode*, std::vector<bool>>> stack{{&*stored.root, {}}};
    while (!stack.empty()) {
        auto [node, path] = std::move(stack.back());
        stack.pop_back();
        const auto* split = std::get_if<DockNode::Split>(&node->value);
        if (!split) continue;
        dock::Layout closed{*node, {}};
        close_inspector(closed);
        if (holds_other_than_inspector(*split->first) &&
            holds_other_than_inspector(*split->second) && closed.root && *closed.root == *shown) {
            return path;
        }
        std::vector<bool> second = path;
        second.push_back(true);
        path.push_back(false);
        stack.emplace_back(&*split->second, std::move(second));
        stack.emplace_back(&*split->first, std::move(path));
    }
    return std::nullopt;
}

void apply_frame_operations(App& app, const dock::Layout& display,
                            std::vector<DockOperation> operations) {
    const bool document = app.documents.active_tab.has_value();
    for (DockOperation& operation : operations) {
        if (auto* resize = std::get_if<DockOperation::ResizeSplit>(&operation.value);
            resize && !document) {
            auto path = stored_split_path(display, resize->path, app.docking.layout);
            if (!path) continue;
            resize->path = std::move(*path);
        }
        apply_operation(app, operation);
    }
}

void show_dock_layout(App& app) {
    const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
    DockState state = take_dock_state(app);
    const DockStyle style = app_dock_style(palette);
    activate_requested_panels(app, state);

    dock::Layout display = state.layout;
    const bool document = app.documents.active_tab.has_value();
    if (!document) close_inspector(display);
    AppPanelViewer viewer(app, palette.window_bg);
    const PanelCallbacks callbacks{panel_title, panel_capabilities, panel_size_limits};
    std::vector<DockOperation> operations =
        show_dock_area(dock_id(), display, style, callbacks, viewer);

    return_dock_state(app, std::move(state));

    apply_frame_operations(app, display, std::move(operations));
}

}  // namespace ts::ui
