/*
 * Looks up entries of kPaperSizes, by index for the media name and by measured size for the index.
 */
#include "print/paper.hpp"

#include <algorithm>
#include <cmath>

namespace ts::print {

// The case numbers are positions in kPaperSizes, so a change to the order of that table must be
// repeated here.
std::optional<std::string_view> paper_media_name(std::size_t index) {
    switch (index) {
        case 0: return "Letter";
        case 1: return "Legal";
        case 2: return "Tabloid";
        case 3: return "A3";
        case 4: return "A4";
        case 5: return "A5";
        case 19: return "w288h432";
        default: return std::nullopt;
    }
}

std::optional<std::size_t> paper_for_size(double width, double height) {
    if (!std::isfinite(width) || !std::isfinite(height)) return std::nullopt;
    const double shorter = std::min(width, height);
    const double longer = std::max(width, height);
    for (std::size_t index = 0; index < kPaperSizes.size(); ++index) {
        const PaperSize& paper = kPaperSizes[index];
        // The shorter side is compared with the width because the table is portrait. For 842 x 595
        // the differences from A4 are 0.28 and 0.11, so index 4 is returned.
        if (std::abs(paper.width - shorter) <= 0.5 && std::abs(paper.height - longer) <= 0.5) return index;
    }
    return std::nullopt;
}

}  // namespace ts::print
