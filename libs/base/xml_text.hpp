#pragma once
// Plain text replacements that XML writers and readers share.
#include <string>
#include <string_view>

namespace ts::base {

// Every occurrence of `from`, left to right, by `to`.
void replace_all(std::string& text, std::string_view from, std::string_view to);

// The five named entities back to their characters; "&amp;" last, so
// "&amp;lt;" gives "&lt;". Numeric references stay as written.
std::string xml_unescape(std::string_view text);

}  // namespace ts::base
