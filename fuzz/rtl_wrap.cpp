// Any bytes as a label text: the first byte picks the width and whether
// the text is truncated; characters are 7 points wide.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/utf8.hpp"
#include "ui/widgets/rtl_label.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const float width = 1.0f + static_cast<float>(data[0] & 0x7F) * 4.0f;
    const bool truncate = (data[0] & 0x80) != 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const auto measure = [](std::string_view s) {
        std::size_t count = 0;
        for (std::size_t at = 0; at < s.size(); ++count) ts::base::next_code_point(s, at);
        return 7.0f * static_cast<float>(count);
    };
    const auto lines = ts::ui::wrap_rtl_lines(text, width, truncate, measure);
    if (truncate && lines.size() != 1) __builtin_trap();
    return 0;
}
