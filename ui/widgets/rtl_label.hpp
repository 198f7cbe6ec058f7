#pragma once
// A label that breaks right-to-left text into lines itself, aligns each line
// by its paragraph's direction and caches the lines per text, font, width
// and display scale. Text without right-to-left characters goes to a plain
// label.
#include <imgui.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "ui/toolkit/color.hpp"
#include "ui/toolkit/font_id.hpp"
#include "ui/toolkit/line_breaks.hpp"
#include "ui/toolkit/response.hpp"

namespace ts::ui {

struct RtlWrapLine {
    std::string text;  // display order, with "…" when truncated
    bool rtl = false;  // the paragraph's level is odd
    bool operator==(const RtlWrapLine&) const = default;
};

inline constexpr std::size_t kRtlWrapCacheLimit = 256;
inline constexpr std::size_t kRtlTruncateChars = 1024;

// The lines of `text` broken at `width` where its languages allow (truncated to one line with
// "…" when `truncate`), measured with `measure`.
std::vector<RtlWrapLine> wrap_rtl_lines(std::string_view text, float width, bool truncate,
                                        const MeasureText& measure);

Response wrapped_rtl_label(std::string_view text, FontId font, Color32 color, bool truncate);

// Entries in the context's wrap cache.
std::size_t rtl_wrap_cache_size(ImGuiContext* context);

}  // namespace ts::ui
