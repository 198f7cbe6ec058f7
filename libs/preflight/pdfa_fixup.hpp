#pragma once
// Converting a document toward PDF/A-2b or 3b in place: what the check
// reports as fixable is removed or added, and the check runs again.
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "preflight/pdfa_finding.hpp"
#include "preflight/pdfa_level.hpp"

namespace ts::preflight {

struct PdfaFixupResult {
    std::vector<std::string> report;    // one English line per change, in step order
    std::vector<PdfaFinding> findings;  // what the check finds afterwards
};

// Fails with "no catalog" when the trailer's /Root is no reference, and with
// the non-dictionary error where an object it must change is none. Changes
// made before a failure stay in the document.
cos::PdfResult<PdfaFixupResult> run_pdfa_fixup(cos::Document& document, PdfaLevel level);

}  // namespace ts::preflight
