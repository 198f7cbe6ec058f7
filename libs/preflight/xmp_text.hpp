#pragma once
// Small text helpers shared by the XMP writer and reader.
#include <string>
#include <string_view>

namespace ts::preflight {

// Without ASCII white space at either end.
std::string_view trim_ascii_space(std::string_view text);

// Every occurrence of `from`, left to right, by `to`.
void replace_all(std::string& text, std::string_view from, std::string_view to);

}  // namespace ts::preflight
