/*
 * Lifts the ink of a signature out of a photo and returns it as a flat-coloured picture with an
 * alpha channel. A photo is decoded to RGB, may be turned and given a suggested frame, and is then
 * scanned inside a frame. Both the suggestion and the scan crop and shrink the photo, convert it
 * to gray and call extract_signature_mask, so the same rules decide what counts as ink in each.
 * That mask is built from the box mean, running extreme and labelling steps. Nothing is shared
 * between calls; the photo slot changes only in rotate_image_quarter.
 */
#include "engine/signature_capture.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "create/image_export.hpp"

namespace ts::engine {

namespace {

// Bounds for the working size a caller passes to the scan; values outside are pulled in, not
// refused.
constexpr std::uint32_t kMinWorkingSize = 16;
constexpr std::uint32_t kMaxWorkingSize = 4096;
constexpr std::uint32_t kFrameWorkingSize = 1024;
constexpr std::uint32_t kMaxCaptureSide = 4096;
// Equal to 2048 x 2048 pixels. It is a double so that the shrink factor in the scan is computed
// without integer division.
constexpr double kMaxCapturePixels = 4'194'304;
constexpr std::size_t kInkMargin = 8;  // working pixels around the ink
// More sensitive than the default of 50: the strong threshold becomes 38.4 instead of 56, so
// fainter ink still earns a suggested frame.
constexpr std::uint8_t kFrameSensitivity = 70;

// Nearest whole number, halves away from zero; negative and NaN give 0.
std::size_t round_size(double v) {
    // Written as a negated comparison because NaN fails every comparison and so lands here too.
    if (!(v > 0)) return 0;
    const double r = std::round(v);
    // 1.8e19 lies just under 2^64. Converting a double that does not fit the integer type is
    // undefined, so such values take the maximum instead.
    return r >= 1.8e19 ? std::numeric_limits<std::size_t>::max() : static_cast<std::size_t>(r);
}

std::uint32_t round_u32(double v) {
    return static_cast<std::uint32_t>(std::min<std::size_t>(round_size(v), UINT32_MAX));
}

std::uint8_t byte_of(float v) {
    return static_cast<std::uint8_t>(std::clamp(std::round(v), 0.0f, 255.0f));
}

std::uint32_t saturating_add(std::uint32_t a, std::uint32_t b) {
    // The comparison is made before adding, because the unsigned sum itself would wrap and look
    // small.
    return b > UINT32_MAX - a ? UINT32_MAX : a + b;
}

// The interleaved planes resampled with the triangle filter.
cos::Bytes resample_interleaved(const cos::Bytes& pixels, std::size_t channels, std::size_t width,
                                std::size_t height, std::size_t new_width, std::size_t new_height) {
    // The filter works on one plane at a time, so each channel is copied out, resized and woven
    // back in. `pixels` must hold width * height * channels bytes.
    cos::Bytes out(new_width * new_height * channels);
    cos::Bytes plane(width * height);
    for (std::size_t c = 0; c < channels; ++c) {
        for (std::size_t i = 0; i < plane.size(); ++i) plane[i] = pixels[i * channels + c];
        const cos::Bytes resized =
            create::resample_triangle(plane, width, height, new_width, new_height);
        for (std::size_t i = 0; i < resized.size(); ++i) out[i * channels + c] = resized[i];
    }
    return out;
}

SignatureScanError scan_error(SignatureScanError::Kind kind, std::string detail = {}) {
    return {kind, std::move(detail), {}};
}

// Smallest and largest column and row of the marked pixels.
struct InkBox {
    // `left == SIZE_MAX` is the mark of an empty box. The starting values are chosen so that the
    // first added pixel replaces all four.
    std::size_t left = SIZE_MAX, top = SIZE_MAX, right = 0, bottom = 0;
    bool empty() const { return left == SIZE_MAX; }
    void add(std::size_t x, std::size_t y) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    void add(const InkBox& other) {
        // Without this return, an empty box would add its SIZE_MAX corner and push right and
        // bottom to the maximum.
        if (other.empty()) return;
        add(other.left, other.top);
        add(other.right, other.bottom);
    }
};

}  // namespace

std::string signature_scan_error_text(const SignatureScanError& error) {
    switch (error.kind) {
        case SignatureScanError::Kind::UnsupportedType:
            return "Choose a PNG or JPEG photo.";
        case SignatureScanError::Kind::TooLarge:
            return "Choose a photo smaller than 4 MiB and 32 megapixels (at most 8192 pixels per "
                   "side).";
        case SignatureScanError::Kind::NotFound:
            return "No signature was found in the frame. Move the frame over the signature or "
                   "raise the ink sensitivity.";
        case SignatureScanError::Kind::Read:
            return "Couldn't read the photo: " + error.detail;
        case SignatureScanError::Kind::Codec:
            return "Couldn't decode the photo: " + error.detail;
        case SignatureScanError::Kind::Image:
            return signature_image_error_text(error.image);
    }
    // Reached only for a value outside the enumeration, as each named kind returns above.
    return {};
}

std::expected<RgbPicture, SignatureScanError> signature_image_from_bytes(
    std::span<const std::uint8_t> file) {
    using Kind = SignatureScanError::Kind;
    // The size is checked before decoding, so an oversized file costs no decoding work.
    if (file.size() > kMaxSignatureFileBytes) return std::unexpected(scan_error(Kind::TooLarge));
    auto decoded = decode_limited_picture(file);
    if (!decoded) {
        switch (decoded.error().kind) {
            case SignatureImageError::Kind::UnsupportedType:
                return std::unexpected(scan_error(Kind::UnsupportedType));
            case SignatureImageError::Kind::TooLarge:
                return std::unexpected(scan_error(Kind::TooLarge));
            default:
                // Other decoding errors travel whole inside the Image kind, which lets
                // signature_scan_error_text pass them on to signature_image_error_text.
                return std::unexpected(SignatureScanError{Kind::Image, {}, decoded.error()});
        }
    }
    RgbPicture photo;
    photo.width = decoded->width;
    photo.height = decoded->height;
    const std::size_t count = std::size_t{photo.width} * photo.height;
    photo.rgb.resize(count * 3);
    // Copies three of every four bytes. Alpha is dropped without blending, so a transparent pixel
    // keeps whatever colour is stored under it.
    for (std::size_t i = 0; i < count; ++i)
        std::copy_n(decoded->rgba.data() + 4 * i, 3, photo.rgb.data() + 3 * i);
    return photo;
}

// Fits the extent first and then moves the origin, so a frame that hangs over the edge slides
// inward and keeps its size if it can. For x 90 and width 30 in a picture 100 wide, the origin
// becomes min(90, 100 - 30) = 70. An extent of 0 becomes 1. With a limit of 0 the extent is still
// 1, so callers must cope with a frame larger than an empty picture.
FrameRect clamp_signature_frame(FrameRect frame, std::uint32_t width, std::uint32_t height) {
    const auto clamp_axis = [](std::uint32_t at, std::uint32_t extent, std::uint32_t limit,
                               std::uint32_t& out_at, std::uint32_t& out_extent) {
        out_extent = extent == 0 ? 1 : std::min(extent, std::max(limit, 1u));
        out_at = out_extent > limit ? 0 : std::min(at, limit - out_extent);
    };
    FrameRect out;
    clamp_axis(frame.x, frame.width, width, out.x, out.width);
    clamp_axis(frame.y, frame.height, height, out.y, out.height);
    return out;
}

RgbPicture crop_and_fit_photo(const RgbPicture& photo, FrameRect frame, std::uint32_t longest) {
    const FrameRect f = clamp_signature_frame(frame, photo.width, photo.height);
    RgbPicture copy;
    // Checks by division that the buffer holds all rows, since a product could overflow. A buffer
    // that is too short gives an empty picture, which later steps report as no ink.
    if (photo.rgb.size() / 3 / std::max(photo.width, 1u) < photo.height) return copy;
    // The clamped frame is 1 wide even for a photo of width 0, so the extent is limited once more
    // by what the photo really has.
    copy.width = std::min(photo.width - std::min(f.x, photo.width), f.width);
    copy.height = std::min(photo.height - std::min(f.y, photo.height), f.height);
    copy.rgb.resize(std::size_t{copy.width} * copy.height * 3);
    for (std::uint32_t y = 0; y < copy.height; ++y)
        std::copy_n(photo.rgb.data() + ((std::size_t{f.y} + y) * photo.width + f.x) * 3,
                    std::size_t{copy.width} * 3, copy.rgb.data() + std::size_t{y} * copy.width * 3);
    const std::uint32_t long_side = std::max(copy.width, copy.height);
    // Small crops are returned as they are; this function never enlarges.
    if (long_side <= longest || copy.width == 0 || copy.height == 0) return copy;
    const double k = static_cast<double>(longest) / long_side;
    RgbPicture fitted;
    // Both sides use the same factor, so 600 x 400 with `longest` 300 becomes 300 x 200. The lower
    // bound of 1 keeps a very thin crop from rounding to nothing: 4096 x 1 at 1024 would otherwise
    // have height 0.
    fitted.width = std::max(1u, round_u32(copy.width * k));
    fitted.height = std::max(1u, round_u32(copy.height * k));
    fitted.rgb =
        resample_interleaved(copy.rgb, 3, copy.width, copy.height, fitted.width, fitted.height);
    return fitted;
}

std::vector<std::uint8_t> photo_to_gray(const RgbPicture& picture) {
    const std::size_t count = picture.rgb.size() / 3;
    std::vector<std::uint8_t> gray(count);
    for (std::size_t i = 0; i < count; ++i) {
        const float r = picture.rgb[3 * i], g = picture.rgb[3 * i + 1], b = picture.rgb[3 * i + 2];
        // Weighted brightness with factors that add up to 1, so white stays 255 and black stays 0.
        gray[i] = byte_of(0.114f * b + (0.299f * r + 0.587f * g));
    }
    return gray;
}

void box_mean_filter(std::vector<float>& values, std::size_t width, std::size_t height,
                     std::size_t radius) {
    // A zero radius leaves the values untouched. extract_signature_mask relies on this when its
    // derived radii come out as 0 for small pictures.
    if (width == 0 || height == 0 || radius == 0 || values.size() != width * height) return;
    // One line of `n` values `stride` apart, through running sums.
    std::vector<double> sums;
    // sums[i] holds the total of the first i values, so a window's total is one subtraction
    // whatever the radius. The window is cut at the ends and divided by its real length: 3, 6, 9
    // with radius 1 gives sums 0, 3, 9, 18 and means 4.5, 6, 7.5. Writing in place is fine because
    // the sums are complete before the first value is replaced.
    const auto line = [&](float* first, std::size_t n, std::size_t stride) {
        sums.assign(n + 1, 0.0);
        for (std::size_t i = 0; i < n; ++i) sums[i + 1] = sums[i] + first[i * stride];
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t low = i > radius ? i - radius : 0;
            const std::size_t high = std::min(n - 1, i + radius);
            first[i * stride] = static_cast<float>((sums[high + 1] - sums[low]) /
                                                   static_cast<double>(high - low + 1));
        }
    };
    // Averaging the rows and then the columns equals averaging over the whole rectangle, also
    // where it is cut at the border.
    for (std::size_t y = 0; y < height; ++y) line(values.data() + y * width, width, 1);
    for (std::size_t x = 0; x < width; ++x) line(values.data() + x, height, width);
}

