/*
 * Builds the lines in a fixed order, each only when its part of the report has something to say;
 * the number of removed field keys gets no line.
 */
#include "xfa/removal_report.hpp"

#include <fmt/format.h>
#include <fmt/ranges.h>

namespace ts::xfa {

std::vector<std::string> xfa_removal_report(const XfaRemovalReport& report) {
    std::vector<std::string> lines;
    if (!report.packet_names.empty()) {
        lines.push_back(fmt::format(
            "The XFA was taken out of the form: its {} packet(s) are gone from the saved file",
            fmt::join(report.packet_names, ", ")));
    }
    // None and zero differ: none means the values could not be compared and gives a warning, while
    // zero means no unshown value was found and gives no line.
    if (!report.values_not_shown) {
        lines.emplace_back(
            "The template could not be read, so data the fields didn't show may be gone with the "
            "XFA");
    } else if (*report.values_not_shown > 0) {
        lines.push_back(fmt::format(
            "{} value(s) the form's XFA data held that no field showed are gone with it",
            *report.values_not_shown));
    }
    // Both counts share one line, so one of them may read 0.
    if (report.script_buttons + report.image_fields > 0) {
        lines.push_back(
            fmt::format("{} button(s) that ran XFA scripts and {} image field(s) do "
                        "nothing now",
                        report.script_buttons, report.image_fields));
    }
    for (const std::string& warning : report.layout_warnings) {
        lines.push_back("Kept as laid out: " + warning);
    }
    if (report.usage_rights_removed) {
        lines.emplace_back("Extended reader features were removed (changing the form voids them)");
    }
    return lines;
}

}  // namespace ts::xfa
