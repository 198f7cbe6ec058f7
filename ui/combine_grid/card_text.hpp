#pragma once
// The texts and buttons of a Combine card, worked out before it is drawn:
// the file name fitted into the card's width, the size of the file's
// bytes, and the buttons its hover bar and context menu offer.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "ui/combine_grid/grid_geometry.hpp"
#include "ui/combine_ui/combine_frame.hpp"

namespace ts::ui {

// The first `count` characters (code points) of `characters`, "…" and the
// suffix.
std::string shortened_name(const std::vector<std::string>& characters, std::size_t count,
                           std::string_view suffix);
// The name as it fits `fits`: whole, or shortened by a binary search over
// the characters of its stem, keeping an extension of fewer than 7 bytes.
std::string fitted_name(std::string_view name, const std::function<bool(std::string_view)>& fits);


// The number of pages a file takes, or why its text can't be used.
using TakenPages = std::variant<std::uint64_t, std::string>;

struct CardButton {
    std::string label;
    std::string icon;
    CombineAction action;
};
// In the hover bar's order; `has_message` when the card shows no picture
// (locked, unreadable, unusable pages, no size).
std::vector<CardButton> card_buttons(CardKind kind, const CombineEntry& entry,
                                     const TakenPages& taken, std::uint64_t slot, bool has_message);

inline float hover_bar_width(std::size_t buttons) {
    const float n = static_cast<float>(buttons);
    return 26.0f * n + 2.0f * std::max(n - 1.0f, 0.0f) + 8.0f;
}

}  // namespace ts::ui
