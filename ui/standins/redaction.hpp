#pragma once
// Stand-in for the redaction tool's mark preferences until the tool lands:
// the stored object (settings member "redact_prefs") is kept as read and
// written back unchanged.
#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "ui/settings/json_tree.hpp"

namespace ts::ui {

struct RedactPrefs {
    std::optional<JsonValue> stored;  // none: the tool's defaults
};

// Any object is kept; the real reader checks each member.
std::optional<RedactPrefs> read_redact_prefs(const JsonValue& value);
// The stored object, or {} for the defaults.
nlohmann::json write_redact_prefs(const RedactPrefs& prefs);

}  // namespace ts::ui
