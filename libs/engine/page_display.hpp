#pragma once
// Where a point of a page lies on the page as shown (turned by its rotation),
// and the choice of pages by parity and orientation.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/adapters/inspector.hpp"

namespace ts::engine {

struct DisplayRect {
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    friend bool operator==(const DisplayRect&, const DisplayRect&) = default;
};

struct PagePoint {
    double x = 0, y = 0;
};

// Displayed coordinates: origin at the lower-left corner of the page as
// shown, y upwards, in points. Nothing when a value is not finite.
std::optional<DisplayRect> page_rect_to_display(const PageGeometry& page,
                                                const std::array<PagePoint, 4>& corners);

// A piece of recognised text: a corner and two edges in page space.
struct RecognisedPiece {
    std::optional<std::string> text;
    PagePoint corner;
    PagePoint e1;
    PagePoint e2;
};

struct DisplayedText {
    std::string text;
    DisplayRect rect;
};

// Pieces without text, without a rectangle or under 4 points tall are dropped.
std::vector<DisplayedText> displayed_text_items(const PageGeometry& page,
                                                const std::vector<RecognisedPiece>& pieces);

// Parity: 0 all, 1 odd indices ("Even pages"), 2 even indices ("Odd pages").
// Orientation: 0 all, 1 landscape, 2 portrait (square pages count as portrait).
std::vector<std::uint64_t> filter_pages(const std::vector<PageGeometry>& pages,
                                        const std::vector<std::uint64_t>& indices,
                                        std::uint8_t parity, std::uint8_t orientation);

}  // namespace ts::engine
