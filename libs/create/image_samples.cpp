/*
 * Turns the stored samples of images and masks into plain bytes, one per sample, and answers the
 * small dictionary questions that decide how. The soft mask reader ties the parts together: it
 * checks the size, picks a decoder by the last filter, unpacks the bits, stretches them to 0 to
 * 255, applies /Decode and resamples to the picture's size. The order matters, as inversion works
 * on full-range bytes. Resampling runs in two passes, one per axis, with weights worked out
 * beforehand. Nothing is shared between calls, and failures come back as an empty optional.
 */
#include <algorithm>
#include <cmath>
#include <limits>

#include "cos/stream.hpp"
#include "create/image_export.hpp"
#include "create/image_export_values.hpp"
#include "filters/jpeg_decode.hpp"

namespace ts::create {

namespace {

// Each output sample's taps of a triangle filter of radius one source
// sample, widened by the scale when shrinking.
struct TriangleTaps {
    // The source sample that weights[i][0] applies to; weights[i][k] belongs to first[i] + k.
    std::vector<std::size_t> first;
    // Each list sums to 1 up to rounding and stays within the source, so the filter loops index
    // without a bounds check.
    std::vector<std::vector<float>> weights;
};

// `from` must be at least 1, which read_soft_mask ensures by refusing masks without a size.
// Example for 2 to 4: the scale is 0.5 and the centres are -0.25, 0.25, 0.75 and 1.25, so output 1
// takes 0.75 of sample 0 and 0.25 of sample 1.
TriangleTaps triangle_taps(std::size_t from, std::size_t to) {
    TriangleTaps taps;
    taps.first.resize(to);
    taps.weights.resize(to);
    const double scale = static_cast<double>(from) / static_cast<double>(to);
    // When shrinking, the triangle must cover all the source samples that fall into one output
    // sample, or some would be skipped; 4 to 2 gives a radius of 2. When enlarging it stays 1,
    // which is linear interpolation.
    const double radius = std::max(1.0, scale);
    for (std::size_t i = 0; i < to; ++i) {
        // Lines up the middles of the samples rather than their left edges; without the two halves
        // the result would shift sideways.
        const double centre = (static_cast<double>(i) + 0.5) * scale - 0.5;
        const auto low = static_cast<std::int64_t>(std::floor(centre - radius));
        const auto high = static_cast<std::int64_t>(std::ceil(centre + radius));
        const std::int64_t start = std::max<std::int64_t>(low, 0);
        const std::int64_t end = std::min<std::int64_t>(high, static_cast<std::int64_t>(from) - 1);
        std::vector<float> weights;
        double total = 0;
        for (std::int64_t s = start; s <= end; ++s) {
            const double w =
                std::max(0.0, 1.0 - std::abs(static_cast<double>(s) - centre) / radius);
            weights.push_back(static_cast<float>(w));
            total += w;
        }
        if (total <= 0) {
            // A centre exactly between taps at the edge: take the nearest.
            const std::int64_t nearest = std::clamp<std::int64_t>(
                std::llround(centre), 0, static_cast<std::int64_t>(from) - 1);
            taps.first[i] = static_cast<std::size_t>(nearest);
            taps.weights[i] = {1.0f};
            continue;
        }
        // Taps past the edge were cut off, so the raw sum varies. Dividing by it keeps a flat area
        // at its value up to the border: for 2 to 4, output 0 has the lone weight 0.75, which
        // becomes 1.
        for (float& w : weights) w = static_cast<float>(w / total);
        taps.first[i] = static_cast<std::size_t>(start);
        taps.weights[i] = std::move(weights);
    }
    return taps;
}

}  // namespace

// One plane of bytes resampled to a new size; the pass order keeps the
// intermediate plane the smaller of the two possible.
cos::Bytes resample_triangle(const cos::Bytes& plane, std::size_t width, std::size_t height,
                             std::size_t new_width, std::size_t new_height) {
    const TriangleTaps across = triangle_taps(width, new_width);
    const TriangleTaps down = triangle_taps(height, new_height);
    // Rounds to nearest and clamps, so a float sum a little past 255 can't wrap round to 0. lround
    // returns long, hence the long bounds.
    const auto byte_of = [](float v) {
        return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L));
    };
    cos::Bytes out(new_width * new_height);
    // Compares the sizes of the two possible intermediate planes. From 100 by 100 to 200 by 10,
    // going across first would need 20,000 floats and going down first 1,000, so the second branch
    // runs.
    if (height * new_width <= width * new_height) {
        // Kept as floats so that rounding happens once, at the end of the second pass.
        std::vector<float> rows(height * new_width);
        for (std::size_t y = 0; y < height; ++y) {
            const std::uint8_t* row = plane.data() + y * width;
            for (std::size_t x = 0; x < new_width; ++x) {
                float sum = 0;
                const std::vector<float>& w = across.weights[x];
                for (std::size_t k = 0; k < w.size(); ++k) sum += w[k] * row[across.first[x] + k];
                rows[y * new_width + x] = sum;
            }
        }
        for (std::size_t y = 0; y < new_height; ++y) {
            const std::vector<float>& w = down.weights[y];
            for (std::size_t x = 0; x < new_width; ++x) {
                float sum = 0;
                for (std::size_t k = 0; k < w.size(); ++k)
                    sum += w[k] * rows[(down.first[y] + k) * new_width + x];
                out[y * new_width + x] = byte_of(sum);
            }
        }
        return out;
    }
    std::vector<float> columns(new_height * width);
    for (std::size_t y = 0; y < new_height; ++y) {
        const std::vector<float>& w = down.weights[y];
        for (std::size_t x = 0; x < width; ++x) {
            float sum = 0;
            for (std::size_t k = 0; k < w.size(); ++k)
                sum += w[k] * plane[(down.first[y] + k) * width + x];
            columns[y * width + x] = sum;
        }
    }
    for (std::size_t y = 0; y < new_height; ++y) {
        const float* row = columns.data() + y * width;
        for (std::size_t x = 0; x < new_width; ++x) {
            float sum = 0;
            const std::vector<float>& w = across.weights[x];
            for (std::size_t k = 0; k < w.size(); ++k) sum += w[k] * row[across.first[x] + k];
            out[y * new_width + x] = byte_of(sum);
        }
    }
    return out;
}

