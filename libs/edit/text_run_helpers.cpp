/*
 * Gives the text editing code its page lookup, a style copied from the graphics state, a robust
 * estimate of letter gaps and compact number output.
 */
#include <algorithm>
#include <cmath>
#include <compare>
#include <cstdio>

#include "base/utf8.hpp"
#include "edit/text_runs.hpp"

namespace ts::edit {

EditResult<cos::PageEntry> page_entry_at(const cos::Document& document, std::size_t index) {
    std::vector<cos::PageEntry> pages = cos::collect_pages(document);
    if (index >= pages.size()) return std::unexpected(EditError::page_not_found(index));
    return std::move(pages[index]);
}

TextStyle text_style_of(const TextGraphicsState& state) {
    TextStyle style;
    style.fill_colour_ops = state.fill_colour_ops;
    // Without a selected font, name and size both keep the TextStyle defaults.
    if (state.font_name) {
        style.font_name = base::utf8_lossy(*state.font_name);
        style.font_size = state.font_size;
    }
    style.char_spacing = state.char_spacing;
    style.word_spacing = state.word_spacing;
    style.horizontal_scale = state.horizontal_scale;
    style.leading = state.leading;
    style.rise = state.rise;
    style.render_mode = state.render_mode;
    return style;
}

// Takes the value a third of the way up the sorted order and reorders the caller's vector: 7
// values give the third smallest. Fewer than three values, or a result above limit, give 0.
double typical_gap(std::vector<double>& values, double limit) {
    if (values.size() < 3) return 0;
    const auto rank = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 3);
    // strong_order ranks NaN too; plain < would break the ordering that nth_element needs.
    std::nth_element(values.begin(), rank, values.end(), [](double a, double b) {
        return std::strong_order(a, b) == std::strong_ordering::less;
    });
    const double v = *rank;
    if (std::isfinite(v) && v <= limit) return v > 0 ? v : 0;
    return 0;
}

std::string format_number4(double value) {
    // The largest double has 309 integer digits.
    if (!std::isfinite(value)) return "0";
    char buffer[400];
    // Whole numbers skip the zero stripping below, which would turn 100 into 1; 12.5 prints as
    // 12.5000 and is cut to 12.5.
    if (value == std::trunc(value)) {
        const int n = std::snprintf(buffer, sizeof buffer, "%.0f", value);
        return std::string(buffer, static_cast<std::size_t>(std::max(n, 0)));
    }
    const int n = std::snprintf(buffer, sizeof buffer, "%.4f", value);
    std::string text(buffer, static_cast<std::size_t>(std::max(n, 0)));
    while (!text.empty() && text.back() == '0') text.pop_back();
    while (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

}  // namespace ts::edit
