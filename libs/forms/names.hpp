#pragma once
// PDF name bytes as text and back. Texts made from names keep bytes that are
// not UTF-8 as "#" escapes, so the bytes can always be restored.
#include <string>
#include <string_view>

namespace ts::forms {

// Valid UTF-8 is kept with "#" written "#23"; other bytes are taken one at a
// time, "!".."~" except "#" unchanged and every other byte as "#XX".
std::string name_bytes_to_string(std::string_view bytes);

// Every "#" followed by two hexadecimal digits becomes that byte; anything
// else is copied unchanged.
std::string decode_name_escapes(std::string_view text);

// The full Unicode lower-case mapping of UTF-8 text.
std::string lower_case(std::string_view text);

}  // namespace ts::forms
