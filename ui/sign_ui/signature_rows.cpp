/*
 * Draws one signature field of the Signatures panel and reports what the user clicked. An unsigned
 * field is a single button; a signed one shows its verdict, messages, details and a set of
 * buttons. Nothing is carried out while drawing: a click fills the caller's optional action, which
 * is otherwise left untouched. Texts and buttons go through small helpers that also write them to
 * ImGui's log, so a logged frame can be read back as text.
 */
#include "ui/sign_ui/signature_rows.hpp"

#include <fmt/format.h>
#include <imgui.h>
#include <imgui_internal.h>

#include <string>
#include <vector>

#include "sign/certificate_texts.hpp"
#include "sign/signature_appearance.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/sign_ui/certificate_texts.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/widgets/buttons.hpp"
#include "ui/widgets/prompt_card.hpp"

namespace ts::ui {

namespace {

constexpr FontId kRowHeadingFont{12.0f, FontFamily::SemiBold};
constexpr FontId kRowTextFont{11.5f, FontFamily::Proportional};

// Wrapped text that a logged frame reads back, as the panel's labels are.
Response row_text(std::string_view text, FontId font, Color32 colour) {
    // Taken before drawing, since drawing the text moves the cursor and the log needs the position
    // where the text began.
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const Response response = card_text(text, font, colour);
    ImGui::LogRenderedText(&at, text.data(), text.data() + text.size());
    return response;
}

bool row_button(std::string_view english) {
    const std::string_view label = tr(english);
    const ImVec2 at = ImGui::GetCursorScreenPos();
    const bool clicked = dialog_button(label, false).clicked;
    ImGui::LogRenderedText(&at, label.data(), label.data() + label.size());
    return clicked;
}

// Returns the English text, which the caller translates. Unknown leaves the switch and shares the
// last return, so a value outside the enumeration also reads as UNKNOWN instead of passing for a
// verdict.
std::string_view verdict_heading(sign::SignatureStatus status) {
    switch (status) {
        case sign::SignatureStatus::Valid:
            return "Signature is valid:";
        case sign::SignatureStatus::Invalid:
            return "Signature is INVALID:";
        case sign::SignatureStatus::Unknown:
            break;
    }
    return "Signature validity is UNKNOWN:";
}

// The signer first, then each other certificate of the signature.
std::vector<sign::Certificate> shown_chain(const sign::SignatureInfo& signature) {
    // The signer must be present: it is dereferenced here without a check, so callers test
    // signer_cert first.
    std::vector<sign::Certificate> chain{*signature.signer_cert};
    // The signer may be listed in the chain too; comparing the encoded bytes keeps it from
    // appearing twice. Other repeated certificates are kept.
    for (const sign::Certificate& certificate : signature.chain)
        if (certificate.der != signature.signer_cert->der) chain.push_back(certificate);
    return chain;
}

void row_gap(float points) { ImGui::Dummy(ImVec2(0.0f, points)); }

}  // namespace

// Only the label is translated; the value is shown as it is given.
void signature_detail_row(std::string_view label, std::string_view value,
                          const ThemePalette& palette) {
    row_text(fmt::format("{}: {}", tr(label), value), kRowTextFont, palette.text_primary);
}

void signature_row_buttons(const sign::SignatureInfo& signature,
                           std::optional<SignatureRowAction>& action) {
    // One line while the buttons fit the panel, then the next line.
    bool first = true;
    const auto button = [&](std::string_view english) {
        constexpr float kSpacing = 8.0f;
        // The first button has no neighbour, and SameLine would pull it up beside whatever was
        // drawn before it.
        if (!first) {
            const float right = ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
            // The last item is still the previous button, so its right edge tells where the next
            // would start. If it ends at 200 and the next is 120 wide, 200 + 8 + 120 = 328 fits a
            // panel edge at 330 but wraps at 320.
            if (ImGui::GetItemRectMax().x + kSpacing + dialog_button_width(tr(english)) <= right)
                ImGui::SameLine(0.0f, kSpacing);
            else
                row_gap(2.0f);
        }
        first = false;
        return row_button(english);
    };
    const bool has_signer = signature.signer_cert.has_value();
    // Trusting is offered only while the verdict is unknown, not for a signature already found
    // valid or invalid.
    if (has_signer && signature.status == sign::SignatureStatus::Unknown) {
        if (button("Add to trusted certificates"))
            action = signing::TrustCertificate{*signature.signer_cert};
    }
    if (button("View signed version"))
        action = signing::OpenSignedVersion{signature.signed_length, signature.revision};
    // The buttons below copy the signer's certificate, and shown_chain relies on this check.
    if (!has_signer) return;
    if (button("Show certificate…")) action = signing::ShowCertificates{shown_chain(signature)};
    if (button("Export certificate…")) action = signing::ExportCertificate{*signature.signer_cert};
}

void signature_row_ui(const sign::SignatureInfo& signature,
                      std::optional<SignatureRowAction>& action, const ThemePalette& palette) {
    // An unsigned field has no verdict or details, so the button is its whole row.
    if (!signature.is_signed) {
        if (row_button("Sign this field…")) action = signing::SignField{signature.field_name};
        return;
    }
    row_text(tr(verdict_heading(signature.status)), kRowHeadingFont, palette.text_primary);
    for (const sign::ValidationMessage& message : signature.messages) {
        row_text("• " + sign::translate_sign_message(message, translate_owned), kRowTextFont,
                 palette.text_secondary);
    }
    row_gap(4.0f);
    row_text(tr("Signature Details"), kRowHeadingFont, palette.text_primary);
    if (signature.reason) signature_detail_row("Reason", *signature.reason, palette);
    if (signature.location) signature_detail_row("Location", *signature.location, palette);
    if (signature.signing_time_text) {
        signature_detail_row("Signing time",
                             sign::format_signature_date(*signature.signing_time_text), palette);
    }
    if (signature.algorithm) signature_detail_row("Algorithm", *signature.algorithm, palette);
    if (const auto& signer = signature.signer_cert) {
        signature_detail_row("Signer", sign::format_distinguished_name(signer->subject), palette);
        signature_detail_row("Issued by", sign::format_distinguished_name(signer->issuer), palette);
        signature_detail_row("Valid",
                             fill_placeholders(tr("{from} to {to}"),
                                               {{"from", certificate_date_text(signer->not_before)},
                                                {"to", certificate_date_text(signer->not_after)}}),
                             palette);
    }
    // The page index counts from zero: index 0 reads "page 1", while the action keeps the 0.
    if (signature.page_index) {
        const std::string line = fill_placeholders(
            tr("Field: {field} on page {p}"),
            {{"field", signature.field_name}, {"p", std::to_string(*signature.page_index + 1)}});
        const Response link = row_text(line, kRowTextFont, palette.accent);
        bool hovered = false;
        bool held = false;
        // The text is not clickable by itself; ButtonBehavior gives its rectangle and id the hover
        // and click handling of a button, which makes the line a link.
        if (ImGui::ButtonBehavior(link.rect, link.id, &hovered, &held))
            action = signing::GoToPage{*signature.page_index};
        if (hovered) ImGui::SetMouseCursor(ImGuiMouseCursor_Hand);
    } else {
        // Without a page there is nowhere to go, so the field's name is a plain line.
        signature_detail_row("Field", signature.field_name, palette);
    }
    row_gap(4.0f);
    signature_row_buttons(signature, action);
}

}  // namespace ts::ui