std::vector<std::uint8_t> running_extreme(std::span<const std::uint8_t> line, std::size_t radius,
                                          bool maximum) {
    const std::size_t n = line.size();
    if (n == 0 || radius == 0) return {line.begin(), line.end()};
    const auto pick = [maximum](std::uint8_t a, std::uint8_t b) {
        return maximum ? std::max(a, b) : std::min(a, b);
    };
    // The end values are repeated `radius` times on each side. They already lie in every window
    // that reaches the padding, so the result equals that of a window cut at the ends.
    std::vector<std::uint8_t> extended(n + 2 * radius);
    std::fill_n(extended.begin(), radius, line.front());
    std::copy(line.begin(), line.end(), extended.begin() + radius);
    std::fill(extended.begin() + radius + n, extended.end(), line.back());
    const std::size_t m = extended.size(), block = 2 * radius + 1;
    // `forward` runs from the start of each block and `backward` from its end. A window is exactly
    // one block long, so it crosses at most one block boundary, and two lookups cover it. For 1,
    // 5, 2, 0 with radius 1 and maximum, the padded line is 1, 1, 5, 2, 0, 0; the last window
    // joins backward[3] = 2 and forward[5] = 2, giving 2.
    std::vector<std::uint8_t> forward(m), backward(m);
    for (std::size_t i = 0; i < m; ++i)
        forward[i] = i % block == 0 ? extended[i] : pick(forward[i - 1], extended[i]);
    for (std::size_t i = m; i-- > 0;)
        backward[i] = (i % block == block - 1 || i == m - 1) ? extended[i]
                                                             : pick(backward[i + 1], extended[i]);
    std::vector<std::uint8_t> out(n);
    for (std::size_t i = 0; i < n; ++i) out[i] = pick(backward[i], forward[i + 2 * radius]);
    return out;
}

