#pragma once
// The Fields tab of the navigation panel: every form field of the document
// by page and in tab order. In Prepare Form mode it is also the tab-order
// editor (arrows move a field one place), selects rows with the page's
// click rule and offers the selection's properties; otherwise a click only
// shows the field's widget on its page.
#include <optional>
#include <string_view>
#include <vector>

#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "ui/panels/fields_list.hpp"
#include "ui/panels/inspector_requests.hpp"
#include "ui/prepare/prepare_state.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The field whose properties the user asked for in this frame. An arrow
// replaces `document_edit` with the tab-order move; a click on a placed
// row asks `navigate` to show its rectangle.
std::optional<SelectedWidget> form_fields_panel_ui(
    const ThemePalette& palette, FieldsPanelCache& cache, const engine::Session& session,
    bool prepare_mode, PrepareState& state, std::optional<NavRequest>& navigate,
    std::optional<engine::DocumentEdit>& document_edit);

// "{n} selected" and "Properties…", enabled while something is selected;
// a click asks for the primary selected widget.
void field_selection_summary(const PrepareState& state, std::optional<SelectedWidget>& request);

// The text a row shows for a value: whole up to 18 characters, else the
// first 17 and "…".
std::string field_row_value(std::string_view value);

// The row's hover text: "{kind} field", the tooltip, the script note.
std::string field_row_tooltip(const inspect::InspectField& entry);

}  // namespace ts::ui
