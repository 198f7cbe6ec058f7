/*
 * Holds the form fields entry point, the line describing a signature, and the actions for signed
 * versions and certificates. The actions draw nothing themselves: they go through the notice state
 * or set the dialog in the requests, while the signature line is drawn directly with its
 * placeholders filled after translation.
 */
#include "ui/panels/inspector_tabs.hpp"

#include <imgui.h>

#include "ui/chrome/menu_items.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/standins/not_built.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

std::optional<std::pair<std::string, std::uint32_t>> form_fields_panel_ui(
    const ThemePalette&, const engine::Session&, const std::vector<forms::FormField>&, bool,
    DocumentTab&, std::optional<NavRequest>&, std::optional<engine::DocumentEdit>&) {
    return std::nullopt;
}

void signature_details(const sign::SignatureInfo& signature, std::optional<SignatureRequest>&,
                       const ThemePalette& palette) {
    // The stored index counts from zero, so index 0 reads as page 1; a signature without a page
    // shows a question mark.
    const std::string page = signature.page_index ? std::to_string(*signature.page_index + 1) : "?";
    font_label({12.0f}, palette.text_secondary,
               fill_placeholders(tr("Field: {field} on page {p}"),
                                 {{"field", signature.field_name}, {"p", page}}));
}

void open_signed_version(NoticeState& notice, std::string_view) {
    not_built(notice, "Opening a signed version");
}
void export_certificate(NoticeState& notice, const sign::Certificate&) {
    not_built(notice, "Exporting certificates");
}
void view_certificates(Requests& requests, std::vector<sign::Certificate>) {
    requests.dialog = DialogKind{Dialog::CertificateViewer, 0};
}

}  // namespace ts::ui
