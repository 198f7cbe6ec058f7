#pragma once
// The JavaScript entry points, which answer that scripts are off, and the
// command that detects form fields.
#include <string>
#include <string_view>
#include <vector>

#include "engine/engine.hpp"
#include "engine/session_records.hpp"
#include "ui/canvas/documents.hpp"

namespace ts::ui {

struct Documents;
struct EditScope;

inline constexpr std::string_view kScriptsOffText =
    "JavaScript is turned off (Preferences \xE2\x96\xB8 JavaScript)";

// The console's Run: echoes the trimmed input and answers that scripts are off.
void run_js_console_input(const Documents& documents, const std::string& input,
                          std::vector<std::string>& console_log);

// A form field's JavaScript action, activated on the page.
void run_field_script_action(const EditScope& scope, engine::DocumentId document,
                             std::string_view field);

// The command "form.detect": detection runs as an edit off the interface
// thread.
void detect_form_fields_command(const EditScope& scope);

}  // namespace ts::ui
