#pragma once
// The accessibility checker on a worker, over a copy of the document, so
// that a long file keeps the frames coming and the document can change
// meanwhile. Its results count only for the document and edit it was
// started for; a check no longer wanted runs to its end, unseen, and is let
// go of.
#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

#include "a11y/checker_findings.hpp"
#include "a11y/checker_rules.hpp"
#include "cos/document.hpp"
#include "engine/engine.hpp"
#include "ui/tool_run/tool_run.hpp"

namespace ts::ui {

// None when the checker failed.
using AccessibilityCheckRun = ToolRun<std::monostate, std::optional<std::vector<a11y::RuleResult>>>;

// What runs on the worker; tests put a held one in.
using AccessibilityCheckBody =
    std::function<a11y::CheckerReport(const cos::Document&, const a11y::CheckerOptions&)>;

// The full check, or the search for untagged content.
enum class AccessibilityCheckKind : std::uint8_t { Full, Untagged };

struct AccessibilityCheck {
    engine::DocumentId document = 0;
    std::uint64_t edit_count = 0;
    AccessibilityCheckKind kind = AccessibilityCheckKind::Full;
    a11y::CheckerOptions options;
    bool report_after = false;  // the report waits for these results
    AccessibilityCheckRun run;
};

// Starts `body` on a copy of `document`; `wake` asks for a frame once it ends.
AccessibilityCheckRun start_accessibility_check(const AccessibilityCheckBody& body,
                                                const cos::Document& document,
                                                const a11y::CheckerOptions& options,
                                                std::function<void()> wake);

}  // namespace ts::ui
