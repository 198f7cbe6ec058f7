#pragma once
// Texts of the readers' standard messages: how a value is named in an
// "invalid type" error and the text of a read failure.
#include <string>

#include "ui/settings/json_tree.hpp"

namespace ts::ui {

// "null", "boolean `true`", "integer `5`", "floating point `1.0`",
// "string \"x\"", "sequence" or "map".
std::string describe_json_value(const JsonValue& value);

// "trailing characters", "recursion limit exceeded", "EOF while parsing a
// value" and the like.
std::string json_read_error_text(const JsonReadError& error);

// A JSON string with the standard escapes (invalid UTF-8 replaced).
std::string json_quoted(std::string_view text);

}  // namespace ts::ui
