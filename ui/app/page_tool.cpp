#include "ui/app/page_tool.hpp"

#include "ui/app/text_util.hpp"

namespace ts::ui {

std::optional<std::uint8_t> find_standard_stamp(std::string_view name) {
    static constexpr std::array<std::uint8_t, 22> kSearchOrder = {
        17, 18, 19, 20, 21, 12, 13, 14, 15, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const std::uint8_t index : kSearchOrder) {
        std::string_view stamp = kStandardStamps[index];
        if (stamp.starts_with("TS")) stamp.remove_prefix(2);
        if (ascii_iequals(stamp, name)) return index;
    }
    return std::nullopt;
}

std::uint8_t comment_tool_group(std::uint8_t comment_tool) {
    // Groups of the tools 2 to 18: text markup, drawing, the callout with the
    // notes, caret and replace with the markup, the attachment with the
    // notes, the eraser with the drawing tools.
    static constexpr std::array<std::uint8_t, 17> kGroupFromTwo{1, 1, 1, 1, 2, 2, 2, 2, 2,
                                                                2, 2, 2, 0, 1, 1, 0, 2};
    if (comment_tool < 2 || comment_tool - 2u >= kGroupFromTwo.size()) return 0;
    return kGroupFromTwo[comment_tool - 2u];
}

}  // namespace ts::ui