std::int64_t export_integral(const cos::Dictionary& dict, std::string_view key) {
    const cos::Object* value = cos::dict_get(dict, key);
    const std::optional<std::int64_t> number = value ? cos::object_to_int(*value) : std::nullopt;
    // A missing entry and a stated 0 look the same to the caller; read_soft_mask refuses both as a
    // size.
    return number.value_or(0);
}

bool export_is_image_mask(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "ImageMask");
    if (!value) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    // A value that isn't a boolean counts as false.
    return resolved->as_bool() && *resolved->as_bool();
}

bool export_decode_inverts(const cos::Document& document, const cos::Dictionary& dict) {
    const cos::Object* value = cos::dict_get(dict, "Decode");
    if (!value) return false;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array || array->empty()) return false;
    const std::optional<double> first = (*array)[0].as_number();
    if (!first) return false;
    const std::optional<double> second = array->size() > 1 ? (*array)[1].as_number() : std::nullopt;
    // Just the order of the first pair counts, not its size: [0.5 0] inverts and [0 0.5] doesn't.
    // A first number with no number after it counts as inverting.
    return !second || *second < *first;
}

std::optional<std::uint64_t> export_bits(const cos::Dictionary& dict, std::int64_t& stated) {
    const cos::Object* value = cos::dict_get(dict, "BitsPerComponent");
    const std::optional<std::int64_t> bits = value ? cos::object_to_int(*value) : std::nullopt;
    // `stated` is left as the caller set it here, since there is no number to report.
    if (!bits) return 8;
    // Set before the check, so a caller can name the refused depth in its message.
    stated = *bits;
    if (*bits == 1 || *bits == 2 || *bits == 4 || *bits == 8 || *bits == 16)
        return static_cast<std::uint64_t>(*bits);
    return std::nullopt;
}

ExportFilter export_filter_kind(const cos::Dictionary& dict) {
    const std::vector<std::string> names = filter_names(dict);
    if (names.empty()) return ExportFilter::Plain;
    // Filters are undone in order, so the last one yields the samples and decides what kind of
    // data they are.
    const std::string& last = names.back();
    if (last == "JPXDecode") return ExportFilter::Jpeg2000;
    if (last == "JBIG2Decode") return ExportFilter::Jbig2;
    if (last == "CCITTFaxDecode" || last == "CCF") return ExportFilter::Fax;
    if (last == "DCTDecode" || last == "DCT")
        return names.size() == 1 ? ExportFilter::Jpeg : ExportFilter::JpegInsideOthers;
    return ExportFilter::Plain;
}

