/*
 * Turns predicted rows back into plain samples. The parameters are checked and reduced to a Layout
 * first, and the row loops rely on its sizes being at least 1 and free of overflow. TIFF rows are
 * summed in place, each on its own; PNG rows start with a type byte, also use the row above, and
 * shrink the buffer as those type bytes drop out. Both accept a short last row, so truncated data
 * still gives what it holds.
 */
#include "filters/predictor.hpp"

#include <algorithm>
#include <cstdlib>

namespace ts::filters {

namespace {

// Sizes in bytes are rounded up: 3 colours of 2 bits in 4 columns give a pixel of 6 bits, so
// pixel_bytes 1, and a row of 24 bits, so row_bytes 3. PNG rows use pixel_bytes as the distance to
// the left neighbour.
struct Layout {
    std::uint64_t colors = 1;
    std::uint64_t bits = 8;             // per component
    std::uint64_t samples_per_row = 1;  // Colors x Columns
    std::uint64_t row_bytes = 1;
    std::uint64_t pixel_bytes = 1;
};

// The first bad parameter is the one reported. The lower bounds are checked before the casts to
// unsigned, where a negative value would become a huge one.
std::expected<Layout, FilterError> validate(const FilterSpec& p, std::string_view filter) {
    auto fail = [&](std::string detail) {
        return std::unexpected(FilterError::corrupt(filter, std::move(detail)));
    };
    if (p.predictor != 2 && (p.predictor < 10 || p.predictor > 15)) {
        return fail("invalid Predictor " + std::to_string(p.predictor));
    }
    const auto bpc = p.bits_per_component;
    if (bpc != 1 && bpc != 2 && bpc != 4 && bpc != 8 && bpc != 16) {
        return fail("invalid BitsPerComponent " + std::to_string(bpc));
    }
    if (p.colors < 1 || p.colors > 255) return fail("invalid Colors " + std::to_string(p.colors));
    if (p.columns < 1) return fail("invalid Columns " + std::to_string(p.columns));

    Layout layout;
    layout.colors = static_cast<std::uint64_t>(p.colors);
    layout.bits = static_cast<std::uint64_t>(bpc);
    std::uint64_t row_bits = 0;
    // A wrapped product could make row_bytes 0, and the loop in undo_tiff would then never
    // advance.
    if (__builtin_mul_overflow(static_cast<std::uint64_t>(p.columns), layout.colors,
                               &layout.samples_per_row) ||
        __builtin_mul_overflow(layout.samples_per_row, layout.bits, &row_bits)) {
        return fail("Columns " + std::to_string(p.columns) + " too large");
    }
    const std::uint64_t pixel_bits = layout.colors * layout.bits;
    layout.pixel_bytes = std::max<std::uint64_t>(1, pixel_bits / 8 + (pixel_bits % 8 != 0));
    // Rounded up by remainder, since adding 7 first could overflow for the largest rows.
    layout.row_bytes = row_bits / 8 + (row_bits % 8 != 0);
    return layout;
}

// Horizontal differencing of samples narrower than a byte, packed most
// significant bit first.
void undo_tiff_packed(std::uint8_t* row, std::uint64_t samples, std::uint64_t colors,
                      unsigned bits) {
    const unsigned per_byte = 8 / bits;
    const unsigned mask = (1u << bits) - 1;
    // For 2-bit samples the shifts are 6, 4, 2 and 0 from the first in a byte to the last.
    auto shift_of = [&](std::uint64_t i) { return 8 - bits * (1 + i % per_byte); };
    for (std::uint64_t i = colors; i < samples; ++i) {
        const std::uint64_t j = i - colors;
        const unsigned left = (row[j / per_byte] >> shift_of(j)) & mask;
        std::uint8_t& byte = row[i / per_byte];
        const unsigned shift = shift_of(i);
        const unsigned value = (((byte >> shift) & mask) + left) & mask;
        // Only this sample's bits are replaced; the others in the byte are still to be decoded or
        // already done.
        byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | (value << shift));
    }
}

void undo_tiff_row(std::uint8_t* row, std::uint64_t samples, const Layout& layout) {
    const std::uint64_t colors = layout.colors;
    if (layout.bits == 8) {
        // Left to right, so that the sample one pixel back is already decoded. The sum wraps
        // modulo 256, as the differences do: 200 followed by 100 gives 44.
        for (std::uint64_t i = colors; i < samples; ++i) row[i] += row[i - colors];
    } else if (layout.bits == 16) {
        for (std::uint64_t i = colors; i < samples; ++i) {
            const std::uint64_t j = i - colors;
            const unsigned sum =
                ((row[2 * i] << 8 | row[2 * i + 1]) + (row[2 * j] << 8 | row[2 * j + 1])) & 0xFFFF;
            row[2 * i] = static_cast<std::uint8_t>(sum >> 8);
            row[2 * i + 1] = static_cast<std::uint8_t>(sum);
        }
    } else {
        undo_tiff_packed(row, samples, colors, static_cast<unsigned>(layout.bits));
    }
}

Bytes undo_tiff(Bytes data, const Layout& layout) {
    for (std::size_t pos = 0; pos < data.size();) {
        const std::size_t length = std::min<std::uint64_t>(layout.row_bytes, data.size() - pos);
        // Limited to whole samples of the row, which leaves padding bits alone and, in a short
        // 16-bit row, an odd last byte as well.
        const std::uint64_t samples =
            std::min<std::uint64_t>(layout.samples_per_row, length * 8 / layout.bits);
        undo_tiff_row(data.data() + pos, samples, layout);
        pos += length;
    }
    return data;
}

// Works in int because left + up - upper_left can lie anywhere from -255 to 510. The order of the
// tests settles ties as PNG demands: left, then up, then upper left. Another order would decode
// some bytes differently from how they were encoded.
std::uint8_t paeth(int left, int up, int upper_left) {
    const int p = left + up - upper_left;
    const int to_left = std::abs(p - left);
    const int to_up = std::abs(p - up);
    const int to_upper_left = std::abs(p - upper_left);
    if (to_left <= to_up && to_left <= to_upper_left) return static_cast<std::uint8_t>(left);
    if (to_up <= to_upper_left) return static_cast<std::uint8_t>(up);
    return static_cast<std::uint8_t>(upper_left);
}

// Decodes one PNG row of `n` bytes from `in` into `out`; `prev` is the
// previous decoded row. `out` may lie before `in` in the same buffer: each
// input byte is read before anything can overwrite it.
void undo_png_row(unsigned type, const std::uint8_t* in, std::uint8_t* out,
                  const std::uint8_t* prev, std::size_t n, std::size_t bpp) {
    const std::size_t head = std::min(bpp, n);  // the first pixel has no left neighbour
    switch (type) {
        case 0:
            // A forward copy is right for the overlap, as `out` lies before `in`.
            std::copy(in, in + n, out);
            break;
        case 1:
            std::copy(in, in + head, out);
            for (std::size_t j = head; j < n; ++j) out[j] = in[j] + out[j - bpp];
            break;
        case 2:
            for (std::size_t j = 0; j < n; ++j) out[j] = in[j] + prev[j];
            break;
        case 3:
            for (std::size_t j = 0; j < head; ++j) out[j] = in[j] + prev[j] / 2;
            for (std::size_t j = head; j < n; ++j) {
                out[j] = static_cast<std::uint8_t>(in[j] + (unsigned{out[j - bpp]} + prev[j]) / 2);
            }
            break;
        default:
            // With left and upper left both 0, paeth returns the byte above, so the first pixel
            // just adds it.
            for (std::size_t j = 0; j < head; ++j) out[j] = in[j] + prev[j];
            for (std::size_t j = head; j < n; ++j) {
                out[j] = in[j] + paeth(out[j - bpp], prev[j], prev[j - bpp]);
            }
            break;
    }
}

// Rows are decoded in place: output row r starts at r x row_bytes, before its
// input at r x (row_bytes + 1) + 1, and the previous decoded row sits right
// before it. Only the all-zero row above the first one needs a buffer.
StepResult undo_png(Bytes data, const Layout& layout, std::string_view filter) {
    const std::size_t size = data.size();
    // Columns may claim a row far larger than the data. Capping it keeps the zero row small and
    // changes no result, since a row that long takes all the input anyway.
    const std::size_t row_bytes = std::min<std::uint64_t>(layout.row_bytes, size);
    const std::size_t bpp = layout.pixel_bytes;
    const Bytes zero_row(row_bytes);
    std::size_t in = 0;
    std::size_t out = 0;
    while (in < size) {
        // Each row's own type byte decides how it is decoded; which of 10 to 15 the predictor was
        // makes no difference.
        const unsigned type = data[in++];
        if (type > 4) {
            data.resize(out);
            return step_failed(
                FilterError::corrupt(filter, "invalid PNG filter type " + std::to_string(type)),
                std::move(data));
        }
        const std::size_t n = std::min(row_bytes, size - in);
        // A row shorter than row_bytes uses up the input, so any row with a successor is full and
        // starts exactly row_bytes before `out`.
        const std::uint8_t* prev = out > 0 ? data.data() + out - row_bytes : zero_row.data();
        undo_png_row(type, data.data() + in, data.data() + out, prev, n, bpp);
        in += n;
        out += n;
    }
    data.resize(out);
    return data;
}

}  // namespace

StepResult apply_predictor(const FilterSpec& params, Bytes data, std::string_view filter_name) {
    // Returns before the checks, so the other parameters may hold anything when there is no
    // predictor.
    if (params.predictor == 1) return data;
    auto layout = validate(params, filter_name);
    if (!layout) return step_failed(std::move(layout.error()));
    if (params.predictor == 2) return undo_tiff(std::move(data), *layout);
    return undo_png(std::move(data), *layout, filter_name);
}

}  // namespace ts::filters
