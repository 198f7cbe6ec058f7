#pragma once
// Page text extraction after capture: further copies of replacement-text
// sources are replaced, and the glyphs are read into a PageText.
#include <expected>
#include <string>

#include "text/page_assembly.hpp"
#include "text/page_text.hpp"
#include "text/text_device.hpp"

namespace ts::text {

inline constexpr const char* kMixedSpanError =
    "a replacement text span mixes included and excluded content; disable the exclusions to "
    "count this page";

// `size` is the page's size in page space (after UserUnit and rotation).
std::expected<PageText, std::string> page_text_from_capture(CapturedText captured, PageSize size);

}  // namespace ts::text
