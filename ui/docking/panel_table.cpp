/*
 * Answers questions about a panel from one constant table, using the id's number as the row index.
 * Reading a stored name goes the other way: the position of the match is cast back to an id. The
 * order of the rows and the values of PanelId must therefore agree.
 */
#include "ui/docking/panel_table.hpp"

#include <array>

#include "ui/docking/json_forms.hpp"
#include "ui/i18n/translate.hpp"

namespace ts::ui {

namespace {

struct PanelRow {
    std::string_view name;
    std::string_view title;
    PanelSizeLimits limits;
};

constexpr float kUnbounded = dock::kUnbounded;
constexpr std::array<PanelRow, dock::kPanelIdCount> kPanels = {{
    {"canvas", "Document", {160, 160, kUnbounded, kUnbounded}},
    {"tools", "Tools", {240, 120, 520, kUnbounded}},
    {"inspector", "Inspector", {260, 120, 520, kUnbounded}},
}};

const PanelRow& row(PanelId panel) {
    const auto index = static_cast<std::size_t>(panel);
    // An id beyond the table reads row 0, the canvas, and never past the end.
    return kPanels[index < kPanels.size() ? index : 0];
}

}  // namespace

std::string_view panel_id_name(PanelId panel) { return row(panel).name; }

std::expected<PanelId, std::string> parse_panel_id(const JsonValue& value) {
    // Must keep the order of kPanels, because the index found is cast straight to PanelId: "tools"
    // is at 1 here and in row 1 there.
    static constexpr std::array<std::string_view, 3> kNames = {"canvas", "tools", "inspector"};
    auto index = read_enum(value, kNames, "panel id");
    if (!index) return std::unexpected(std::move(index.error()));
    return static_cast<PanelId>(*index);
}

std::expected<PanelId, std::string> parse_panel_name(std::string_view name) {
    for (std::size_t at = 0; at < kPanels.size(); ++at) {
        if (kPanels[at].name == name) return static_cast<PanelId>(at);
    }
    return std::unexpected("Unknown panel: " + std::string(name));
}

std::string panel_title(PanelId panel) { return std::string(tr(row(panel).title)); }

dock::PanelCapabilities panel_capabilities(PanelId panel) {
    const bool all = panel != PanelId::Canvas;
    return {all, all, all, all};
}

PanelSizeLimits panel_size_limits(PanelId panel) { return row(panel).limits; }

dock::DockResult apply_layout_operation(dock::Layout& layout,
                                        const dock::DockOperation& operation) {
    // Built once, on the first call, and reused by later operations.
    static const dock::CapabilityFn capabilities = panel_capabilities;
    return dock::apply_layout_operation(layout, operation, capabilities);
}

}  // namespace ts::ui
