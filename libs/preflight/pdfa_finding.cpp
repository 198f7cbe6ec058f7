/*
 * Stores findings of the check and makes their text. The English message is filled at once when a
 * finding is pushed, while the translated text is made on request from the kept template and
 * argument, both through the same replacement of the first placeholder.
 */
#include "preflight/pdfa_finding.hpp"

#include <algorithm>

namespace ts::preflight {

void push_finding(std::vector<PdfaFinding>& findings, std::string_view clause,
                  std::string_view template_text, std::optional<std::string> argument,
                  std::optional<std::uint64_t> page, bool fixable) {
    std::string message =
        argument ? fill_first_placeholder(template_text, *argument) : std::string(template_text);
    // The argument is moved away here, so the message has to be built from it beforehand.
    findings.push_back(
        PdfaFinding{clause, template_text, std::move(argument), std::move(message), page, fixable});
}

std::string preflight_finding_text(const PdfaFinding& finding, const TranslateFn& translate) {
    std::string text = translate(finding.template_text);
    if (!finding.argument) return text;
    return fill_first_placeholder(text, *finding.argument);
}

std::string fill_first_placeholder(std::string_view text, std::string_view value) {
    const std::size_t at = text.find("{}");
    if (at == std::string_view::npos) return std::string(text);
    std::string result;
    // The subtraction can't wrap: a found "{}" means text holds at least two characters.
    result.reserve(std::max<std::size_t>(32, text.size() - 2 + value.size()));
    result.append(text.substr(0, at));
    result.append(value);
    result.append(text.substr(at + 2));
    return result;
}

}  // namespace ts::preflight
