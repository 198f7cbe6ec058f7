#pragma once
// The ICC profile of the sRGB output intent that conversion to PDF/A embeds:
// a version 2.1 display profile built in memory, the same bytes every time.
#include "cos/object.hpp"

namespace ts::preflight {

inline constexpr std::size_t kSrgbProfileSize = 2524;

// The whole profile: header, table of nine tags, and their data.
cos::Bytes build_srgb_profile();

}  // namespace ts::preflight
