#pragma once
// Text in the debug notation of records: double quotes, backslash escapes,
// and \u{hex} for the characters a caller chooses to show as escapes.
#include <string>
#include <string_view>

namespace ts::base {

using ShownAsEscape = bool (*)(char32_t);

std::string quote_debug_text(std::string_view text, ShownAsEscape shown_as_escape);

}  // namespace ts::base
