/*
 * Draws the PDF/A dialog and drives its two actions, verifying and converting, through one
 * PdfaDialogState. Verify starts a worker check stamped with session id, edit count and level;
 * take_pdfa_check collects the result while the body is drawn and drops it if the stamp no longer
 * matches. Converting is only flagged during drawing: the before_close hook spends the flag,
 * applies the edit and, once that lands, runs the same verification, this time with a notice of
 * what remains. Changing the level or reopening the dialog discards the findings.
 */
#include "ui/dialogs/pdfa_dialog.hpp"

#include <imgui.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "ui/canvas/documents.hpp"
#include "ui/editing/apply_edit.hpp"
#include "ui/i18n/placeholders.hpp"
#include "ui/i18n/translate.hpp"
#include "ui/requests/requests.hpp"
#include "ui/shell/shell_context.hpp"
#include "ui/toolkit/text.hpp"
#include "ui/widgets/footer_button_row.hpp"
#include "ui/widgets/inset_frame.hpp"
#include "ui/widgets/notice.hpp"
#include "ui/widgets/prompt_card.hpp"
#include "ui/widgets/spinner.hpp"

namespace ts::ui {

namespace {

const FontId kText{13.0f};
const FontId kSmall{11.5f};

// Null without an active tab and also when the tab's session is not found, so one test covers
// both; whether the session holds an editable document is a separate test callers make.
const engine::Session* active_session(const Documents& documents) {
    const DocumentTab* tab = active_document_tab(documents);
    return tab ? session_of(documents, tab->document_id) : nullptr;
}

// Reads the document once per id and edit count: with {id, 4} recorded, frames at count 4 reuse
// the result and count 5 reads again. The reference points into `state`, so the next call can
// change what it shows.
const preflight::DeclaredConformance& declared_of(const Documents& documents,
                                                  PdfaDialogState& state) {
    const engine::Session* session = active_session(documents);
    if (session == nullptr || !session->document) {
        state.declared = {};
        state.declared_for.reset();
        return state.declared;
    }
    const std::pair read{session->id, session->edit_count};
    if (state.declared_for != read) {
        state.declared = preflight::read_declared_conformance(*session->document);
        state.declared_for = read;
    }
    return state.declared;
}

std::string joined(const std::vector<std::string>& parts) {
    std::string text;
    for (const std::string& part : parts) {
        if (!text.empty()) text += ", ";
        text += part;
    }
    return text;
}

void pdfa_level_row(std::uint8_t& level) {
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(imgui_text(tr("Conformance level:")).c_str());
    ImGui::SameLine();
    ImGui::SetNextItemWidth(160.0f);
    const std::string shown(pdfa_level_name(level));
    if (ImGui::BeginCombo("##pdfa-level", shown.c_str())) {
        for (std::uint8_t choice = 0; choice < 2; ++choice) {
            const std::string name(pdfa_level_name(choice));
            if (ImGui::Selectable(name.c_str(), choice == level)) level = choice;
        }
        ImGui::EndCombo();
    }
}

// Shows one of four states, and the order decides: a running check hides everything else, no
// findings at all means unverified, and an empty list reads as conforming. The last two must not
// be confused.
void pdfa_findings_view(const PdfaDialogState& state, const ThemePalette& palette) {
    InsetFrame frame("pdfa-findings", palette, 260.0f, 120.0f);
    if (!frame.visible()) return;
    const std::string level(pdfa_level_name(state.level));
    if (state.check) {
        spinner();
        ImGui::SameLine();
        card_label(tr("Checking the document…"), kText, palette.text_primary);
        return;
    }
    if (!state.findings) {
        card_text(tr("Verify to see what the document needs."), kText, palette.text_secondary);
        return;
    }
    if (state.findings->empty()) {
        card_text(fill_placeholders(tr("No problems found: the document conforms to {level}."),
                                    {{"level", level}}),
                  kText, palette.text_primary);
        return;
    }
    const auto translate = [](std::string_view english) { return std::string(tr(english)); };
    for (const preflight::PdfaFinding& finding : *state.findings) {
        std::string text = preflight::preflight_finding_text(finding, translate);
        // Pages are counted from 0 in a finding, so page 0 is shown as page 1.
        if (finding.page) {
            text = fill_placeholders(tr("{finding} (page {p})"),
                                     {{"finding", text}, {"p", std::to_string(*finding.page + 1)}});
        }
        card_text(text, kText, palette.text_primary);
        const std::string clause =
            fill_placeholders(finding.fixable ? std::string_view("ISO 19005 {clause}")
                                              : tr("ISO 19005 {clause} \xC2\xB7 not fixable here"),
                              {{"clause", std::string(finding.clause)}});
        card_text(clause, kSmall, palette.text_secondary);
    }
}

// Two findings, one of them the missing identification, leave `remaining` at 1 and pick the
// singular sentence; three leave 2 and pick the plural one with {n}.
void show_converted_notice(const std::vector<preflight::PdfaFinding>& findings,
                           std::uint8_t level_byte, NoticeState& notice) {
    const std::string level(pdfa_level_name(level_byte));
    if (findings.empty()) {
        set_notice_text(notice,
                        fill_placeholders(tr("The document now conforms to {level}; save it "
                                             "to keep the changes"),
                                          {{"level", level}}));
        return;
    }
    // The conversion leaves the identification out while anything else
    // remains: that finding follows from the others and is not counted.
    const auto remaining = static_cast<std::size_t>(
        std::ranges::count_if(findings, [](const preflight::PdfaFinding& finding) {
            return finding.template_text != preflight::kUnidentifiedTemplate;
        }));
    if (remaining <= 1) {
        set_notice_text(notice,
                        fill_placeholders(tr("Fixed what could be fixed; 1 problem remains, "
                                             "so the file does not claim {level}"),
                                          {{"level", level}}));
    } else {
        set_notice_text(notice,
                        fill_placeholders(tr("Fixed what could be fixed; {n} problems remain, "
                                             "so the file does not claim {level}"),
                                          {{"n", std::to_string(remaining)}, {"level", level}}));
    }
}

// The notice reads the list before it is moved into the state; the other way round it would read a
// moved-from list.
void show_findings(PdfaDialogState& state, std::vector<preflight::PdfaFinding> findings,
                   bool after_conversion, NoticeState& notice) {
    if (after_conversion) show_converted_notice(findings, state.level, notice);
    state.findings = std::move(findings);
}

}  // namespace

// Any byte but 1 is the A-2b level, the same split that start_pdfa_check and the conversion edit
// make.
std::string_view pdfa_level_name(std::uint8_t level) {
    return level == 1 ? "PDF/A-3b" : "PDF/A-2b";
}

std::string declared_conformance_text(const preflight::DeclaredConformance& declared) {
    std::vector<std::string> shown;
    if (declared.pdfa) {
        std::string letters = declared.pdfa->second;
        // std::tolower is undefined for most negative values, which a plain char can hold, so the
        // cast to unsigned char comes first.
        for (char& c : letters) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        shown.push_back("PDF/A-" + std::to_string(declared.pdfa->first) + letters);
    }
    if (declared.pdfua_part) shown.push_back("PDF/UA-" + std::to_string(*declared.pdfua_part));
    return joined(shown);
}

void verify_pdfa(const Documents& documents, PdfaDialogState& state, const PdfaWork& work,
                 bool after_conversion) {
    if (active_document_tab(documents) == nullptr) return;
    state.notes.clear();
    const engine::Session* session = active_session(documents);
    if (session == nullptr || !session->document) {
        forget_pdfa_findings(state);
        show_findings(state, {}, after_conversion, work.notice);
        return;
    }
    const PdfaCheckFor checked{session->id, session->edit_count, state.level};
    // The same stamp means the running check already answers this request, so a second Verify
    // starts nothing. The |= keeps a notice owed to a conversion: true stays true when a plain
    // Verify joins.
    if (state.check && state.check->checked == checked) {
        state.check->after_conversion |= after_conversion;
    } else {
        // A check for another stamp is moved to dropped_checks first; emplace alone would destroy
        // its run while the thread may still work.
        forget_pdfa_findings(state);
        state.check.emplace(checked, after_conversion,
                            start_pdfa_check(state.check_body, *session->document, state.level,
                                             work.wake));
    }
    if (work.synchronous) {
        wait_for_tool_run(state.check->run, std::nullopt);
        take_pdfa_check(documents, state, work.notice);
    }
}

void take_pdfa_check(const Documents& documents, PdfaDialogState& state, NoticeState& notice) {
    // Comes before the early return, because dropped runs have to be reaped even when no current
    // check exists.
    let_go_of_ended_runs(state.dropped_checks);
    if (!state.check) return;
    // `result` is an optional in an optional: the outer one says the run has ended, the inner one
    // that the check succeeded.
    auto ended = take_tool_run_state(state.check->run);
    if (!ended.result) return;
    // Both values are copied out because reset destroys them. The reset precedes the comparison so
    // that a stale result also ends the "Checking" display.
    const PdfaCheckFor checked = state.check->checked;
    const bool after_conversion = state.check->after_conversion;
    state.check.reset();
    const engine::Session* session = active_session(documents);
    // Picking a level drops the check by itself, but switching tabs or landing an edit does not;
    // this comparison catches those.
    if (session == nullptr ||
        PdfaCheckFor{session->id, session->edit_count, state.level} != checked)
        return;
    if (!*ended.result) {
        state.findings.reset();  // a check that failed verified nothing
        return;
    }
    show_findings(state, std::move(**ended.result), after_conversion, notice);
}

void forget_pdfa_findings(PdfaDialogState& state) {
    state.findings.reset();
    // Its thread cannot be stopped midway: it ends unseen.
    if (state.check) state.dropped_checks.push_back(std::move(state.check->run));
    // Moving the run out leaves the optional engaged, and an engaged one would still show as
    // checking.
    state.check.reset();
}

void pdfa_body(const Documents& documents, PdfaDialogState& state, const PdfaWork& work,
               DialogFrame& frame, const ThemePalette& palette) {
    card_text("PDF/A", semibold_font(18.0f), palette.text_primary);
    vertical_gap(6.0f);
    const preflight::DeclaredConformance& declared = declared_of(documents, state);
    std::string shown = declared_conformance_text(declared);
    if (shown.empty()) shown = tr("none");
    card_text(fill_placeholders(tr("Declared conformance: {shown}"), {{"shown", shown}}), kText,
              palette.text_primary);
    if (!declared.output_conditions.empty()) {
        card_text(fill_placeholders(tr("Output intent: {list}"),
                                    {{"list", joined(declared.output_conditions)}}),
                  kText, palette.text_secondary);
    }
    vertical_gap(6.0f);
    // The row writes the level straight into the state, so the old value is kept to notice a
    // change. This goes before take_pdfa_check: a check for the old level must not deliver
    // findings in the frame that changed it.
    const std::uint8_t level = state.level;
    pdfa_level_row(state.level);
    if (state.level != level) forget_pdfa_findings(state);
    take_pdfa_check(documents, state, work.notice);
    vertical_gap(6.0f);
    pdfa_findings_view(state, palette);
    vertical_gap(10.0f);
    constexpr std::array<std::string_view, 2> kFurther{"Verify", "Close"};
    const std::optional<std::string_view> clicked = footer_button_row("Save as PDF/A", kFurther);
    if (clicked == "Verify") verify_pdfa(documents, state, work);
    if (clicked == "Save as PDF/A") state.convert_confirmed = true;
    if (clicked == "Close") frame.close_requested = true;
}

namespace {

void pdfa_dialog(PdfaDialogState& state, const AreaScope& scope, DialogFrame& frame,
                 ShellContext& context) {
    pdfa_body(scope.documents, state,
              {scope.notice, repaint_from_worker(context.weak_from_this()),
               scope.synchronous_work},
              frame, theme_palette(context.imgui()));
}

// The verdict is the converted document's: its check starts once the edit
// has landed, and a refused or cancelled conversion has none.
void convert_when_confirmed(PdfaDialogState& state, const AreaScope& scope, DialogFrame&) {
    const DocumentTab* tab = active_document_tab(scope.documents);
    // The exchange stands left of ||, so the flag is spent even without a tab and one click
    // converts at most once.
    if (!std::exchange(state.convert_confirmed, false) || !tab) return;
    // `state` is captured by reference and has to outlive the edit, which may land in a later
    // frame; the scope is not captured, as landing brings its own in `landed`.
    apply_edit(scope.edit_scope(), engine::edits::SaveAsPdfA{state.level == 1},
               [&state, document = tab->document_id,
                synchronous = scope.synchronous_work](const EditScope& landed) {
                   const DocumentTab* shown = active_document_tab(landed.documents);
                   // verify_pdfa looks at the active tab, so if the user has moved to another
                   // document meanwhile, it would give the verdict of the wrong one.
                   if (!shown || shown->document_id != document) return;
                   verify_pdfa(landed.documents, state,
                               {landed.notice, repaint_from_worker(landed.shell), synchronous},
                               true);
               });
}

// Earlier findings go, but the level last picked stays.
bool open_pdfa_dialog(PdfaDialogState& state, const AreaScope& scope, const TargetPages&) {
    forget_pdfa_findings(state);
    scope.requests.dialog = DialogKind{Dialog::PdfA, 0};
    return true;
}

constexpr AreaCommand<PdfaDialogState> kPdfaCommands[] = {
    {"standards.pdfa", open_pdfa_dialog},
};

constexpr DialogEntry<PdfaDialogState> kPdfaDialogs[] = {
    {.kind = Dialog::PdfA, .draw = pdfa_dialog, .before_close = convert_when_confirmed},
};

}  // namespace

std::span<const AreaCommand<PdfaDialogState>> pdfa_commands() { return kPdfaCommands; }
std::span<const DialogEntry<PdfaDialogState>> pdfa_dialogs() { return kPdfaDialogs; }

}  // namespace ts::ui
