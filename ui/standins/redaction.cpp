#include "ui/standins/redaction.hpp"

#include <nlohmann/json.hpp>

namespace ts::ui {

std::optional<RedactPrefs> read_redact_prefs(const JsonValue& value) {
    if (!value.as_object()) return std::nullopt;
    return RedactPrefs{value};
}

nlohmann::json write_redact_prefs(const RedactPrefs& prefs) {
    return prefs.stored ? to_nlohmann(*prefs.stored) : nlohmann::json::object();
}

}  // namespace ts::ui
