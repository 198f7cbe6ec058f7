// Arbitrary bytes opened as a PDF and checked with every rule; the report
// must hold 32 results with bounded findings, leave the document unchanged,
// and its HTML page must keep its own markup whatever the document holds.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "a11y/checker_report.hpp"
#include "a11y/checker_run.hpp"
#include "cos/open.hpp"

namespace {

using namespace ts;

constexpr std::size_t kMaxInput = 64 * 1024;

void check(bool condition) {
    if (!condition) std::abort();
}

std::size_t occurrences(const std::string& text, std::string_view part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
        ++count;
    }
    return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > kMaxInput) return 0;
    const cos::SharedBytes bytes = cos::share_bytes(cos::Bytes(data, data + size));
    auto document =
        cos::load_document(bytes, cos::OpenCredentials::password(), cos::kFullDecodeLimit);
    if (!document) return 0;
    const std::size_t changed = document->changed_objects.size();

    a11y::CheckerOptions options;
    for (std::uint8_t rule = 0; rule < a11y::kCheckerRuleCount; ++rule) options.rules.insert(rule);
    const a11y::CheckerReport report = a11y::run_accessibility_checker(*document, options);
    check(document->changed_objects.size() == changed);
    check(report.results.size() == a11y::kCheckerRuleCount);
    std::size_t findings = 0;
    for (std::size_t i = 0; i < report.results.size(); ++i) {
        const a11y::RuleResult& result = report.results[i];
        check(result.rule == i);
        check(result.findings.size() <= a11y::FINDING_LIMIT + 1);
        check(result.findings.empty() == (result.status != a11y::RuleStatus::Failed));
        findings += result.findings.size();
    }

    const a11y::Translate english = [](std::string_view text) { return std::string(text); };
    const std::string html =
        a11y::write_accessibility_report(report, {"<file>", "2024-03-07", "en"}, english);
    // Outside text is escaped, so the markup's own elements are all there is.
    check(occurrences(html, "<li>") == findings + 4);
    check(occurrences(html, "<tr>") == a11y::kCheckerRuleCount + 7);
    check(occurrences(html, "<ul>") == occurrences(html, "</ul>"));
    check(html.ends_with("</body></html>\n"));
    return 0;
}
