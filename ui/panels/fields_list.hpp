#pragma once
// The Fields tab's list: the summary's field entries grouped by page and
// put in tab order, as lines of one height (page headings and rows) that
// the tab draws only where they are visible. Built again only when the
// document's summary or field list changes.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/engine.hpp"
#include "forms/field_model.hpp"
#include "inspect/summary.hpp"

namespace ts::ui {

inline constexpr float kFieldPanelLineHeight = 30.0f;

// A page heading (`heading` set) or the row of one summary entry. A row
// that matched a widget of the field list names it by the field's
// position in that list and the widget's among the field's widgets.
struct FieldPanelLine {
    bool heading = false;
    std::optional<std::size_t> page;  // the group's page
    std::size_t entry = 0;            // the summary's field entry (rows)
    std::optional<std::size_t> field;
    std::uint32_t widget = 0;
    friend bool operator==(const FieldPanelLine&, const FieldPanelLine&) = default;
};

using FieldPanelLines = std::vector<FieldPanelLine>;

FieldPanelLines build_field_panel_lines(std::span<const inspect::InspectField> entries,
                                        std::span<const forms::FormField> fields);

// What the lines were built from; a change of any part builds them again.
struct FieldPanelSource {
    engine::DocumentId document = 0;
    const void* fields = nullptr;
    const void* entries = nullptr;
    std::size_t entry_count = 0;
    std::uint64_t edit_count = 0;
    friend bool operator==(const FieldPanelSource&, const FieldPanelSource&) = default;
};

struct FieldsPanelCache {
    FieldPanelSource source;
    std::shared_ptr<const FieldPanelLines> lines;
};

// The lines for the session, from the cache while its source is the same.
std::shared_ptr<const FieldPanelLines> field_panel_lines(FieldsPanelCache& cache,
                                                         const engine::Session& session);

}  // namespace ts::ui
