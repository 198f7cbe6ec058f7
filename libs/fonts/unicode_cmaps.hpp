#pragma once
// The predefined Unicode CMaps (UniJIS-UCS2-H, UniGB-UTF16-H, ...): which
// code units a name stands for, and text written in them.
#include <optional>
#include <string>
#include <string_view>

namespace ts::fonts {

enum class UnicodeCmapKind { Ucs2, Utf16, Utf8, Utf32 };

// Horizontal Unicode CMaps only; vertical ("-V") names give nothing.
std::optional<UnicodeCmapKind> unicode_cmap_kind(std::string_view name);

// The UTF-8 text as bytes in the CMap's code units (TAB as a space).
std::string encode_for_unicode_cmap(UnicodeCmapKind kind, std::string_view text);

}  // namespace ts::fonts
