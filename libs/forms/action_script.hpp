#pragma once
// The script text of a JavaScript action.
#include <optional>
#include <string>

#include "cos/document.hpp"
#include "forms/stream_texts.hpp"

namespace ts::forms {

// /JS of the action (a reference is loaded; a dictionary or stream): a
// string's decoded text, or a stream's data read as UTF-8 with invalid
// sequences replaced; nothing for anything else or a failed decode.
std::optional<std::string> action_script_text(const cos::Document& document,
                                              const cos::Object& action, StreamTexts& streams);

}  // namespace ts::forms
