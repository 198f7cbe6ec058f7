#pragma once
// The redaction tool's commands: marking the selected text, marking pages,
// Find text and redact, the marks' properties, applying and clearing the
// marks, and Sanitize.
#include <span>

#include "ui/redact_ui/redact_area.hpp"
#include "ui/requests/area_scope.hpp"

namespace ts::ui {

std::span<const AreaCommand<RedactArea>> redaction_commands();

}  // namespace ts::ui
