#pragma once
// The header and footer dialog's state, kept by the App for as long as the
// program runs, and the settings of the edit it makes.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "edit/header_footer.hpp"

namespace ts::ui {

struct HeaderFooterState {
    // Left, Center and Right Header; Left, Center and Right Footer.
    std::array<std::string, 6> texts;
    double font_size = 8;
    std::array<double, 3> colour{0, 0, 0};
    bool underline = false;
    std::array<double, 4> margins{36, 36, 72, 72};  // top, bottom, left, right, in points
    std::uint32_t start_page_number = 1;
    std::size_t target_box = 1;  // Center Header
    std::size_t page_token = 0;
    std::size_t date_token = 0;
};
inline constexpr std::size_t kRightFooterBox = 5;

edit::HeaderFooterSettings header_footer_settings(const HeaderFooterState& state);

}  // namespace ts::ui