std::vector<std::uint8_t> square_extreme_filter(std::span<const std::uint8_t> values,
                                                std::size_t width, std::size_t height,
                                                std::size_t radius, bool maximum) {
    std::vector<std::uint8_t> out(values.begin(), values.end());
    if (width == 0 || height == 0 || values.size() != width * height) return out;
    // The extreme of a square is the column extreme of the row extremes, so two passes of line
    // filtering are enough. The column pass must read the rows already filtered.
    for (std::size_t y = 0; y < height; ++y) {
        const std::span<std::uint8_t> row(out.data() + y * width, width);
        const std::vector<std::uint8_t> done = running_extreme(row, radius, maximum);
        std::copy(done.begin(), done.end(), row.begin());
    }
    std::vector<std::uint8_t> column(height);
    for (std::size_t x = 0; x < width; ++x) {
        for (std::size_t y = 0; y < height; ++y) column[y] = out[y * width + x];
        const std::vector<std::uint8_t> done = running_extreme(column, radius, maximum);
        for (std::size_t y = 0; y < height; ++y) out[y * width + x] = done[y];
    }
    return out;
}

ComponentLabels label_components(std::span<const std::uint8_t> bits, std::size_t width,
                                 std::size_t height) {
    ComponentLabels result;
    result.labels.assign(bits.size(), 0);
    if (bits.size() != width * height) return result;
    std::vector<std::size_t> stack;
    for (std::size_t start = 0; start < bits.size(); ++start) {
        // Only the value 1 counts as set; any other value is background, just like 0.
        if (bits[start] != 1 || result.labels[start] != 0) continue;
        if (result.count < UINT32_MAX) ++result.count;
        const std::uint32_t label = result.count;
        // Pixels are labelled when pushed, not when popped. Each one therefore enters the stack at
        // most once, which bounds the stack by the number of pixels.
        result.labels[start] = label;
        stack.push_back(start);
        while (!stack.empty()) {
            const std::size_t at = stack.back();
            stack.pop_back();
            const std::size_t x = at % width, y = at / width;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    // The border is tested before the index is formed, so a row's last pixel is
                    // not joined to the first pixel of the next row. The centre step, 0 and 0,
                    // needs no test because that pixel already has its label.
                    if ((dx < 0 && x == 0) || (dx > 0 && x + 1 == width) || (dy < 0 && y == 0) ||
                        (dy > 0 && y + 1 == height))
                        continue;
                    // For -1 the unsigned arithmetic wraps and wraps back, so the index is right
                    // as long as the border test has passed.
                    const std::size_t next = (y + dy) * width + (x + dx);
                    if (bits[next] != 1 || result.labels[next] != 0) continue;
                    result.labels[next] = label;
                    stack.push_back(next);
                }
            }
        }
    }
    return result;
}

