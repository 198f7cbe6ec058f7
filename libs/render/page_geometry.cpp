/*
 * Turns a page's boxes, UserUnit and rotation into the size and box to draw, and then that frame
 * and a request into a raster's pixel size, scale and offset. page_frame runs first and refuses
 * sizes that are not finite or are too small; raster_geometry has no error path and clamps or
 * replaces what is out of range. format_f32 spells the sizes in page_frame's message.
 */
#include "render/page_geometry.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace ts::render {

namespace {

// A4 is 210 by 297 mm, here in points: 210 / 25.4 × 72 = 595.2756.
constexpr float kA4Width = 595.2756f;
constexpr float kA4Height = 841.8898f;
// Compared with sides before UserUnit; a side at or below it makes the whole page A4.
constexpr float kTinySide = 1.0f / 4096.0f;
// Compared with sides in points, after UserUnit.
constexpr float kMinPageSide = 0.5f;

// min and max that ignore an undefined operand.
template <typename T>
T max_ignoring_nan(T a, T b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return a < b ? b : a;
}
template <typename T>
T min_ignoring_nan(T a, T b) {
    if (std::isnan(a)) return b;
    if (std::isnan(b)) return a;
    return b < a ? b : a;
}

// Taking 0.01 off before rounding up keeps float noise from adding a pixel: 200.005 gives 200,
// while 595.2756 gives 596. A product that is not finite gives 1, and the result stays between 1
// and kMaxWholeSide.
std::uint32_t pixel_extent(float side, float scale) {
    const float v = side * scale - 0.01f;
    if (!std::isfinite(v)) return 1;
    const float rounded = std::max(std::ceil(v), 1.0f);
    // Saturating conversion: every float from 2^32 up is out of range.
    const std::uint32_t pixels = rounded >= 4294967296.0f
                                     ? std::numeric_limits<std::uint32_t>::max()
                                     : static_cast<std::uint32_t>(rounded);
    return std::min(pixels, kMaxWholeSide);
}

}  // namespace

std::expected<PageFrame, std::string> page_frame(const PageEntry& entry, std::uint64_t page_index) {
    const auto& m = entry.media;
    const auto& c = entry.crop;
    const double left = max_ignoring_nan(m[0], c[0]);
    const double right = min_ignoring_nan(m[2], c[2]);
    const double bottom = max_ignoring_nan(m[1], c[1]);
    const double top = min_ignoring_nan(m[3], c[3]);
    // Boxes that do not meet end with right below left, and the max turns that into width 0. Media
    // 0 to 200 with crop 300 to 400 has left 300 and right 200, so the width is 300 - 300 = 0 and
    // the page becomes A4.
    const double box_width = max_ignoring_nan(left, right) - left;
    const double box_height = max_ignoring_nan(bottom, top) - bottom;

    float w = static_cast<float>(box_width);
    float h = static_cast<float>(box_height);
    const float u = entry.user_unit;
    if (std::fabs(w) <= kTinySide || std::fabs(h) <= kTinySide) {
        w = kA4Width;
        h = kA4Height;
    } else {
        // The shortest side that still measures one point after UserUnit, 0.5 for a UserUnit of 2.
        // The division may round down, so one float step up keeps least * u from falling below 1.
        float least = 1.0f / u;
        if (least * u < 1.0f) least = std::nextafter(least, std::numeric_limits<float>::infinity());
        w = max_ignoring_nan(w, least);
        h = max_ignoring_nan(h, least);
    }

    PageFrame frame;
    const double x0 = std::isfinite(left) ? left : 0.0;
    const double y0 = std::isfinite(bottom) ? bottom : 0.0;
    // Keep the exact far edges when the box was taken as it is, so the page
    // transform matches the interpreter's own to the last bit.
    const bool as_given = w == static_cast<float>(box_width) && h == static_cast<float>(box_height);
    frame.box = as_given ? std::array<double, 4>{x0, y0, right, top}
                         : std::array<double, 4>{x0, y0, x0 + w, y0 + h};

    // The box is already fixed, so scaling and swapping change only the drawn size and leave the
    // box in unrotated user space.
    w *= u;
    h *= u;
    if (entry.rotation == 90 || entry.rotation == 270) std::swap(w, h);
    // UserUnit can overflow a valid box: 100 × 1e38 is infinite in a float.
    if (!std::isfinite(w) || !std::isfinite(h) || w < kMinPageSide || h < kMinPageSide) {
        return std::unexpected(fmt::format("page {} has an empty or invalid page box ({}×{} pt)",
                                           page_index + 1, format_f32(w), format_f32(h)));
    }
    frame.width = w;
    frame.height = h;
    return frame;
}

RasterGeometry raster_geometry(const PageFrame& frame, const RenderRequest& request) {
    RasterGeometry g;
    if (const auto* region = std::get_if<PageRegion>(&request.target)) {
        g.width = std::clamp(region->width, 1u, kMaxRegionSide);
        g.height = std::clamp(region->height, 1u, kMaxRegionSide);
        // An undefined scale would make every coordinate undefined; draw at
        // natural size instead.
        g.scale = std::isnan(request.scale)
                      ? 1.0f
                      : std::clamp(request.scale, kMinRegionScale, kMaxRegionScale);
        g.offset_x = static_cast<float>(region->x);
        g.offset_y = static_cast<float>(region->y);
        return g;
    }
    const float w1 = std::max(frame.width, 1.0f);
    const float h1 = std::max(frame.height, 1.0f);
    const float by_side = static_cast<float>(kMaxWholeSide) / std::max(w1, h1);
    const float by_area = std::sqrt(static_cast<float>(kMaxWholePixels) / (w1 * h1));
    // The tightest of the three wins, and an undefined request scale drops out. For a 1000×1000
    // page the side allows 8.192 and the area 8, so a request for 100 is drawn at 8.
    float s = min_ignoring_nan(min_ignoring_nan(request.scale, by_side), by_area);
    // A zero or negative scale falls back to the limits. If w1 * h1 overflows, by_area is 0, and
    // the smallest normal float keeps the scale positive.
    if (!(s > 0.0f) || !std::isfinite(s)) {
        s = std::max(min_ignoring_nan(by_side, by_area), std::numeric_limits<float>::min());
    }
    g.scale = s;
    g.width = pixel_extent(frame.width, s);
    g.height = pixel_extent(frame.height, s);
    return g;
}

std::string format_f32(float value) {
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    // fmt's default format gives the shortest digits that read back as the
    // same float (a precision, as with "{:e}", would round them); spell out
    // any exponent as plain digits.
    const std::string shortest = fmt::format("{}", value);
    const auto e = shortest.find('e');
    if (e == std::string::npos) return shortest;
    // Exponent form is rebuilt from bare digits and a point position: 5.5e-07 gives digits 55 and
    // point -6, hence 0. followed by six zeros and 55. For 1e+20 the point is 21, so 20 zeros
    // follow the 1.
    std::string mantissa = shortest.substr(0, e);
    const int exponent = std::stoi(shortest.substr(e + 1));
    const bool negative = mantissa.front() == '-';
    if (negative) mantissa.erase(0, 1);
    std::string digits;
    for (char ch : mantissa)
        if (ch != '.') digits.push_back(ch);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    // The decimal point goes after `point` digits.
    const int point = exponent + 1;
    std::string out;
    if (point <= 0) {
        out = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        out = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        out = digits.substr(0, static_cast<std::size_t>(point)) + "." +
              digits.substr(static_cast<std::size_t>(point));
    }
    return negative ? "-" + out : out;
}

}  // namespace ts::render
