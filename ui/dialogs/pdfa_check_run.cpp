/*
 * Packages a PDF/A check as a tool run whose worker works on its own copy of the document and
 * whose failure turns into an empty optional.
 */
#include "ui/dialogs/pdfa_check_run.hpp"

#include <string>

namespace ts::ui {

PdfaCheckRun start_pdfa_check(const PdfaCheckBody& body, const cos::Document& document,
                              std::uint8_t level, std::function<void()> wake) {
    using Findings = std::optional<std::vector<preflight::PdfaFinding>>;
    // The capture copies the document on the calling thread, before the worker starts.
    auto run = [body, copy = cos::copy_document(document),
                level = level == 1 ? preflight::PdfaLevel::A3b : preflight::PdfaLevel::A2b](
                   const ToolRunReporter<std::monostate, Findings>&) -> Findings {
        return body(copy, level);
    };
    return start_tool_run<std::monostate, Findings>(
        "tessolan-pdfa-check", std::move(run), [](std::string) { return Findings{}; },
        std::move(wake));
}

}  // namespace ts::ui
