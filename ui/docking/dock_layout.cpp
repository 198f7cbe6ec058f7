/*
 * Helpers around the main window's dock: memory ids, the themed style, closing the inspector in a
 * layout, and finding a split of a display copy in the stored tree. That search closes the
 * inspector in copies of the stored splits until one equals the split shown.
 */
#include "ui/docking/dock_layout.hpp"

#include <utility>

#include "dock/validate.hpp"
#include "ui/docking/dock_area.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/theme/palette.hpp"
#include "ui/toolkit/memory.hpp"

namespace ts::ui {

namespace {

using dock::DockNode;
using dock::DockOperation;

bool holds_other_than_inspector(const DockNode& node) {
    dock::Layout part{node, {}};
    for (PanelId panel : dock::collect_layout_panels(part)) {
        if (panel != PanelId::Inspector) return true;
    }
    return false;
}

// False steps into first and true into second; the empty path is the root. A path that runs
// through or ends on tabs or a stack gives null.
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

}  // namespace

// A layout that does not show the inspector is left untouched, so its splits still compare equal
// in stored_split_path.
void close_inspector(dock::Layout& layout) {
    if (dock::layout_shows(layout, PanelId::Inspector)) {
        dock::apply_layout_operation(layout, {DockOperation::Close{PanelId::Inspector}},
                                     dock::kUnchecked);
    }
}

ImGuiID dock_id() { return memory_id("tessolan-docking"); }

ImGuiID drop_preview_id(ImGuiID dock_id) { return dock_child_id(dock_id, "drop-preview"); }

void clear_group_drag(ImGuiContext* context, ImGuiID dock_id) {
    memory_erase(context, dock_child_id(dock_id, "group-drag"));
}

DockStyle app_dock_style(const ThemePalette& palette) {
    DockStyle style;
    // Texts and colours are filled by position, so their order has to follow the fields of
    // DockStyle.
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

// Suppose the stored root splits inspector from a split of tools and canvas, and the display shows
// only the inner split as its root. The display path {} then becomes {true}: the stored root is
// passed over and its second half matches.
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
        // A split with nothing but the inspector on one side has no divider in a display without
        // it, so it must not match.
        if (holds_other_than_inspector(*split->first) &&
            holds_other_than_inspector(*split->second) && closed.root && *closed.root == *shown) {
            return path;
        }
        std::vector<bool> second = path;
        second.push_back(true);
        path.push_back(false);
        // The second half is pushed first so that the first half is searched before it.
        stack.emplace_back(&*split->second, std::move(second));
        stack.emplace_back(&*split->first, std::move(path));
    }
    return std::nullopt;
}

}  // namespace ts::ui
