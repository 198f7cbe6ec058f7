#pragma once
// The PDF/A-2b and 3b check: every place where a document breaks one of the
// rules this program knows, keyed by the clause of ISO 19005.
#include <string_view>
#include <vector>

#include "cos/document.hpp"
#include "preflight/pdfa_finding.hpp"
#include "preflight/pdfa_level.hpp"

namespace ts::preflight {

// The finding of metadata that does not identify the file as the level.
inline constexpr std::string_view kUnidentifiedTemplate =
    "The metadata doesn't identify the file as {}";

// Reads the document and never fails: what cannot be read counts as absent.
// Findings come in rule order, each (clause, message, page) once.
std::vector<PdfaFinding> check_pdfa(const cos::Document& document, PdfaLevel level);

}  // namespace ts::preflight
