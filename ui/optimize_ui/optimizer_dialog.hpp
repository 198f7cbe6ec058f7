#pragma once
// The PDF Optimizer dialog (its four pages of settings, the preset row and
// the footer that starts a run or switches to the Space Audit) and the
// Space Audit dialog (what takes up the file's bytes, by kind of content).
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "optimize/space_audit.hpp"
#include "ui/optimize_ui/optimize_state.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

struct Documents;

// The active document's audit; none without an editable document.
std::vector<optimize::SpaceAuditRow> space_audit_entries(const Documents& documents);

void optimizer_body(const Documents& documents, OptimizeState& state, DialogFrame& outcome,
                    const ThemePalette& palette);

// The cells of the audit's rows: the header, one row per kind with bytes
// above zero, the "Total" row (untranslated English; shown translated).
using AuditRow = std::array<std::string, 3>;
std::vector<AuditRow> audit_row_texts(const std::vector<optimize::SpaceAuditRow>& entries);

// Draws the rows in the grid: the first column from the left, the other
// two from the right, each cell centred in a row of `row_height`.
void audit_table_rows(const std::vector<AuditRow>& rows, const std::array<float, 3>& widths,
                      float row_height, const ThemePalette& palette);

void space_audit_body(const OptimizeState& state, DialogFrame& outcome,
                      const ThemePalette& palette);

}  // namespace ts::ui
