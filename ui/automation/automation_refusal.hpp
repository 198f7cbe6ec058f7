#pragma once
// Why the automation channel stays closed: this edition opens no listener.
#include <string_view>

namespace ts::ui {

inline constexpr std::string_view kAutomationRefusal =
    "Automation listeners are disabled in Tessolan Local";

}  // namespace ts::ui
