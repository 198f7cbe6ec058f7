#pragma once
// The PDF/A dialog: what the active document declares, the level to aim
// for, verifying against it and converting to it (one undoable edit); and
// its command, which opens it unverified.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "preflight/declared_conformance.hpp"
#include "preflight/pdfa_check.hpp"
#include "preflight/pdfa_finding.hpp"
#include "ui/dialogs/pdfa_check_run.hpp"
#include "ui/requests/area_scope.hpp"
#include "ui/theme/palette.hpp"
#include "ui/widgets/notice.hpp"

namespace ts::ui {

struct Documents;

struct PdfaDialogState {
    std::uint8_t level = 0;  // 0 PDF/A-2b, 1 PDF/A-3b
    // None until a verification has run for the level shown.
    std::optional<std::vector<preflight::PdfaFinding>> findings;
    std::vector<std::string> notes;  // verification empties it
    // Read again only when the document or its edit counter changes.
    preflight::DeclaredConformance declared;
    std::optional<std::pair<engine::DocumentId, std::uint64_t>> declared_for;
    std::optional<PdfaCheck> check;            // while a verification runs
    std::vector<PdfaCheckRun> dropped_checks;  // no longer wanted, not yet ended
    PdfaCheckBody check_body = preflight::check_pdfa;
    bool convert_confirmed = false;  // "Save as PDF/A" of this frame
};

// What a verification needs of the App.
struct PdfaWork {
    NoticeState& notice;
    std::function<void()> wake;  // a frame, asked for from the worker
    bool synchronous = false;    // the frame waits for the check (headless runs, tests)
};

// "PDF/A-2b" or "PDF/A-3b".
std::string_view pdfa_level_name(std::uint8_t level);

// "PDF/A-" with the part and lower-case conformance, then "PDF/UA-" and its
// part, joined with ", "; empty when nothing is declared.
std::string declared_conformance_text(const preflight::DeclaredConformance& declared);

// With a document tab: starts the check of the active document at the level
// (without an editable document the findings are an empty list at once);
// the notes are emptied. After the conversion edit the findings come with
// the notice of what remains.
void verify_pdfa(const Documents& documents, PdfaDialogState& state, const PdfaWork& work,
                 bool after_conversion = false);

// Each frame: takes in the check that has ended. Its findings are shown only
// while the active document, its edits and the level are those it checked.
void take_pdfa_check(const Documents& documents, PdfaDialogState& state, NoticeState& notice);

// Unverified again; a check still running is no longer wanted.
void forget_pdfa_findings(PdfaDialogState& state);

// "Save as PDF/A" only records the choice; the conversion edit runs after
// the window (a refused edit stops after the refusal's notice).
void pdfa_body(const Documents& documents, PdfaDialogState& state, const PdfaWork& work,
               DialogFrame& frame, const ThemePalette& palette);

std::span<const AreaCommand<PdfaDialogState>> pdfa_commands();
std::span<const DialogEntry<PdfaDialogState>> pdfa_dialogs();

}  // namespace ts::ui
