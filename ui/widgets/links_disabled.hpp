#pragma once
// This edition's one answer to anything that would leave the program for
// the web: a link's address, an update's download.
#include <string_view>

namespace ts::ui {

inline constexpr std::string_view kLinksDisabled = "External links are disabled in Tessolan Local";

}  // namespace ts::ui