// Estimates the paper's brightness around every pixel, measures how far each pixel falls below it,
// and keeps connected regions of that contrast that contain enough strong pixels. Sizes that do
// not agree with `gray` return an all-zero mask of its length with `found` false.
SignatureMask extract_signature_mask(std::span<const std::uint8_t> gray, std::size_t w,
                                     std::size_t h, const MaskOptions& options) {
    SignatureMask mask;
    mask.alpha.assign(gray.size(), 0);
    const std::size_t count = w * h;
    // Dividing the product back detects an overflow of w * h.
    if (count == 0 || gray.size() != count || count / w != h) return mask;
    const std::size_t longest = std::max(w, h);
    const std::size_t radius =
        options.radius ? *options.radius : round_size(static_cast<float>(longest) * 0.012f);
    // The closing radius is at least 4, so fine strokes are still bridged in small pictures. A
    // picture 600 long gives round(7.2) = 7, hence a square of 15 pixels, a smoothing radius of 1
    // and an estimate smoothed by 7 / 4 = 1.
    const std::size_t closing = radius < 5 ? 4 : radius;
    const std::size_t smoothing = std::max<std::size_t>(closing / 6, 1);

    // Dark strokes stay dark and their edges darken.
    std::vector<float> smoothed(gray.begin(), gray.end());
    box_mean_filter(smoothed, w, h, smoothing);
    std::vector<std::uint8_t> darkened(count);
    for (std::size_t i = 0; i < count; ++i)
        darkened[i] = byte_of(std::min(smoothed[i], static_cast<float>(gray[i])));

    // A gray closing removes the strokes narrower than its square.
    const std::vector<std::uint8_t> closed = square_extreme_filter(
        square_extreme_filter(darkened, w, h, closing, true), w, h, closing, false);
    // Smoothing softens the square steps the closing leaves. The estimate is then raised to at
    // least the pixel's own gray, so the contrast cannot be negative, and to at least 1, so it can
    // serve as a divisor.
    std::vector<float> estimate(closed.begin(), closed.end());
    box_mean_filter(estimate, w, h, closing / 4);
    std::vector<std::uint8_t> background(count);
    for (std::size_t i = 0; i < count; ++i)
        background[i] = static_cast<std::uint8_t>(std::clamp(
            std::round(std::max(estimate[i], static_cast<float>(gray[i]))), 1.0f, 255.0f));

    // Contrast is relative to the background, which makes it independent of the lighting: gray 150
    // on 230 and gray 75 on 115 both give about 88.7.
    std::vector<float> contrast(count, 0.0f);
    for (std::size_t i = 0; i < count; ++i) {
        const float b = background[i], g = gray[i];
        if (g < b) contrast[i] = (b - g) * 255.0f / b;
    }
    box_mean_filter(contrast, w, h, longest / 1000);

    // Sharp changes of background (a shadow's edge, the paper's edge) are
    // no ink.
    const std::size_t guard = longest / 1000 + 2;
    const std::vector<std::uint8_t> lightest = square_extreme_filter(background, w, h, guard, true);
    const std::vector<std::uint8_t> darkest = square_extreme_filter(background, w, h, guard, false);
    // A background that drops below 45 % of its lightest neighbour is treated as an edge. With 229
    // beside 75 the limit is about 103, so the contrast there is cleared. This must follow the
    // smoothing, which would otherwise spread contrast back into the cleared pixels.
    for (std::size_t i = 0; i < count; ++i)
        if (static_cast<float>(darkest[i]) < 0.45f * static_cast<float>(lightest[i]))
            contrast[i] = 0;

    const float sensitivity = std::min<std::uint8_t>(options.sensitivity, 100);
    // Sensitivity 0 gives thresholds 100 and 50, 50 gives 56 and 28, and 100 gives 12 and 6, so
    // `high` stays above `low` throughout.
    const float high = 100.0f - 0.88f * sensitivity, low = high / 2;
    std::vector<std::uint8_t> candidates(count);
    for (std::size_t i = 0; i < count; ++i) candidates[i] = contrast[i] >= low ? 1 : 0;
    const ComponentLabels regions = label_components(candidates, w, h);
    // Two thresholds work together: pixels from `low` up form the regions, and a region is kept by
    // its count of pixels from `high` up. Faint stroke ends survive when attached to firm ink,
    // while faint stains alone do not. Entry 0, the background, stays unused.
    std::vector<std::uint64_t> strong(std::size_t{regions.count} + 1, 0);
    for (std::size_t i = 0; i < count; ++i)
        if (regions.labels[i] != 0 && contrast[i] >= high) ++strong[regions.labels[i]];
    // The minimum grows with the area but is never below 6 when specks are dropped: 1000 x 1000
    // pixels ask for 20, 100 x 100 for 6. Otherwise one strong pixel is enough.
    const std::uint64_t min_strong =
        options.drop_specks
            ? std::max<std::uint64_t>(
                  round_size(static_cast<double>(w) * static_cast<double>(h) * 0.00002), 6)
            : 1;
    const float span = std::max(high - low, std::ldexp(1.0f, -23));
    InkBox box;
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint32_t label = regions.labels[i];
        if (label == 0 || strong[label] < min_strong) continue;
        const float s = std::clamp((contrast[i] - low) / span, 0.0f, 1.0f);
        // A smooth ramp from 0 at `low` to 255 at `high`. Halfway gives 2 * 63.75 = 127.5, which
        // rounds to 128, the least alpha that counts for the box.
        mask.alpha[i] = byte_of((3 - 2 * s) * (s * 255 * s));
        if (mask.alpha[i] >= 128) box.add(i % w, i / w);
    }
    // Every kept region has at least one pixel at or above `high`, hence of alpha 255. The box is
    // therefore empty only when no region was kept.
    if (box.empty()) return mask;
    mask.found = true;
    mask.x = box.left;
    mask.y = box.top;
    mask.width = box.right - box.left + 1;
    mask.height = box.bottom - box.top + 1;
    return mask;
}

