#pragma once
// The application's answers for each dockable panel: stored name, title,
// what it allows and how large it may be.
#include <expected>
#include <string>
#include <string_view>

#include "dock/operation.hpp"
#include "ui/settings/json_tree.hpp"

namespace ts::ui {

using dock::PanelId;

// "canvas", "tools" or "inspector".
std::string_view panel_id_name(PanelId panel);
// A stored name as a string, or as an object whose only member is the name
// with the value null; otherwise the JSON reader's error.
std::expected<PanelId, std::string> parse_panel_id(const JsonValue& value);
// An exact stored name; otherwise "Unknown panel: " and the text.
std::expected<PanelId, std::string> parse_panel_name(std::string_view name);
// "Document", "Tools" or "Inspector", translated.
std::string panel_title(PanelId panel);

// The document view allows nothing; the tools pane and the inspector all.
dock::PanelCapabilities panel_capabilities(PanelId panel);

struct PanelSizeLimits {
    float min_width = 0;
    float min_height = 0;
    float max_width = 0;
    float max_height = 0;
    bool operator==(const PanelSizeLimits&) const = default;
};
PanelSizeLimits panel_size_limits(PanelId panel);

// The guarded operation with the application's capabilities.
dock::DockResult apply_layout_operation(dock::Layout& layout, const dock::DockOperation& operation);

}  // namespace ts::ui
