#pragma once
// Stand-ins for the tab bodies of the side panel that other features own:
// form fields, the details of one signature. Each draws little
// or nothing and asks for nothing.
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

struct NoticeState;
struct Requests;

// The form fields panel; the field (full name, widget) whose properties
// are asked for.
std::optional<std::pair<std::string, std::uint32_t>> form_fields_panel_ui(
    const ThemePalette& palette, const engine::Session& session,
    const std::vector<forms::FormField>& fields, bool form_editing, DocumentTab& tab,
    std::optional<NavRequest>& navigate, std::optional<engine::DocumentEdit>& document_edit);

// The open row of a signature field: where the field is.
void signature_details(const sign::SignatureInfo& signature,
                       std::optional<SignatureRequest>& request, const ThemePalette& palette);

// Actions of the signing tools the Signatures tab asks for.
void open_signed_version(NoticeState& notice, std::string_view field);
void export_certificate(NoticeState& notice, const sign::Certificate& certificate);
void view_certificates(Requests& requests, std::vector<sign::Certificate> certificates);

}  // namespace ts::ui
