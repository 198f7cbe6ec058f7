#pragma once
// Watermarks (a text or a picture over or under each chosen page) and
// backgrounds (a colour or a picture under it), each one decoration layer
// per page.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "cos/document.hpp"
#include "edit/decoration_content.hpp"
#include "edit/edit_error.hpp"

namespace ts::edit {

struct WatermarkSettings {
    std::string text;                      // used without a graphic; trimmed, split at line feeds
    std::optional<PlacedGraphic> graphic;  // a picture watermark
    double scale = 0.5;                    // picture: factor on the size that fits the page
    double font_size = 0;                  // text: points, 0 = automatic
    std::array<double, 3> color{0.5, 0.5, 0.5};
    double opacity = 0.5;
    double rotation = 45;  // degrees, counter-clockwise
    double offset_x = 0;   // of the centre from the page centre, display units
    double offset_y = 0;
    bool behind = false;
    friend bool operator==(const WatermarkSettings&, const WatermarkSettings&) = default;
};

struct BackgroundSettings {
    std::array<double, 3> color{1, 1, 1};
    double opacity = 1;  // not finite counts as 1
    double scale = 1;    // picture: factor on the size that fits the page
    std::optional<PlacedGraphic> graphic;
    friend bool operator==(const BackgroundSettings&, const BackgroundSettings&) = default;
};

// For a text watermark, the first character (line feeds and tabs aside) of
// the trimmed text that has no WinAnsi code.
std::optional<char32_t> first_undrawable_stamp_char(const WatermarkSettings& settings);

EditResult<void> add_watermark(cos::Document& document, std::span<const std::uint64_t> pages,
                               const WatermarkSettings& settings, bool replace_existing);

EditResult<void> add_background(cos::Document& document, std::span<const std::uint64_t> pages,
                                const BackgroundSettings& settings, bool replace_existing);

}  // namespace ts::edit
