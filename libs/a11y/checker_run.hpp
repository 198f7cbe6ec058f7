#pragma once
// The accessibility checker: one run over a document with the chosen pages
// and rules, giving a result for each of the 32 rules. Reads the document
// and never changes it; never fails (what cannot be read counts as absent).
#include "a11y/checker_findings.hpp"
#include "a11y/checker_rules.hpp"
#include "cos/document.hpp"

namespace ts::a11y {

CheckerReport run_accessibility_checker(const cos::Document& document,
                                        const CheckerOptions& options);

}  // namespace ts::a11y
