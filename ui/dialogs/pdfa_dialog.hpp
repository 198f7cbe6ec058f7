#pragma once
// The PDF/A dialog: what the active document declares, the level to aim
// for, verifying against it and converting to it (one undoable edit).
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.hpp"
#include "preflight/declared_conformance.hpp"
#include "preflight/pdfa_finding.hpp"
#include "ui/dialogs/dialog_outcome.hpp"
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
};

// "PDF/A-2b" or "PDF/A-3b".
std::string_view pdfa_level_name(std::uint8_t level);

// "PDF/A-" with the part and lower-case conformance, then "PDF/UA-" and its
// part, joined with ", "; empty when nothing is declared.
std::string declared_conformance_text(const preflight::DeclaredConformance& declared);

// With a document tab: the findings of the active document at the level
// (none listed without an editable document); the notes are emptied.
void verify_pdfa(const Documents& documents, PdfaDialogState& state);
// After the conversion edit at the level: a verification and the notice of
// what remains.
void verify_converted_pdfa(const Documents& documents, PdfaDialogState& state, NoticeState& notice);

// "Save as PDF/A" only records the choice; the outcome step runs the
// conversion edit (a refused edit stops after the refusal's notice).
void pdfa_body(const Documents& documents, PdfaDialogState& state, DialogOutcome& outcome,
               const ThemePalette& palette);

}  // namespace ts::ui
