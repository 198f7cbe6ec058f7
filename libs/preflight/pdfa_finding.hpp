#pragma once
// One finding of the PDF/A check, and its text in the interface language.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts::preflight {

struct PdfaFinding {
    std::string_view clause;              // clause number of ISO 19005, a constant text
    std::string_view template_text;       // the English template, also the translation key
    std::optional<std::string> argument;  // the value for the template's "{}"
    std::string message;                  // the template filled in English
    std::optional<std::uint64_t> page;    // zero-based page index
    bool fixable = false;                 // whether the conversion removes the cause

    friend bool operator==(const PdfaFinding&, const PdfaFinding&) = default;
};

// English text in, text in the interface language out (the English text
// itself when there is no translation).
using TranslateFn = std::function<std::string(std::string_view english)>;

void push_finding(std::vector<PdfaFinding>& findings, std::string_view clause,
                  std::string_view template_text, std::optional<std::string> argument,
                  std::optional<std::uint64_t> page, bool fixable);

// The template translated, with the argument in its first "{}". The key is
// always the English template, never the filled message.
std::string preflight_finding_text(const PdfaFinding& finding, const TranslateFn& translate);

// `text` with only its first "{}" replaced by `value`.
std::string fill_first_placeholder(std::string_view text, std::string_view value);

}  // namespace ts::preflight
