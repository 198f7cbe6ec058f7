#pragma once
// The measure tool's panel in the tools pane: the kinds, the value being
// drawn, the label, snapping, the drawing scale with calibration and
// "Apply scale", the saved measurements and the CSV export.
#include <cstdint>
#include <memory>
#include <optional>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/comments/measure_tool_state.hpp"

namespace ts::ui {

struct Documents;
struct FileTransfers;
struct NoticeState;
struct Workspace;
class ShellContext;

// What the panel reads and changes: the tabs, the page tool, the units the
// scale fields are shown in, and what the CSV export writes through.
struct MeasurePanelScope {
    Documents& documents;
    Workspace& workspace;
    std::uint8_t units = 0;
    FileTransfers& transfers;
    NoticeState& notice;
    std::weak_ptr<ShellContext> shell;
};

// Draws the panel for the active tab and carries out what was chosen in it.
void show_measure_tool(const MeasurePanelScope& scope);

// Fills page distance, real distance, unit and decimals from the scale in
// force at the page's top-left corner, once per page visit.
void fill_scale_fields(MeasureToolState& state, const engine::Session& session, std::uint64_t page,
                       std::uint8_t units);

// The set-measurement-scale edit for the panel's fields, or the message.
std::optional<engine::DocumentEdit> drawing_scale_edit(MeasureToolState& state,
                                                       const engine::Session& session,
                                                       std::uint64_t page, float shown_width,
                                                       float shown_height);

}  // namespace ts::ui
