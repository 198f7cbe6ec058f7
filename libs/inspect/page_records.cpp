/*
 * Turns raw page entries into display records and picks the version string reported for a file.
 * page_record numbers a page and takes its geometry from page_shape, which intersects the two
 * boxes, scales by the user unit, turns the result and replaces unusable sizes with fixed ones.
 * Both version functions accept a version only through known_version.
 */
#include "inspect/page_records.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts::inspect {

namespace {

constexpr std::size_t kHeaderWindow = 2000;
constexpr float kTinySide = 1.0f / 4096.0f;
constexpr std::array<float, 2> kA4{595.2756f, 841.8898f};
constexpr std::array<float, 2> kLetter{612.0f, 792.0f};

bool known_version(std::string_view version) {
    return (version.size() == 3 && version[0] == '1' && version[1] == '.' && version[2] >= '0' &&
            version[2] <= '7') ||
           version == "2.0";
}

// The smallest side a page may have: one point in default user space.
float smallest_side(float user_unit) {
    float side = 1.0f / user_unit;
    // The product can round to just under 1, and page_shape would then replace the clamped page by
    // Letter.
    if (side * user_unit < 1.0f)
        side = std::nextafter(side, std::numeric_limits<float>::infinity());
    return side;
}

// std::max alone would hand a NaN value back, since comparing with it is false.
float at_least(float value, float floor) {
    return std::isnan(value) ? floor : std::max(value, floor);
}

}  // namespace

std::string header_version(const cos::Bytes& bytes) {
    const std::string_view window(reinterpret_cast<const char*>(bytes.data()),
                                  std::min(bytes.size(), kHeaderWindow));
    const std::size_t marker = window.find("%PDF-");
    // The marker takes five bytes and the version three; a header cut off by the window's end
    // counts as none.
    if (marker == std::string_view::npos || marker + 8 > window.size()) return "1.0";
    const std::string_view version = window.substr(marker + 5, 3);
    return known_version(version) ? std::string(version) : "1.0";
}

std::string document_version(const cos::Bytes& bytes, std::string_view catalog_version) {
    if (known_version(catalog_version)) return std::string(catalog_version);
    return header_version(bytes);
}

PageShape page_shape(const render::PageEntry& entry) {
    const auto& m = entry.media;
    std::array<double, 4> c = entry.crop;
    for (int i = 0; i < 4; ++i) {
        if (std::isnan(c[i])) c[i] = m[i];
    }
    const double x0 = std::max(m[0], c[0]);
    const double y0 = std::max(m[1], c[1]);
    // Boxes that do not meet collapse: media 0 to 100 and crop 200 to 300 give x0 = x1 = 200, a
    // zero width, hence A4 below.
    const double x1 = std::max(std::min(m[2], c[2]), x0);
    const double y1 = std::max(std::min(m[3], c[3]), y0);

    PageShape shape;
    shape.box = {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1),
                 static_cast<float>(y1)};
    const float width = static_cast<float>(x1 - x0);
    const float height = static_cast<float>(y1 - y0);
    const float unit = entry.user_unit;
    std::array<float, 2> size = kA4;
    // Negated so that a NaN side is not taken as tiny and reaches at_least.
    if (!(std::abs(width) <= kTinySide) && !(std::abs(height) <= kTinySide)) {
        const float side = smallest_side(unit);
        size = {at_least(width, side), at_least(height, side)};
    }
    size = {size[0] * unit, size[1] * unit};
    if (entry.rotation == 90 || entry.rotation == 270) std::swap(size[0], size[1]);
    // A user unit of 0 gives 0 or NaN here and ends as Letter.
    if (!std::isfinite(size[0]) || !std::isfinite(size[1]) || size[0] < 1.0f || size[1] < 1.0f)
        size = kLetter;
    shape.size = size;
    shape.rotation = static_cast<std::uint16_t>(entry.rotation);
    return shape;
}

SummaryPage page_record(const render::PageEntry& entry, std::size_t index) {
    const PageShape shape = page_shape(entry);
    return {.label = std::to_string(index + 1),
            .box = shape.box,
            .size = shape.size,
            .rotation = shape.rotation,
            .object = ObjectId{entry.number, entry.generation}};
}

}  // namespace ts::inspect
