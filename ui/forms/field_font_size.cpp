/*
 * Picks the point size for a field's text. A usable size in the /DA string wins outright;
 * otherwise the text is measured with the given font and the size fitted to the widget's
 * rectangle, by wrapping for multiline fields and by height, then width, for the others. Nothing
 * is kept between calls.
 */
#include "ui/forms/field_font_size.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <optional>

namespace ts::ui {

namespace {

constexpr float kMaxSize = 300.0f;
// The automatic limits do not touch a size named in /DA: "2 Tf" stays 2. At the lower limit the
// text may still be larger than the widget.
constexpr float kMinAutoSize = 4.0f;
constexpr float kMaxAutoSize = 12.0f;
constexpr float kInset = 6.0f;  // both sides of the widget together
constexpr float kLineFactor = 1.15f;
constexpr float kShrinkStep = 0.5f;

// The positive, finite number before the first "Tf" of a /DA string. The
// overlay asks for it for every waiting widget in every frame, so the
// tokens are walked in place.
std::optional<float> da_size(std::string_view da) {
    constexpr std::string_view kSpace = " \t\r\n\f";
    std::string_view previous;
    bool has_previous = false;
    std::size_t at = 0;
    while (at < da.size()) {
        const std::size_t start = da.find_first_not_of(kSpace, at);
        if (start == std::string_view::npos) break;
        std::size_t end = da.find_first_of(kSpace, start);
        if (end == std::string_view::npos) end = da.size();
        const std::string_view token = da.substr(start, end - start);
        // The first "Tf" decides. "/Helv 12 Tf 0 g" gives 12, "/Helv 0 Tf" gives nothing and so
        // the automatic size, and 400 is cut to 300.
        if (token == "Tf") {
            if (!has_previous) return std::nullopt;
            double value = 0;
            const auto [stop, error] =
                std::from_chars(previous.data(), previous.data() + previous.size(), value);
            // The whole token must be a number, so "12pt" is refused rather than read as 12.
            if (error != std::errc() || stop != previous.data() + previous.size())
                return std::nullopt;
            // from_chars also accepts "inf" and "nan", and a NaN would pass the `<= 0` test.
            if (!std::isfinite(value) || value <= 0) return std::nullopt;
            return static_cast<float>(std::min<double>(value, kMaxSize));
        }
        previous = token;
        has_previous = true;
        at = end;
    }
    return std::nullopt;
}

// An empty view may have no data, and a null end means "up to the NUL".
ImVec2 text_extent(const ImFont& font, float size, float wrap, std::string_view text) {
    const char* begin = text.empty() ? "" : text.data();
    return font.CalcTextSizeA(size, std::numeric_limits<float>::max(), wrap, begin,
                              begin + text.size());
}

}  // namespace

float field_font_size(const ImFont& font, const forms::FormField& field,
                      const forms::FieldWidget& widget, std::string_view text) {
    if (const auto named = da_size(field.default_appearance)) return *named;
    // The corners may come in either order, hence the absolute difference.
    float width = static_cast<float>(std::abs(widget.rect[2] - widget.rect[0])) - kInset;
    float height = static_cast<float>(std::abs(widget.rect[3] - widget.rect[1])) - kInset;
    if (!std::isfinite(width)) width = 1;
    if (!std::isfinite(height)) height = 0;
    // Must stay above zero, because ImGui takes a wrap width of 0 as no wrapping at all.
    width = std::max(width, 1.0f);
    const bool comb = (field.flags & forms::kFlagComb) != 0 && field.max_len.value_or(0) > 0;
    // A comb field with a limit is measured as empty text, so its height alone sets the size.
    const std::string_view measured = comb ? std::string_view() : text;

    float size = kMaxAutoSize;
    if ((field.flags & forms::kFlagMultiline) != 0) {
        // Goes from 12 down to 4 in at most 16 steps, wrapping the text anew at each size.
        while (size > kMinAutoSize && text_extent(font, size, width, measured).y > height)
            size -= kShrinkStep;
        size = std::max(size, kMinAutoSize);
    } else {
        // A widget 20 high leaves 14, and 14 / 1.15 is about 12.2, held to 12; one 14 high leaves
        // 8 and gives about 7.
        size = std::clamp(height / kLineFactor, kMinAutoSize, kMaxAutoSize);
        const float text_width = text_extent(font, size, 0.0f, measured).x;
        // Width grows in proportion to size: text 308 wide at 12 in a room of 154 comes out at 6.
        if (std::isfinite(text_width) && text_width > width)
            size = std::max(width * size / text_width, kMinAutoSize);
    }
    return std::min(size, kMaxSize);
}

}  // namespace ts::ui
