/*
 * Copies the document on the calling thread and hands the copy to a named background run, whose
 * failure turns into a logged warning and an empty result.
 */
#include "ui/a11y_ui/checker_run.hpp"

#include <string>

#include "base/log.hpp"

namespace ts::ui {

AccessibilityCheckRun start_accessibility_check(const AccessibilityCheckBody& body,
                                                const cos::Document& document,
                                                const a11y::CheckerOptions& options,
                                                std::function<void()> wake) {
    using Results = std::optional<std::vector<a11y::RuleResult>>;
    // The copy is made while the closure is built, before the run starts, so later edits to
    // `document` can't reach the worker.
    auto run = [body, copy = cos::copy_document(document),
                options](const ToolRunReporter<std::monostate, Results>&) -> Results {
        return body(copy, options).results;
    };
    const auto failure = [](std::string text) -> Results {
        base::logf(base::LogLevel::warn, "tessolan::a11y", "accessibility check failed: {}", text);
        return std::nullopt;
    };
    return start_tool_run<std::monostate, Results>("tessolan-a11y-check", std::move(run), failure,
                                                   std::move(wake));
}

}  // namespace ts::ui