// Looks for ink on a reduced copy, thickens it so that separate letters merge, takes the inkiest
// group as the signature and adds groups close above or below. Returns nothing when no ink is
// found or when every group touches the photo's edge.
std::optional<FrameRect> find_signature_frame(const RgbPicture& photo) {
    const RgbPicture work =
        crop_and_fit_photo(photo, {0, 0, photo.width, photo.height}, kFrameWorkingSize);
    const std::size_t wk = work.width, hk = work.height;
    const SignatureMask mask = extract_signature_mask(photo_to_gray(work), wk, hk,
                                                      {std::nullopt, true, kFrameSensitivity});
    if (!mask.found) return std::nullopt;
    std::vector<std::uint8_t> ink(mask.alpha.size());
    for (std::size_t i = 0; i < ink.size(); ++i) ink[i] = mask.alpha[i] >= 128 ? 1 : 0;
    // Ink spreads by 3 % of the longer side, at least 2 pixels: 18 for a side of 600. The same
    // distance later serves as the margin of the frame.
    const std::size_t grow =
        std::max<std::size_t>(round_size(static_cast<double>(std::max(wk, hk)) * 0.03), 2);
    const ComponentLabels regions =
        label_components(square_extreme_filter(ink, wk, hk, grow, true), wk, hk);
    struct Region {
        std::uint64_t ink = 0;
        InkBox box;
        bool border = false;
    };
    std::vector<Region> found(std::size_t{regions.count} + 1);
    for (std::size_t i = 0; i < ink.size(); ++i) {
        const std::uint32_t label = regions.labels[i];
        if (label == 0) continue;
        const std::size_t x = i % wk, y = i / wk;
        Region& region = found[label];
        // Tested on the thickened region, so ink that merely comes within `grow` pixels of the
        // edge counts as touching it.
        if (x == 0 || y == 0 || x + 1 == wk || y + 1 == hk) region.border = true;
        // Only original ink is counted and boxed; the thickened pixels serve just to group it.
        if (ink[i]) ++region.ink, region.box.add(x, y);
    }
    // Label 0 is the background, so 0 can stand for no main region yet. On equal ink the later
    // label wins.
    std::size_t main = 0;
    for (std::size_t label = 1; label < found.size(); ++label) {
        const Region& r = found[label];
        if (r.border || r.ink == 0) continue;
        if (main == 0 || r.ink >= found[main].ink) main = label;
    }
    if (main == 0) return std::nullopt;
    const InkBox main_box = found[main].box;
    const std::size_t m = main_box.bottom - main_box.top;
    // The search reaches one main box height up and down. It stops at 0 because the subtraction is
    // unsigned.
    const std::size_t reach_top = main_box.top > m ? main_box.top - m : 0;
    InkBox frame = main_box;
    for (std::size_t label = 1; label < found.size(); ++label) {
        const Region& r = found[label];
        if (r.border || r.box.empty() ||
            static_cast<double>(r.ink) < 0.1 * static_cast<double>(found[main].ink))
            continue;
        // Only the vertical distance matters, so a group far to the side joins too. Distances are
        // taken from the main box, not the growing frame, so groups cannot chain outward.
        if (r.box.bottom >= reach_top && r.box.top <= main_box.bottom + m) frame.add(r.box);
    }
    const std::size_t x0 = frame.left > grow ? frame.left - grow : 0;
    const std::size_t x1 = std::min(wk, frame.right + grow + 1);
    const std::size_t y0 = frame.top > grow ? frame.top - grow : 0;
    const std::size_t y1 = std::min(hk, frame.bottom + grow + 1);
    // Leads from working pixels back to photo pixels, for instance 4 for a photo 4096 wide reduced
    // to 1024. The width's factor serves both axes, and rounding can overshoot the photo slightly,
    // so the frame is settled inside it afterwards.
    const double f =
        static_cast<double>(photo.width) / static_cast<double>(std::max<std::size_t>(wk, 1));
    FrameRect rect{round_u32(x0 * f), round_u32(y0 * f), round_u32((x1 - x0) * f),
                   round_u32((y1 - y0) * f)};
    const auto settle = [](std::uint32_t& at, std::uint32_t& extent, std::uint32_t limit) {
        extent = extent == 0 ? 1 : std::min(extent, std::max(limit, 1u));
        at = extent > limit ? 0 : std::min(at, limit - extent);
    };
    settle(rect.x, rect.width, photo.width);
    settle(rect.y, rect.height, photo.height);
    return rect;
}

