#pragma once
// Stand-ins for the tab bodies of the side panel that other features own:
// form fields. It draws little or nothing and asks for nothing.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "compare/text_diff.hpp"
#include "engine/engine.hpp"
#include "forms/field_model.hpp"
#include "sign/signature_info.hpp"
#include "ui/canvas/document_tab.hpp"
#include "ui/panels/inspector_requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

// The form fields panel; the field (full name, widget) whose properties
// are asked for.
std::optional<std::pair<std::string, std::uint32_t>> form_fields_panel_ui(
    const ThemePalette& palette, const engine::Session& session,
    const std::vector<forms::FormField>& fields, bool form_editing, DocumentTab& tab,
    std::optional<NavRequest>& navigate, std::optional<engine::DocumentEdit>& document_edit);

}  // namespace ts::ui
