/*
 * Turns the outcome of content-removing edits into info-level log lines under one shared target,
 * each beginning with the file's name. The functions only format what they are given and keep no
 * state, so they can be called in any order once an edit has finished or been refused.
 */
#include "engine/removal_log.hpp"

#include <fmt/format.h>

#include <string>

#include "base/log.hpp"

namespace ts::engine {
namespace {

constexpr std::string_view kTarget = "tessolan_engine::removals";

}  // namespace

// Writes one summary line, then a further line for each entry of removed_whole. The counts are
// matched to the text by position alone, so the argument order must follow the wording.
void log_redactions_applied(std::string_view file_name, const redact::RedactionReport& report) {
    base::logf(base::LogLevel::info, kTarget,
               "{}: applied {} redaction mark(s) on {} page(s): removed {} glyph(s), {} path(s), "
               "{} image(s) whole, {} form(s), {} annotation(s) and {} form field(s); blanked "
               "{} image(s) under the marks; clipped {} path(s)",
               file_name, report.marks_applied, report.pages_with_marks, report.glyphs_removed,
               report.paths_removed, report.images_removed, report.forms_removed,
               report.annotations_removed, report.fields_removed, report.images_redacted,
               report.paths_clipped);
    for (const std::string& line : report.removed_whole)
        base::logf(base::LogLevel::info, kTarget, "{}: redaction took more than marked: {}",
                   file_name, line);
}

void log_hidden_information_removed(std::string_view file_name,
                                    std::span<const redact::HiddenInfoCount> removed) {
    std::string items;
    for (const redact::HiddenInfoCount& item : removed) {
        // The separator goes before every item but the first, giving text of the form "label 3,
        // label 2".
        if (!items.empty()) items += ", ";
        items += fmt::format("{} {}", redact::hidden_info_label(item.kind), item.count);
    }
    // An empty list still writes a line, so the log shows that the removal ran.
    base::logf(base::LogLevel::info, kTarget, "{}: removed hidden information: {}", file_name,
               items.empty() ? "nothing was found" : items);
}

// Logs the report lines first, then each finding the conversion left, with its clause. With both
// lists empty nothing is written.
void log_pdfa_conversion(std::string_view file_name, const preflight::PdfaFixupResult& result) {
    for (const std::string& line : result.report) {
        base::logf(base::LogLevel::info, kTarget, "{}: PDF/A conversion: {}", file_name, line);
    }
    for (const preflight::PdfaFinding& finding : result.findings) {
        base::logf(base::LogLevel::info, kTarget, "{}: PDF/A conversion left {} ({})", file_name,
                   finding.message, finding.clause);
    }
}

void log_refusal(std::string_view file_name, std::string_view what, std::string_view reason) {
    base::logf(base::LogLevel::info, kTarget, "{}: {} refused: {}", file_name, what, reason);
}

}  // namespace ts::engine
