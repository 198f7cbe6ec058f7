#pragma once
// The desktop's preferences through GIO settings: the colour scheme and
// whether animations are enabled.
#include <expected>
#include <string>
#include <string_view>

#include "ui/shell/shell_context.hpp"

namespace ts::ui {

// The boolean key of an installed schema; an error text when the schema or
// the key is not installed (the schema is looked up first, so a missing
// schema never aborts the process).
std::expected<bool, std::string> read_system_bool(std::string_view schema, std::string_view key);
std::expected<std::string, std::string> read_system_string(std::string_view schema,
                                                           std::string_view key);

// "org.gnome.desktop.interface color-scheme": "prefer-dark" is dark,
// anything else (or nothing) unknown.
SystemTheme read_system_theme();

}  // namespace ts::ui
