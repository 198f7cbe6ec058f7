#pragma once
// The accessibility report: a checker run's results as one self-contained
// HTML page, every human-readable text translated by the caller's function
// and everything placed in the markup escaped.
#include <string>
#include <string_view>

#include "a11y/checker_findings.hpp"

namespace ts::a11y {

struct ReportHeading {
    std::string file_name;
    std::string date;  // as 2024-03-07
    std::string language_code;
};

std::string write_accessibility_report(const CheckerReport& report, const ReportHeading& heading,
                                       const Translate& translate);

// "&", "<", ">" and double quotes as entities; apostrophes stay.
std::string escape_html(std::string_view text);

}  // namespace ts::a11y
