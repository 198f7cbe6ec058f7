#pragma once
// The five boxes of every page, with PDF's defaults and clipping, and the
// edit that sets, insets or removes one kind of box on chosen pages.
#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// Lower-left x and y, upper-right x and y.
using BoxRect = cos::Rect;

struct PageBoxes {
    BoxRect media;
    BoxRect crop;
    BoxRect bleed;
    BoxRect trim;
    BoxRect art;
};

enum class BoxKind : std::uint8_t { MediaBox, CropBox, BleedBox, TrimBox, ArtBox };

struct BoxChange {
    enum class Kind : std::uint8_t { Remove, Rectangle, Margins };

    Kind kind = Kind::Remove;
    // Rectangle: x0, y0, x1, y1, corners in any order. Margins: left,
    // bottom, right, top, inward from the media box.
    std::array<double, 4> values{};

    friend bool operator==(const BoxChange&, const BoxChange&) = default;
};

// A box value read leniently: elements that are not numbers are passed
// over, and exactly four finite numbers must remain.
std::optional<BoxRect> read_rectangle(const cos::Document& document, const cos::Object& value);

OrganizeResult<std::vector<PageBoxes>> read_page_boxes(const cos::Document& document);

OrganizeResult<void> set_page_boxes(cos::Document& document, std::span<const std::uint64_t> pages,
                                    BoxKind kind, const BoxChange& change);

}  // namespace ts::organize
