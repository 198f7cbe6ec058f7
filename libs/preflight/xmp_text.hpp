#pragma once
// Small text helpers shared by the XMP writer and reader.
#include <string>
#include <string_view>

namespace ts::preflight {

// Without ASCII white space at either end.
std::string_view trim_ascii_space(std::string_view text);

}  // namespace ts::preflight