FrameRect rotate_image_quarter(std::shared_ptr<const RgbPicture>& photo, bool counter_clockwise,
                               FrameRect frame) {
    if (!photo) return frame;
    const RgbPicture& from = *photo;
    const std::uint32_t w = from.width, h = from.height;
    auto turned = std::make_shared<RgbPicture>();
    turned->width = h;
    turned->height = w;
    turned->rgb.resize(from.rgb.size());
    // Pixels are copied only when the buffer matches the dimensions exactly; this keeps both index
    // computations within range.
    if (from.rgb.size() / 3 == std::size_t{w} * h) {
        for (std::uint32_t y = 0; y < h; ++y) {
            for (std::uint32_t x = 0; x < w; ++x) {
                // Counter-clockwise sends (x, y) to (y, w - 1 - x), clockwise to (h - 1 - y, x).
                // Rows of the turned picture are h pixels long.
                const std::uint32_t tx = counter_clockwise ? y : h - 1 - y;
                const std::uint32_t ty = counter_clockwise ? w - 1 - x : x;
                std::copy_n(from.rgb.data() + (std::size_t{y} * w + x) * 3, 3,
                            turned->rgb.data() + (std::size_t{ty} * h + tx) * 3);
            }
        }
    }
    FrameRect out;
    out.width = frame.height;
    out.height = frame.width;
    if (counter_clockwise) {
        out.x = frame.y;
        // The frame's far edge becomes its near edge after the turn, so the origin is measured
        // back from the end. A frame reaching past the photo gets 0 rather than a wrapped
        // difference.
        const std::uint32_t end = saturating_add(frame.x, frame.width);
        out.y = end > w ? 0 : w - end;
    } else {
        const std::uint32_t end = saturating_add(frame.y, frame.height);
        out.x = end > h ? 0 : h - end;
        out.y = frame.x;
    }
    // Must come last, because `from` refers to the picture the slot still holds. Other holders of
    // the old picture keep it unchanged.
    photo = std::move(turned);
    return out;
}

