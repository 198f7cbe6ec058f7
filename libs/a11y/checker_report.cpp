/*
 * Writes a checker report as an HTML string, from top to bottom in one pass. The statuses are
 * counted first, because the summary sentence and the list of counts come before the tables. Then
 * the results are gone through once for each category, and those that belong to it become table
 * rows. Translated texts, heading values and findings go through escape_html on their way into the
 * markup; the style sheet and the class names are constants and are added as they are.
 */
#include "a11y/checker_report.hpp"

#include <array>

#include "a11y/checker_rules.hpp"

namespace ts::a11y {
namespace {

// The .Failed and .Passed selectors must match the entries of kStatusClasses; Manual and Skipped
// have no rule here and keep the plain cell style.
constexpr std::string_view kStyleSheet =
    "body{font:14px/1.45 system-ui,sans-serif;margin:24px;color:#1d1d1f}h1{font-size:22px}"
    "h2{font-size:17px;margin-top:28px}table{border-collapse:collapse;width:100%}th,td{border:1px "
    "solid #ccc;padding:6px 8px;text-align:left;vertical-align:top}th{background:#f2f2f2}"
    ".Failed{color:#b3261e;font-weight:600}.Passed{color:#1e7b34}ul{margin:4px 0 "
    "0;padding-left:18px}\n";
// Pins the exact length, so an edit to the style sheet does not compile until this number is
// changed with it.
static_assert(kStyleSheet.size() == 359);

// Indexed by the numeric value of RuleStatus, as are the classes and the counts below. The words
// go through the translator, while the classes stay fixed so that the style sheet matches in every
// language.
constexpr std::array<std::string_view, 4> kStatusWords = {"Passed", "Failed", "Needs manual check",
                                                          "Skipped"};
constexpr std::array<std::string_view, 4> kStatusClasses = {"Passed", "Failed", "Manual",
                                                            "Skipped"};

// A value beyond the table is treated as the last entry, Skipped, which keeps the array accesses
// in range.
std::size_t status_index(RuleStatus status) {
    const auto index = static_cast<std::size_t>(status);
    return index < kStatusWords.size() ? index : kStatusWords.size() - 1;
}

}  // namespace

// Each input character is looked at once, so the ampersand of an entity just written is not
// escaped again. Because apostrophes stay, attribute values built from this must stand in double
// quotes. Bytes of multibyte UTF-8 characters pass through unchanged.
std::string escape_html(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

std::string write_accessibility_report(const CheckerReport& report, const ReportHeading& heading,
                                       const Translate& translate) {
    // Translates first and escapes afterwards, so markup in a translation shows up as text.
    const auto t = [&](std::string_view english) { return escape_html(translate(english)); };
    std::array<std::size_t, 4> counts{};
    for (const RuleResult& result : report.results) ++counts[status_index(result.status)];

    std::string html = "<!doctype html>\n<html lang=\"";
    html += escape_html(heading.language_code);
    html += "\"><head><meta charset=\"utf-8\"><title>";
    html += t("Accessibility Report");
    html += "</title>\n<style>\n";
    html += kStyleSheet;
    html += "</style></head><body>\n<h1>";
    html += t("Accessibility Report");
    html += "</h1>\n<p>" + t("Filename") + ": <b>" + escape_html(heading.file_name) + "</b><br>" +
            t("Report created") + ": " + escape_html(heading.date) + "</p>\n";
    html += "<h2>" + t("Summary") + "</h2>\n<p>";
    // The most serious outcome decides the sentence: failures, then manual checks, then skipped
    // rules. With 2 manual and 1 skipped it reads "Needs manual check: 2".
    if (counts[1] > 0) {
        html +=
            t("The checker found problems which may prevent the document from being fully "
              "accessible.");
    } else if (counts[2] > 0) {
        html += t("Needs manual check") + ": " + std::to_string(counts[2]);
    } else if (counts[3] > 0) {
        html += t("Skipped") + ": " + std::to_string(counts[3]);
    } else {
        html += t("The checker found no problems in this document.");
    }
    html += "</p>\n<ul>\n";
    // Display order by status index: manual, skipped, passed, failed.
    for (std::size_t status : {2, 3, 0, 1}) {
        html +=
            "<li>" + t(kStatusWords[status]) + ": " + std::to_string(counts[status]) + "</li>\n";
    }
    html += "</ul>\n<h2>" + t("Detailed Report") + "</h2>\n";
    for (std::uint8_t category = 0; category < kRuleCategoryCount; ++category) {
        html += "<h3>" + t(rule_category_name(category)) + "</h3>\n<table><tr><th>" +
                t("Rule Name") + "</th><th>" + t("Status") + "</th><th>" + t("Description") +
                "</th></tr>\n";
        // Rows keep the order of report.results within a category. A category without results
        // still gets its heading and a table with just the header row.
        for (const RuleResult& result : report.results) {
            // The range test has to come first: rule_category answers 0 for an unknown rule, which
            // would file it under the first category.
            if (result.rule >= kCheckerRuleCount || rule_category(result.rule) != category)
                continue;
            const std::size_t status = status_index(result.status);
            html += "<tr><td>" + t(rule_label(result.rule)) + "</td><td class=\"";
            html += kStatusClasses[status];
            html += "\">" + t(kStatusWords[status]) + "</td><td>" + t(rule_name(result.rule));
            if (!result.findings.empty()) {
                html += "<ul>";
                for (const CheckerFinding& finding : result.findings) {
                    // Escaping comes after the arguments are filled in, since they can hold text
                    // from the checked document, such as a field name.
                    html += "<li>" + escape_html(fill_finding_text(finding, translate)) + "</li>";
                }
                html += "</ul>";
            }
            html += "</td></tr>\n";
        }
        html += "</table>\n";
    }
    html += "</body></html>\n";
    return html;
}

}  // namespace ts::a11y
