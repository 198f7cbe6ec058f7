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

std::optional<AccessibilityRequest> show_accessibility_panel(const ThemePalette&,
                                                             AccessibilityReport&, DocumentId) {
    return std::nullopt;
}

std::shared_ptr<const TagTree> cached_tag_tree(TagsPanelState& state, const engine::Session&) {
    if (!state.tree) state.tree = std::make_shared<const TagTree>();
    return state.tree;
}

std::expected<std::vector<TaggedContent>, std::string> tags_on_page(const cos::Document&,
                                                                    std::uint32_t, std::uint16_t) {
    return std::unexpected("reading tagged content is not available yet");
}

TagsPanelResult show_tags_panel(const ThemePalette&, DocumentId, const TagTree&,
                                const std::vector<TaggedContent>&, TagsPanelState&, bool) {
    return {};
}

void signature_details(const sign::SignatureInfo& signature, std::optional<SignatureRequest>&,
                       const ThemePalette& palette) {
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
