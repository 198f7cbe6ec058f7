/*
 * Draws the certificate viewer for one frame and reports what the user asked for, leaving it to
 * the caller to trust, export or close. The state holds the chain, the selected index and the tab;
 * the list and the tab buttons change it, and the details column reads it later in the same frame.
 * The selection is brought into range before either column uses it. Trust is worked out from the
 * chain and the trusted list on each draw of the Trust tab, so a changed list shows at the next
 * frame.
 */
#include "ui/sign_ui/certificate_viewer.hpp"

#include <imgui.h>
#include <imgui_internal.h>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <string_view>

#include "sign/certificate_chain.hpp"
#include "sign/certificate_texts.hpp"
#include "sign/digest.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/sign_ui/sign_dialog_widgets.hpp"
#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/fitted_buttons.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/wrapped_text.hpp"

namespace ts::ui {

namespace {

// Compares the full encoding, so a renewed certificate with the same subject counts as a different
// one.
bool same_certificate(const sign::Certificate& a, const sign::Certificate& b) {
    return a.der == b.der;
}

bool is_trusted(const sign::Certificate& certificate,
                const std::vector<sign::Certificate>& trusted) {
    return std::ranges::any_of(
        trusted, [&](const sign::Certificate& t) { return same_certificate(t, certificate); });
}

// Equal names alone prove nothing, so the certificate must also verify against itself as its
// issuer.
bool self_signed(const sign::Certificate& certificate) {
    return certificate.issuer.der == certificate.subject.der &&
           sign::certificate_signed_by(certificate, certificate);
}

// Text logged as the toolkit's own text is, so that a logged frame reads the
// dialog back.
void viewer_text(std::string_view text, FontId font, Color32 colour) {
    // Taken before drawing, because drawing an item moves the cursor and the log needs the place
    // where the text began.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    card_text(text, font, colour);
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
}

// Takes the English source and translates it here, so callers must not pass text that is already
// translated.
bool viewer_button(std::string_view english, bool primary) {
    const std::string_view label = tr(english);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = dialog_button(label, primary).clicked;
    ImGui::LogRenderedText(&at, label.data(), label.data() + label.size());
    return clicked;
}

void chain_list(CertificateViewerState& state, float width) {
    const std::size_t count = state.chain.size();
    for (std::size_t k = 0; k < count; ++k) {
        // The chain runs from the signer up to its issuers, and the list shows it the other way
        // round. With three certificates the rows show indexes 2, 1 and 0, indented by 0, 12 and
        // 24.
        const std::size_t index = count - 1 - k;
        const float indent = std::round(static_cast<float>(k) * 12.0f * 32.0f) / 32.0f;
        const float left = ImGui::GetCursorPosX();
        ImGui::SetCursorPosX(left + indent);
        // The part after "##" is not displayed but belongs to the ImGui id, which keeps two
        // certificates with the same common name apart.
        const std::string label = sign::certificate_common_name(state.chain[index].subject) + "##" +
                                  std::to_string(index);
        // The indent is taken off the width so that the rows end at the same right edge. The lower
        // bound of 1 avoids a zero width, which ImGui reads as "use the remaining space".
        if (fitted_selectable(label, state.selected == index, 0,
                              ImVec2(std::max(1.0f, width - indent), 0.0f)))
            state.selected = index;
        ImGui::SetCursorPosX(left);
    }
}

// Returns the English source text; the caller translates it.
std::string_view trust_text(CertificateTrust trust) {
    switch (trust) {
        case CertificateTrust::Listed:
            return "This certificate is in your list of trusted certificates.";
        case CertificateTrust::ThroughIssuer:
            return "This certificate is trusted through a certificate above it in the chain.";
        case CertificateTrust::NotTrusted:
            break;
    }
    return "This certificate is not trusted. Signatures made with it show an unknown identity.";
}

void tab_buttons(CertificateViewerState& state) {
    static constexpr std::array<std::pair<CertificateViewerTab, std::string_view>, 3> kTabs{{
        {CertificateViewerTab::Summary, "Summary"},
        {CertificateViewerTab::Details, "Details"},
        {CertificateViewerTab::Trust, "Trust"},
    }};
    bool first = true;
    for (const auto& [tab, english] : kTabs) {
        if (!first) ImGui::SameLine();
        first = false;
        const std::string label(tr(english));
        if (ImGui::Selectable(imgui_label(label).c_str(), state.tab == tab, 0,
                              ImVec2(text_size(FontId{}, label).x + 16.0f, 0.0f)))
            state.tab = tab;
    }
}

// Needs a chain that is not empty and a selection within it, since it indexes without a test;
// certificate_viewer_ui ensures both.
CertificateViewerAction details_column(CertificateViewerState& state,
                                       const std::vector<sign::Certificate>& trusted,
                                       const ThemePalette& palette) {
    CertificateViewerAction action;
    // Drawn before the tab is read, so a click on a tab changes the content in the same frame.
    tab_buttons(state);
    vertical_gap(8.0f);
    const sign::Certificate& certificate = state.chain[state.selected];
    if (state.tab == CertificateViewerTab::Trust) {
        const CertificateTrust trust = certificate_trust(state.chain, state.selected, trusted);
        viewer_text(tr(trust_text(trust)), FontId{}, palette.text_primary);
        vertical_gap(8.0f);
        // The button is also offered when trust comes through an issuer, since the certificate
        // itself is not yet in the list.
        if (trust != CertificateTrust::Listed &&
            viewer_button("Add to Trusted Certificates", false))
            action = certificate_viewer::AddToTrusted{certificate};
    } else {
        certificate_field_grid(state.tab, certificate_rows(certificate, state.tab), palette);
    }
    vertical_gap(8.0f);
    if (viewer_button("Export…", false)) action = certificate_viewer::Export{certificate};
    return action;
}

}  // namespace

CertificateTrust certificate_trust(const std::vector<sign::Certificate>& chain,
                                   std::size_t selected,
                                   const std::vector<sign::Certificate>& trusted) {
    // Covers an empty chain as well, where any index is out of range.
    if (selected >= chain.size()) return CertificateTrust::NotTrusted;
    // A listed certificate needs no issuer, so this is settled before any link is checked.
    if (is_trusted(chain[selected], trusted)) return CertificateTrust::Listed;
    // A trusted certificate further up counts only through an unbroken line
    // of issuers: a signature may carry any certificate at all.
    for (std::size_t i = selected; i + 1 < chain.size(); ++i) {
        // With index 0 selected in a chain of three, the pairs 0-1 and 1-2 are checked in turn. If
        // only certificate 2 is trusted, both links must hold.
        const sign::Certificate& below = chain[i];
        const sign::Certificate& above = chain[i + 1];
        // The name must match and the signature must verify. The first broken link ends the walk,
        // even if a trusted certificate stands further up.
        if (below.issuer.der != above.subject.der || !sign::certificate_signed_by(below, above))
            return CertificateTrust::NotTrusted;
        // Asked only after the link to this certificate has held; swapping the two tests would let
        // an unrelated trusted certificate vouch for the one below.
        if (is_trusted(above, trusted)) return CertificateTrust::ThroughIssuer;
    }
    // The top was reached without meeting a trusted certificate; a self-signed one at the end
    // earns no trust by itself.
    return CertificateTrust::NotTrusted;
}

// The first text of each pair stays in English, because certificate_field_grid translates it,
// while fixed words among the values are translated here.
std::vector<std::pair<std::string, std::string>> certificate_rows(
    const sign::Certificate& certificate, CertificateViewerTab tab) {
    const std::string subject = sign::format_distinguished_name(certificate.subject);
    const std::string issuer = sign::format_distinguished_name(certificate.issuer);
    const std::string from = certificate_date_text(certificate.not_before);
    const std::string to = certificate_date_text(certificate.not_after);
    if (tab == CertificateViewerTab::Summary) {
        // Without a key usage entry this tab says "Any" and the details say "Not present"; an
        // entry with none of the known bits set reads "None".
        return {{"Issued to", subject},
                {"Issued by", issuer},
                {"Valid from", from},
                {"Valid to", to},
                {"Intended usage", certificate.key_usage ? key_usage_text(*certificate.key_usage)
                                                         : std::string(tr("Any"))}};
    }
    // The Trust tab has no rows; details_column draws its text instead.
    if (tab != CertificateViewerTab::Details) return {};
    // Both digests cover the whole DER encoding, and they are computed only for the Details tab.
    const sign::ByteBuffer sha1 =
        sign::compute_digest(sign::DigestAlgorithm::Sha1, {sign::ByteView(certificate.der)});
    const sign::ByteBuffer sha256 =
        sign::compute_digest(sign::DigestAlgorithm::Sha256, {sign::ByteView(certificate.der)});
    // X.509 counts versions from zero, so a stored 2 is shown as version 3.
    return {
        {"Version", std::to_string(certificate.version + 1)},
        {"Serial number", sign::hex_bytes_text(certificate)},
        {"Issuer", issuer},
        {"Subject", subject},
        {"Validity starts", from},
        {"Validity ends", to},
        {"Public key", sign::key_algorithm_name(certificate.public_key)},
        {"Basic constraints",
         std::string(tr(certificate.is_ca ? "Certificate authority" : "End entity"))},
        {"Key usage", certificate.key_usage ? key_usage_text(*certificate.key_usage)
                                            : std::string(tr("Not present"))},
        {"Self-signed", std::string(tr(self_signed(certificate) ? "Yes" : "No"))},
        {"SHA-1 digest", digest_hex_text(sha1)},
        {"SHA-256 digest", digest_hex_text(sha256)},
    };
}

void certificate_field_grid(CertificateViewerTab tab,
                            const std::vector<std::pair<std::string, std::string>>& rows,
                            const ThemePalette& palette) {
    // The id differs by tab, so ImGui keeps the table state of the tabs apart.
    const std::string id = "certificate-grid-" + std::to_string(static_cast<int>(tab));
    std::vector<std::string> names;
    float name_width = 0.0f;
    for (const auto& row : rows) {
        // All names are translated and measured before the table begins, because the first column
        // is fixed to the widest of them.
        names.emplace_back(tr_ctx("certificate", row.first));
        name_width = std::max(name_width, ImGui::CalcTextSize(names.back().c_str()).x);
    }
    // Cell spacing of 12 across and 5 down.
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(6.0f, 2.5f));
    const float width = std::max(1.0f, ImGui::GetContentRegionAvail().x);
    // EndTable may be called only when BeginTable returned true, so it stays inside this branch,
    // while the style variable is popped on either path.
    if (ImGui::BeginTable(id.c_str(), 2, ImGuiTableFlags_SizingFixedFit, ImVec2(width, 0.0f))) {
        ImGui::TableSetupColumn("name", ImGuiTableColumnFlags_WidthFixed, name_width);
        ImGui::TableSetupColumn("value", ImGuiTableColumnFlags_WidthStretch);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ImGui::TableNextRow();
            ImGui::TableNextColumn();
            ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_secondary));
            ImGui::TextUnformatted(names[i].c_str());
            ImGui::PopStyleColor();
            ImGui::TableNextColumn();
            ImGui::PushStyleColor(ImGuiCol_Text, to_imgui(palette.text_primary));
            wrapped_text(rows[i].second);
            ImGui::PopStyleColor();
        }
        ImGui::EndTable();
    }
    ImGui::PopStyleVar();
}

