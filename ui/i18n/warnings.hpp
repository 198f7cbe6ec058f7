#pragma once
// Warning records of the interface, until the application's logger takes
// them: by default one line on standard error, "WARN {target}: {text}".
#include <string_view>

namespace ts::ui {

using WarningSink = void (*)(std::string_view target, std::string_view text);

// Writes one warning record through the installed sink.
void log_warning(std::string_view target, std::string_view text);

// Replaces the sink (nullptr restores standard error); returns the old one.
WarningSink set_warning_sink(WarningSink sink);

}  // namespace ts::ui
