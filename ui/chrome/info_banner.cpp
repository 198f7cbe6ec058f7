/*
 * Shows at most one message about the active state of a document, with buttons beside it. Data
 * runs one way in each frame: the session gives the facts, the facts choose the message, the
 * buttons fill in requests, and the requests are applied once drawing is done. The facts also
 * decide which actions the buttons are told about, so a fact can matter even when its message
 * loses to another.
 */
#include "ui/chrome/info_banner.hpp"

#include <imgui.h>

#include <algorithm>

#include "ui/canvas/banner_actions.hpp"
#include "ui/canvas/documents.hpp"
#include "ui/canvas/workspace.hpp"
#include "ui/chrome/workspace_mode.hpp"
#include "ui/command_rules/availability.hpp"
#include "ui/editing/overlay_rows.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/requests/requests.hpp"
#include "ui/theme/palette.hpp"

namespace ts::ui {

namespace {

constexpr float kBannerHeight = 32.0f;  // the button row's 28 points and a margin
constexpr float kMessageInset = 4.0f;

// A field the user fills in: buttons are pressed and signature fields are
// signed with a tool of their own, so a signed document is no form to fill.
bool filled_in(forms::FieldKind kind) {
    return kind != forms::FieldKind::PushButton && kind != forms::FieldKind::Signature;
}

// The summary has its own enum for field kinds, so the rule is repeated here and the two must be
// kept in step.
bool filled_in(inspect::InspectFieldKind kind) {
    return kind != inspect::InspectFieldKind::PushButton &&
           kind != inspect::InspectFieldKind::Signature;
}

}  // namespace

BannerFacts banner_facts(const engine::Session& session) {
    const inspect::StructureSummary& summary = session.structure.inspected;
    BannerFacts facts;
    facts.xfa_form = summary.xfa_needs_rendering.has_value() || session.xfa_layout.has_value();
    // One fillable field in either list is enough; the session's list and the summary's are both
    // searched.
    facts.form_fields =
        std::ranges::any_of(*session.form_fields,
                            [](const auto& f) { return filled_in(f.kind); }) ||
        std::ranges::any_of(summary.form_fields, [](const auto& f) { return filled_in(f.kind); });
    facts.secured = summary.encrypted || (session.document && session.document->security);
    // A file read by scanning for its objects has no cross-reference sections.
    facts.repaired = session.document && !session.document->file_bytes->empty() &&
                     session.document->xref_sections->empty();
    facts.scripts_not_run = session.scripts_off;
    // An empty problem means there is none to report, and banner_message then picks the plain XFA
    // text.
    if (facts.xfa_form) facts.xfa_problem = session.xfa_banner_note.value_or("");
    return facts;
}

std::optional<BannerMessage> banner_message(const BannerFacts& facts) {
    // The order of these checks is the priority, and the first match hides the rest. An encrypted
    // file with fillable fields shows the form message; while the form is being prepared, that one
    // is skipped and the secured message appears.
    if (facts.xfa_form && !facts.xfa_problem.empty())
        return BannerMessage{"This document contains an XFA form, but {problem}.", "file-code"};
    if (facts.xfa_form) return BannerMessage{"This document contains an XFA form.", "file-code"};
    if (facts.form_fields && !facts.preparing_form)
        return BannerMessage{"This document contains form fields you can fill in.",
                             "text-cursor-input"};
    if (facts.secured)
        return BannerMessage{"This document is secured, so some actions may be restricted.",
                             "lock"};
    if (facts.repaired)
        return BannerMessage{"This file was damaged and has been repaired.", "bandage"};
    if (facts.scripts_not_run)
        return BannerMessage{"The scripts of this document were not run.", "square-terminal"};
    return std::nullopt;
}

std::string banner_text(const BannerMessage& message, const BannerFacts& facts) {
    // Translation comes first so that the lookup uses the fixed text with {problem} still in it.
    return fill_placeholders(tr(message.text), {{"problem", facts.xfa_problem}});
}

void apply_banner_requests(const AreaScope& scope, std::size_t tab_index,
                           const BannerRequests& requests) {
    if (tab_index >= scope.documents.tabs.size()) return;
    DocumentTab& tab = scope.documents.tabs[tab_index];
    // The choice is stored in the default view as well as in this tab; the other open tabs are not
    // changed here.
    if (requests.highlight) {
        scope.documents.default_view.highlight_fields = *requests.highlight != 0;
        tab.highlight_fields = scope.documents.default_view.highlight_fields;
    }
    // There is one dialog request, so if several buttons were to ask in the same frame, the later
    // assignment wins: details over security, and the console over both.
    if (requests.security) scope.requests.dialog = DialogKind{Dialog::Properties, 2};
    if (requests.details) {
        scope.requests.dialog = DialogKind{Dialog::Properties, 4};
        // The next frame passes the new count to the buttons as details_shown.
        ++tab.banner_details_shown;
    }
    if (requests.console) scope.requests.dialog = DialogKind{Dialog::JsConsole, 0};
    if (requests.unlock) ask_permissions_password(scope.documents, scope.requests, std::nullopt);
}

void show_info_banner(const AreaScope& scope, std::size_t tab_index) {
    if (tab_index >= scope.documents.tabs.size()) return;
    DocumentTab& tab = scope.documents.tabs[tab_index];
    const engine::Session* session = tab_session(scope.documents, tab_index);
    if (!session || tab.banner_dismissed) return;
    BannerFacts facts = banner_facts(*session);
    // The session knows nothing of the workspace's mode, so this fact is added here, before the
    // message is chosen.
    facts.preparing_form = prepare_form_active(scope.workspace);
    const std::optional<BannerMessage> message = banner_message(facts);
    if (!message) return;

    const std::string text = banner_text(*message, facts);
    BannerRequests requests;
    // Turning the highlight off is a request with the value 0, so "no request" needs a value of
    // its own.
    constexpr std::uint8_t kNoRequest = 0xFF;
    std::uint8_t highlight = kNoRequest;
    BannerInputs inputs;
    inputs.message = text;
    inputs.icon = message->icon;
    // Several inputs point into the tab or at locals of this function, so they must not be kept
    // beyond this call.
    inputs.highlight_on = &tab.highlight_fields;
    inputs.dismissed = &tab.banner_dismissed;
    // An XFA form gets no highlight button even if it has fillable fields, and neither does a form
    // being prepared.
    inputs.offers_highlight = facts.form_fields && !facts.xfa_form && !facts.preparing_form;
    inputs.highlight_request = &highlight;
    inputs.scripts_not_run = facts.scripts_not_run;
    inputs.console_request = &requests.console;
    inputs.secured = facts.secured;
    inputs.security_request = &requests.security;
    inputs.session = session;
    inputs.unlock_request = &requests.unlock;
    inputs.repaired = facts.repaired ? 1 : 0;
    inputs.details_shown = tab.banner_details_shown;
    inputs.details_request = &requests.details;

    ImGui::PushID("info-banner");
    const ImVec2 start = ImGui::GetCursorScreenPos();
    const float width = ImGui::GetContentRegionAvail().x;
    // Reserves the row's height in the layout; the cursor then goes back so that the buttons and
    // the message are drawn over it.
    ImGui::Dummy({0, kBannerHeight});  // the row the buttons share
    ImGui::SetCursorScreenPos(start);
    show_banner_actions(inputs);
    if (highlight != kNoRequest) requests.highlight = highlight;
    // The message takes what the buttons left, never less than nothing; its
    // wrapped lines make the banner taller.
    const float left_of_buttons = ImGui::GetItemRectMin().x;
    // With the row starting at 100, 600 wide, and the buttons at 500, the message gets 500 - 100 -
    // 4 = 396 points.
    const float message_width =
        std::max(0.0f, std::min(left_of_buttons, start.x + width) - start.x - kMessageInset);
    float bottom = start.y + kBannerHeight;
    ImGui::SetCursorScreenPos({start.x + kMessageInset, start.y});
    ImGui::PushStyleVar(ImGuiStyleVar_CellPadding, ImVec2(0, 0));
    // A table's column is the area whose width the message line wraps in.
    if (message_width >= 1.0f &&
        ImGui::BeginTable("message", 1, ImGuiTableFlags_None, ImVec2(message_width, 0))) {
        // The width check before this matters because BeginTable takes a width of 0 as all the
        // space available, which would put the message under the buttons.
        ImGui::TableNextColumn();
        const ThemePalette palette = theme_palette(ImGui::GetCurrentContext());
        banner_message_line(message->icon, palette.accent, text, palette, kBannerHeight);
        ImGui::EndTable();
        // After EndTable the last item is the table itself, so its lower edge includes the wrapped
        // lines.
        bottom = std::max(bottom, ImGui::GetItemRectMax().y);
    }
    // Stands outside the branch because the style was pushed whether or not the table opened.
    ImGui::PopStyleVar();
    // Whatever follows starts at the left edge, below the taller of the button row and the
    // message.
    ImGui::SetCursorScreenPos({start.x, bottom});
    ImGui::PopID();

    // Tab and dialog state change only now, with ImGui's style and ID stacks restored.
    apply_banner_requests(scope, tab_index, requests);
}

}  // namespace ts::ui