// `bits` must be 1, 2, 4, 8 or 16; the shift below relies on samples not crossing a byte boundary.
// Values aren't scaled: a 2-bit sample comes out as 0 to 3. Surplus data after the last row is
// ignored.
std::optional<cos::Bytes> unpack_samples(std::span<const std::uint8_t> data, std::uint64_t width,
                                         std::uint64_t height, std::uint64_t components,
                                         std::uint64_t bits) {
    constexpr std::uint64_t kMax = std::numeric_limits<std::uint64_t>::max();
    if (width == 0 || height == 0 || components == 0) return cos::Bytes();
    // Tested by division, because the products themselves could wrap. The factor 16 is the largest
    // depth, so per_row * bits, and the 7 added to it, still fit.
    if (width > kMax / components || width * components > kMax / 16) return std::nullopt;
    const std::uint64_t per_row = width * components;
    const std::uint64_t row_bytes = (per_row * bits + 7) / 8;
    // Also by division, as height * row_bytes could wrap. Passing it limits the output to eight
    // samples per input byte, so huge stated sizes can't cause a huge allocation.
    if (height > data.size() / std::max<std::uint64_t>(row_bytes, 1)) return std::nullopt;
    cos::Bytes out(per_row * height);
    std::uint8_t* to = out.data();
    const std::uint32_t mask = (1u << std::min<std::uint64_t>(bits, 8)) - 1;
    for (std::uint64_t y = 0; y < height; ++y) {
        const std::uint8_t* row = data.data() + y * row_bytes;
        if (bits == 8) {
            to = std::copy_n(row, per_row, to);
        } else if (bits == 16) {
            // 16-bit samples have their high byte first; the low byte is dropped.
            for (std::uint64_t i = 0; i < per_row; ++i) *to++ = row[2 * i];
        } else {
            for (std::uint64_t i = 0; i < per_row; ++i) {
                const std::uint64_t bit = i * bits;
                // Samples are packed from the top bit down. For 0x30 at 2 bits, sample 1 starts at
                // bit 2, the shift is 8 - 2 - 2 = 4, and the result is 3.
                const unsigned shift = static_cast<unsigned>(8 - bits - bit % 8);
                *to++ = static_cast<std::uint8_t>((row[bit / 8] >> shift) & mask);
            }
        }
    }
    return out;
}

// Gives width * height values, or nothing when the mask can't be used. A stencil's bits come back
// as they are stored, 0 as 0 and 1 as 255 unless /Decode inverts; they aren't flipped so that the
// painted places, sample 0, become opaque.
std::optional<cos::Bytes> read_soft_mask(const cos::Document& document, const cos::Stream& mask,
                                         std::uint32_t width, std::uint32_t height) {
    // The sign tests come first, so the division by the height never meets zero, and dividing
    // avoids a product that could overflow.
    const std::int64_t mask_width = export_integral(mask.dict, "Width");
    const std::int64_t mask_height = export_integral(mask.dict, "Height");
    if (mask_width <= 0 || mask_height <= 0 ||
        static_cast<std::uint64_t>(mask_width) >
            kMaxExportPixels / static_cast<std::uint64_t>(mask_height))
        return std::nullopt;
    const auto w = static_cast<std::uint64_t>(mask_width);
    const auto h = static_cast<std::uint64_t>(mask_height);
    const bool stencil = export_is_image_mask(document, mask.dict);
    cos::Bytes values;
    switch (export_filter_kind(mask.dict)) {
        case ExportFilter::Jpeg2000:
        case ExportFilter::Jbig2:
        case ExportFilter::Fax:
        case ExportFilter::JpegInsideOthers:
            return std::nullopt;
        case ExportFilter::Jpeg: {
            // Takes the raw bytes, which are a JPEG file just because the kind Jpeg means a single
            // filter. One component is asked for.
            auto decoded = filters::decode_jpeg_samples(mask.raw_bytes(), w, h, 1);
            if (!decoded) return std::nullopt;
            values = std::move(*decoded);
            break;
        }
        case ExportFilter::Plain: {
            auto decoded = cos::decode_stream(mask, cos::kMaxDecodeLimit);
            if (!decoded) return std::nullopt;
            std::int64_t stated = 0;
            // A stencil is 1 bit deep whatever /BitsPerComponent says.
            const std::optional<std::uint64_t> bits =
                stencil ? std::optional<std::uint64_t>(1) : export_bits(mask.dict, stated);
            if (!bits) return std::nullopt;
            auto samples = unpack_samples(*decoded, w, h, 1, *bits);
            if (!samples) return std::nullopt;
            // 3 for 2 bits, so sample 2 becomes 2 * 255 / 3 = 170. 255 divides evenly by 1, 3 and
            // 15, so nothing is lost. 16-bit samples are already cut to a byte and need no
            // scaling.
            const std::uint32_t largest = (1u << std::min<std::uint64_t>(*bits, 8)) - 1;
            if (largest != 255)
                for (std::uint8_t& s : *samples) s = static_cast<std::uint8_t>(s * 255u / largest);
            values = std::move(*samples);
            break;
        }
    }
    // Has to follow the scaling: 255 - v is the inverse just for values that span 0 to 255.
    if (export_decode_inverts(document, mask.dict))
        for (std::uint8_t& v : values) v = static_cast<std::uint8_t>(255 - v);
    if (w == width && h == height) return values;
    if (width == 0 || height == 0) return cos::Bytes();
    return resample_triangle(values, w, h, width, height);
}

}  // namespace ts::create
