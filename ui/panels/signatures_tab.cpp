/*
 * Lists the signature fields of a document and, after them, the saved revisions that no signed
 * field claims. The checked signatures come from the session and may not be ready yet; until then
 * a note stands in for the list. Rows are pointers into the session's vector, sorted afresh each
 * frame, while the open rows and the revision ends persist in Panels. Buttons carry nothing out
 * here: they fill one optional request, which is handed to the context at the end of the frame.
 */
#include "ui/panels/signatures_tab.hpp"

#include <imgui.h>

#include <algorithm>

#include "engine/save_session.hpp"
#include "ui/chrome/panel_label.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/panels/panel_gap.hpp"
#include "ui/sign_ui/signature_rows.hpp"
#include "ui/theme/icons.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/buttons.hpp"

namespace ts::ui {

namespace {

struct Verdict {
    std::string_view icon;
    Color32 tint;
};

// The unsigned test comes first, so the status of an unsigned field is never looked at. An Unknown
// status leaves the switch and gets the warning triangle, apart from both valid and invalid.
Verdict verdict(const sign::SignatureInfo& signature) {
    if (!signature.is_signed) return {"pen-line", rgb_color(0x808080)};
    switch (signature.status) {
        case sign::SignatureStatus::Valid:
            return {"circle-check", {45, 157, 120, 255}};
        case sign::SignatureStatus::Invalid:
            return {"circle-x", {215, 55, 63, 255}};
        case sign::SignatureStatus::Unknown:
            break;
    }
    return {"triangle-alert", {230, 134, 25, 255}};
}

// The panel's icon with a centred line below it.
void panel_note(const ThemePalette& palette, std::string_view text) {
    panel_gap(24.0f);
    const float width = ImGui::GetContentRegionAvail().x;
    // The line's starting X is kept because both the icon and the text are centred from it. In a
    // width of 232 the icon starts 100 points in; a text wider than the panel starts at the left
    // edge instead of beyond it.
    const float left = ImGui::GetCursorPosX();
    ImGui::SetCursorPosX(left + std::max(0.0f, (width - 32.0f) / 2));
    const ImVec2 at = ImGui::GetCursorScreenPos();
    ImGui::Dummy(ImVec2(32.0f, 32.0f));
    icon_image(ImRect(at, ImVec2(at.x + 32.0f, at.y + 32.0f)), "signature", 32.0f,
               palette.text_muted);
    panel_gap(6.0f);
    ImGui::SetCursorPosX(left + std::max(0.0f, (width - text_size({13.0f}, text).x) / 2));
    panel_label({13.0f}, palette.text_secondary, text);
}

// The chevron, the verdict icon and the summary; true when the chevron
// was clicked.
bool signature_row(bool open, const Verdict& verdict, std::string_view summary,
                   const ThemePalette& palette) {
    const bool clicked = icon_button(open ? "chevron-down" : "chevron-right", 20.0f, false,
                                     tr(open ? "Collapse" : "Expand"))
                             .clicked;
    ImGui::SameLine();
    const ImVec2 at = ImGui::GetCursorScreenPos();
    // The dummy is as tall as the 20-point chevron button, and the 16-point icon sits 2 points
    // down in it, so the two are centred on one line.
    ImGui::Dummy(ImVec2(16.0f, 20.0f));
    icon_image(ImRect(ImVec2(at.x, at.y + 2.0f), ImVec2(at.x + 16.0f, at.y + 18.0f)), verdict.icon,
               16.0f, verdict.tint);
    ImGui::SameLine();
    panel_label({12.5f, FontFamily::SemiBold}, palette.text_primary, summary);
    return clicked;
}

// `open` is the state before the click, so an open row is closed and a closed one opened. Rows are
// remembered by field name, hence fields that share a name open and close together.
void toggle(std::vector<std::string>& expanded, const std::string& name, bool open) {
    if (open)
        std::erase(expanded, name);
    else
        expanded.push_back(name);
}

}  // namespace

// The pointers refer to elements of `signatures`, which must outlive the result and must not be
// resized meanwhile.
std::vector<const sign::SignatureInfo*> signature_rows(
    const std::vector<sign::SignatureInfo>& signatures) {
    std::vector<const sign::SignatureInfo*> rows;
    for (const sign::SignatureInfo& signature : signatures) rows.push_back(&signature);
    std::ranges::stable_sort(rows, [](const auto* a, const auto* b) {
        // When just one of the two is signed, that one goes first; the revision decides only
        // within a group. Unsigned, signed in revision 2, signed in revision 1 thus becomes
        // revision 1, revision 2, unsigned.
        if (a->is_signed != b->is_signed) return a->is_signed;
        return a->revision < b->revision;
    });
    return rows;
}

std::string signature_summary(const sign::SignatureInfo& signature) {
    // Handled first because an unsigned field's summary shows no revision.
    if (!signature.is_signed)
        return fill_placeholders(tr("Unsigned signature field: {name}"),
                                 {{"name", signature.field_name}});
    const std::string revision = std::to_string(signature.revision);
    // Each wording is a whole sentence with its own translation, so a language can order the
    // revision and the name as it needs. The name is read only when present: a certification in
    // revision 3 without one gives "Rev. 3: Certified by an unknown signer".
    if (signature.signed_by) {
        return fill_placeholders(tr(signature.certification ? "Rev. {rev}: Certified by {name}"
                                                            : "Rev. {rev}: Signed by {name}"),
                                 {{"rev", revision}, {"name", *signature.signed_by}});
    }
    return fill_placeholders(
        tr(signature.certification ? "Rev. {rev}: Certified by an unknown signer"
                                   : "Rev. {rev}: Signed by an unknown signer"),
        {{"rev", revision}});
}

std::vector<UnsignedRevision> unsigned_revisions(const std::vector<sign::SignatureInfo>& signatures,
                                                 const std::vector<std::uint64_t>& revision_ends) {
    std::vector<UnsignedRevision> rows;
    // Only a signed file has revisions worth telling apart here.
    if (!std::ranges::any_of(signatures, &sign::SignatureInfo::is_signed)) return rows;
    for (std::uint64_t i = 0; i < revision_ends.size(); ++i) {
        // The position in `revision_ends` gives the number, counted from 1. With ends 500, 900 and
        // 1200 and a signature in revision 2, the result is revision 1 ending at 500 and revision
        // 3 ending at 1200.
        const std::uint64_t revision = i + 1;
        const bool signed_one = std::ranges::any_of(signatures, [&](const auto& signature) {
            // The `is_signed` test is needed because an unsigned field also carries a revision
            // number, which must not hide that revision.
            return signature.is_signed && signature.revision == revision;
        });
        if (!signed_one) rows.push_back({revision, revision_ends[i]});
    }
    return rows;
}

namespace {

const std::vector<std::uint64_t>& listed_revision_ends(Panels& panels,
                                                       const engine::Session& session) {
    // The address of the saved bytes serves as the cache key, so the ends are worked out again
    // only when the session holds another buffer, not in every frame. The returned reference is to
    // the vector in `panels` and shows the new ends after such a refresh.
    if (panels.revisions_of != session.saved_bytes.get()) {
        panels.revisions_of = session.saved_bytes.get();
        panels.revision_ends = engine::saved_revision_ends(session);
    }
    return panels.revision_ends;
}

// "Rev. 2: Not signed" with a button that opens that revision.
void unsigned_revision_row(const UnsignedRevision& row, std::optional<SignatureRequest>& request,
                           const ThemePalette& palette) {
    panel_label(
        {12.5f, FontFamily::SemiBold}, palette.text_secondary,
        fill_placeholders(tr("Rev. {rev}: Not signed"), {{"rev", std::to_string(row.revision)}}));
    // The same indent as for the details of an open signature; it must be undone by the same
    // amount.
    ImGui::Indent(44.0f);
    if (dialog_button(tr("View this version"), false).clicked)
        request = signing::OpenSignedVersion{row.end, row.revision};
    ImGui::Unindent(44.0f);
    panel_gap(4.0f);
}

}  // namespace

void show_signatures_tab(PanelContext& context) {
    std::optional<SignatureRequest> request;
    if (dialog_button(tr("Validate all"), false).clicked) request = signing::ValidateAll{};
    panel_gap(6.0f);
    const std::vector<sign::SignatureInfo>* checked = context.session.signatures.if_ready();
    // Null means the check has not finished, while an empty vector means it found no signature
    // fields, so the two get different notes.
    if (!checked) {
        panel_note(context.palette, tr("Checking signatures…"));
    } else if (checked->empty()) {
        panel_note(context.palette, tr("This document has no signatures."));
    } else {
        const std::vector<sign::SignatureInfo>& signatures = *checked;
        std::vector<std::string>& expanded = context.panels.expanded_signatures;
        // One counter runs through both loops, so the revision rows get IDs different from the
        // signature rows although their buttons repeat.
        int row = 0;
        for (const sign::SignatureInfo* signature : signature_rows(signatures)) {
            ImGui::PushID(row++);
            // Read before the click is applied, so a toggled row shows or hides its details from
            // the next frame on.
            const bool open = std::ranges::find(expanded, signature->field_name) != expanded.end();
            if (signature_row(open, verdict(*signature), signature_summary(*signature),
                              context.palette))
                toggle(expanded, signature->field_name, open);
            if (open) {
                ImGui::Indent(44.0f);
                panel_gap(2.0f);
                signature_row_ui(*signature, request, context.palette);
                panel_gap(8.0f);
                ImGui::Unindent(44.0f);
            }
            ImGui::PopID();
        }
        // Reached only when there are signature fields, so the revision ends are not computed for
        // a document without them.
        const auto& ends = listed_revision_ends(context.panels, context.session);
        for (const UnsignedRevision& revision : unsigned_revisions(signatures, ends)) {
            ImGui::PushID(row++);
            unsigned_revision_row(revision, request, context.palette);
            ImGui::PopID();
        }
    }
    // Assigned in every frame, with or without a click, so an earlier request is replaced by an
    // empty one. If several buttons wrote to it in one frame, the last would win.
    context.requests.signature = std::move(request);
}

}  // namespace ts::ui
