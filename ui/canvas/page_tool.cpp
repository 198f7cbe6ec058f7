/*
 * Looks a name up among the standard stamps and returns its index in kStandardStamps, not its
 * place in the search order.
 */
#include "ui/canvas/page_tool.hpp"

#include "ui/shell/text_util.hpp"

namespace ts::ui {

std::optional<std::uint8_t> find_standard_stamp(std::string_view name) {
    static constexpr std::array<std::uint8_t, 22> kSearchOrder = {
        17, 18, 19, 20, 21, 12, 13, 14, 15, 16, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
    for (const std::uint8_t index : kSearchOrder) {
        std::string_view stamp = kStandardStamps[index];
        // Only the stored name loses its prefix, so "Void" matches and "TSVoid" does not.
        if (stamp.starts_with("TS")) stamp.remove_prefix(2);
        if (ascii_iequals(stamp, name)) return index;
    }
    return std::nullopt;
}

}  // namespace ts::ui