CertificateViewerResult certificate_viewer_ui(CertificateViewerState& state,
                                              const std::vector<sign::Certificate>& trusted,
                                              const ThemePalette& palette) {
    CertificateViewerResult result;
    dialog_heading("Certificate Viewer");
    viewer_text(tr("This dialog shows the details of a certificate and its chain."), FontId{},
                palette.text_secondary);
    vertical_gap(8.0f);
    // A selection of 5 in a chain of three becomes 2. The empty chain is handled apart because
    // size() - 1 would wrap around to a huge index.
    state.selected = state.chain.empty() ? 0 : std::min(state.selected, state.chain.size() - 1);

    // Two columns as groups: the dialog grows with the details instead of
    // scrolling them.
    const float list_width = std::max(200.0f, ImGui::GetContentRegionAvail().x - 16.0f - 440.0f);
    // The list takes what the details leave over: 700 available gives 700 - 16 - 440 = 244, and
    // 500 gives the minimum of 200.
    ImGui::BeginGroup();
    ImGui::PushItemWidth(list_width);
    // An item without height that holds the group at its full width even when the names are short.
    ImGui::Dummy(ImVec2(list_width, 0.0f));
    // Cuts long names off at the column's right edge; FLT_MAX leaves the height unlimited.
    ImGui::PushClipRect(ImGui::GetCursorScreenPos(),
                        ImVec2(ImGui::GetCursorScreenPos().x + list_width, FLT_MAX), true);
    // Runs before the details column, so a newly clicked certificate is shown in the same frame.
    chain_list(state, list_width);
    ImGui::PopClipRect();
    ImGui::PopItemWidth();
    ImGui::EndGroup();
    ImGui::SameLine(0.0f, 16.0f);
    ImGui::BeginGroup();
    ImGui::Dummy(ImVec2(440.0f, 0.0f));
    // With an empty chain there is nothing to index, so the action keeps its default value.
    if (!state.chain.empty()) result.action = details_column(state, trusted, palette);
    ImGui::EndGroup();

    vertical_gap(10.0f);
    const float ok_width = dialog_button_width(tr("OK"));
    // Moves the button to the right edge: with 700 available and a width of 80 it shifts by 620.
    // The maximum keeps it from going left when the space is too narrow.
    ImGui::SetCursorPosX(
        std::max(ImGui::GetCursorPosX(),
                 ImGui::GetCursorPosX() + ImGui::GetContentRegionAvail().x - ok_width));
    // Only a request; the caller has to close the dialog.
    if (viewer_button("OK", true)) result.close_requested = true;
    return result;
}

}  // namespace ts::ui
