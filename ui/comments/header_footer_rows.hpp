#pragma once
// Two rows of the header and footer dialog: the text style with the four
// margins shown in the user's unit, and the page-number and date inserts
// with the start page number.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace ts::ui {

inline constexpr std::array<std::string_view, 5> kHfPageTokens = {"<<1>>", "<<1 of n>>", "<<1/n>>",
                                                                  "<<Page 1>>", "<<Page 1 of n>>"};
inline constexpr std::array<std::string_view, 6> kHfDateTokens = {
    "<<m/d/yyyy>>",   "<<mm/dd/yyyy>>", "<<d/m/yyyy>>",
    "<<yyyy-mm-dd>>", "<<m/d/yy>>",     "<<mmmm d, yyyy>>"};

inline constexpr double kMaxMarginPoints = 720;

// How the margins are shown for the settings' "units" value (0 inches,
// 1 millimetres, 2 centimetres, 3 points; others show points).
struct MarginUnit {
    std::string_view label;
    double per_point = 1;  // shown value = points × per_point
    float step = 0.5f;     // drag step per point of pointer movement
    int decimals = 1;      // shown at most
};
MarginUnit margin_unit(std::uint8_t units);

// The margin stored for a value typed or dragged in the unit, within 0 to
// 720 points.
double margin_points(double shown, const MarginUnit& unit);

// Appends the token to the target box's text; a target past the boxes
// writes nothing.
void insert_hf_token(std::span<std::string, 6> texts, std::size_t target, std::string_view token);

// "Font: Helvetica", size, underline, colour, then the four margins.
void hf_text_style_and_margins(double& font_size, std::array<double, 3>& colour, bool& underline,
                               std::array<double, 4>& margins, std::uint8_t units);

// The page-number and date drop-downs with their insert buttons, and the
// start page number.
void hf_insert_row(std::span<std::string, 6> texts, std::uint32_t& start_page_number,
                   std::size_t target_box, std::size_t& page_token, std::size_t& date_token);

// The lists of the two drop-downs.
void hf_page_format_choices(std::size_t& token);
void hf_date_format_choices(std::size_t& token);

}  // namespace ts::ui