std::expected<SignatureImage, SignatureScanError> scan_signature_from_image(
    const RgbPicture& photo, FrameRect frame, std::uint8_t sensitivity,
    std::uint32_t working_size) {
    using Kind = SignatureScanError::Kind;
    const FrameRect f = clamp_signature_frame(frame, photo.width, photo.height);
    const std::uint32_t size = std::clamp(working_size, kMinWorkingSize, kMaxWorkingSize);
    const RgbPicture work = crop_and_fit_photo(photo, f, size);
    const std::size_t wk = work.width, hk = work.height;
    // 1.2 % of the whole photo's longer side, in working pixels.
    const float radius = (static_cast<float>(wk) / static_cast<float>(std::max(f.width, 1u))) *
                         (static_cast<float>(std::max(photo.width, photo.height)) * 0.012f);
    // The radius follows the whole photo and not the crop, so a tight frame does not shrink the
    // area used to estimate the paper. A 300 pixel wide frame in a 600 x 400 photo gives 7 at full
    // scale, where the crop's own size would give 4.
    const SignatureMask mask = extract_signature_mask(photo_to_gray(work), wk, hk,
                                                      {round_size(radius), true, sensitivity});
    if (!mask.found) return std::unexpected(scan_error(Kind::NotFound));
    const std::size_t x0 = mask.x > kInkMargin ? mask.x - kInkMargin : 0;
    const std::size_t y0 = mask.y > kInkMargin ? mask.y - kInkMargin : 0;
    const std::size_t x1 = std::min(wk, mask.x + mask.width + kInkMargin);
    const std::size_t y1 = std::min(hk, mask.y + mask.height + kInkMargin);
    if (x1 <= x0 || y1 <= y0) return std::unexpected(scan_error(Kind::NotFound));
    // Only fully opaque pixels set the ink colour. Edge pixels are mixed with paper and would make
    // it lighter.
    std::uint64_t sums[3] = {0, 0, 0}, solid = 0;
    for (std::size_t i = 0; i < mask.alpha.size(); ++i) {
        if (mask.alpha[i] != 255) continue;
        ++solid;
        for (int c = 0; c < 3; ++c) sums[c] += work.rgb[3 * i + c];
    }
    std::uint8_t ink[3] = {0, 0, 0};
    for (int c = 0; c < 3 && solid > 0; ++c)
        ink[c] = static_cast<std::uint8_t>(std::min<std::uint64_t>(sums[c] / solid, 255));
    std::size_t width = x1 - x0, height = y1 - y0;
    cos::Bytes rgba(width * height * 4);
    for (std::size_t y = 0; y < height; ++y) {
        for (std::size_t x = 0; x < width; ++x) {
            std::uint8_t* p = rgba.data() + (y * width + x) * 4;
            // Clear pixels get the ink colour as well, so resizing the channels separately below
            // changes only the alpha and brings no foreign colour into the edges.
            p[0] = ink[0], p[1] = ink[1], p[2] = ink[2];
            p[3] = mask.alpha[(y0 + y) * wk + x0 + x];
        }
    }
    const double pixels = static_cast<double>(width) * static_cast<double>(height);
    if (pixels > kMaxCapturePixels || std::max(width, height) > kMaxCaptureSide) {
        // The square root turns a ratio of areas into one of sides. A 4096 x 2048 cut-out gets k
        // of about 0.707 and becomes 2896 x 1448, or 4,193,408 pixels; rounding down keeps the
        // product within the limit.
        const double k = std::min(std::sqrt(kMaxCapturePixels / pixels),
                                  kMaxCaptureSide / static_cast<double>(std::max(width, height)));
        const std::size_t nw =
            std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(width * k)));
        const std::size_t nh =
            std::max<std::size_t>(1, static_cast<std::size_t>(std::floor(height * k)));
        rgba = resample_interleaved(rgba, 4, width, height, nw, nh);
        width = nw, height = nh;
    }
    std::expected<cos::Bytes, std::string> png =
        create::write_rgba_png(static_cast<std::uint32_t>(width),
                               static_cast<std::uint32_t>(height), rgba, kSignaturePngLevel);
    if (!png) return std::unexpected(scan_error(Kind::Codec, png.error()));
    // The result is read back from the encoded PNG, so the returned image passes through the same
    // decoder that reports signature image errors.
    auto image = decode_signature_image(*png);
    if (!image) return std::unexpected(SignatureScanError{Kind::Image, {}, image.error()});
    return std::move(*image);
}

}  // namespace ts::engine
