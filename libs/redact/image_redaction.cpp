#include "redact/image_redaction.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "content/operands.hpp"
#include "cos/stream.hpp"
#include "filters/jpeg_decode.hpp"
#include "filters/jpeg_encode.hpp"
#include "filters/jpeg_quality.hpp"
#include "redact/codec_samples.hpp"
#include "redact/mark_geometry.hpp"

namespace ts::redact {
namespace {

constexpr int kFastestFlateLevel = 1;

bool filters_supported(const cos::Dictionary& image) {
    const cos::Object* filter = dict_get(image, "Filter");
    if (filter == nullptr) return true;
    if (const cos::Name* name = filter->as_name()) return image_filter_supported(name->bytes);
    const cos::Array* chain = filter->as_array();
    if (chain == nullptr) return false;
    return std::ranges::all_of(*chain, [](const cos::Object& item) {
        const cos::Name* name = item.as_name();
        return name != nullptr && image_filter_supported(name->bytes);
    });
}

std::optional<std::int64_t> dimension(const cos::Dictionary& image, std::string_view key) {
    const cos::Object* value = dict_get(image, key);
    return value ? cos::object_to_int(*value) : std::nullopt;
}

bool is_stencil(const cos::Dictionary& image) {
    const cos::Object* mask = dict_get(image, "ImageMask");
    return mask != nullptr && mask->as_bool() != nullptr && *mask->as_bool();
}

// A stencil paints where its samples decode to 0: with /Decode [1 0] the
// unpainted value is 0.
bool stencil_blank_is_zero(const cos::Dictionary& image) {
    const cos::Object* decode = dict_get(image, "Decode");
    const cos::Array* items = decode ? decode->as_array() : nullptr;
    if (items == nullptr || items->empty()) return false;
    const std::optional<double> first = items->front().as_number();
    return first && *first == 1;
}

struct Samples {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
    std::uint64_t bits_per_pixel = 0;
    std::uint64_t row_bytes = 0;
};

std::optional<Samples> sample_layout(const cos::Document& document, const cos::Dictionary& image) {
    const auto width = dimension(image, "Width");
    const auto height = dimension(image, "Height");
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    const auto w = static_cast<std::uint64_t>(*width);
    const auto h = static_cast<std::uint64_t>(*height);
    if (w > kMaxRedactedImagePixels || h > kMaxRedactedImagePixels / w) return std::nullopt;
    std::uint64_t bits_per_pixel = 1;
    if (!is_stencil(image)) {
        const std::optional<int> components = image_color_components(document, image);
        const std::optional<std::int64_t> bits = cos::dict_get_int(image, "BitsPerComponent");
        constexpr std::array<std::int64_t, 5> allowed{1, 2, 4, 8, 16};
        if (!components || !bits || std::ranges::find(allowed, *bits) == allowed.end()) {
            return std::nullopt;
        }
        bits_per_pixel =
            static_cast<std::uint64_t>(*components) * static_cast<std::uint64_t>(*bits);
    }
    return Samples{w, h, bits_per_pixel, (w * bits_per_pixel + 7) / 8};
}

void write_pixel(cos::Bytes& data, std::uint64_t first_bit, std::uint64_t bits, bool set) {
    if (first_bit % 8 == 0 && bits % 8 == 0) {
        std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(first_bit / 8), bits / 8,
                    set ? 0xFF : 0x00);
        return;
    }
    for (std::uint64_t bit = first_bit; bit < first_bit + bits; ++bit) {
        const auto mask = static_cast<std::uint8_t>(0x80u >> (bit % 8));
        if (set) {
            data[bit / 8] |= mask;
        } else {
            data[bit / 8] &= static_cast<std::uint8_t>(~mask);
        }
    }
}

// The page-space boxes of one row's pixel cells. The corners are computed
// exactly as transform_rect computes them, with the products that repeat
// along rows and columns taken once.
class CellBoxes {
  public:
    CellBoxes(const cos::Matrix& ctm, std::uint64_t width) : m_(ctm) {
        ax_.resize(width + 1);
        bx_.resize(width + 1);
        for (std::uint64_t u = 0; u <= width; ++u) {
            const double x = static_cast<double>(u) / static_cast<double>(width);
            ax_[u] = m_.a * x;
            bx_[u] = m_.b * x;
        }
    }

    void start_row(double y0, double y1) {
        cy_ = {m_.c * y0, m_.c * y1};
        dy_ = {m_.d * y0, m_.d * y1};
    }

    cos::Rect cell(std::uint64_t u) const {
        constexpr double kMax = std::numeric_limits<double>::max();
        cos::Rect out{kMax, kMax, -kMax, -kMax};
        for (const std::uint64_t column : {u, u + 1}) {
            for (std::size_t row = 0; row < 2; ++row) {
                const double tx = ax_[column] + cy_[row] + m_.e;
                const double ty = bx_[column] + dy_[row] + m_.f;
                if (!std::isnan(tx)) {
                    out.x0 = std::min(out.x0, tx);
                    out.x1 = std::max(out.x1, tx);
                }
                if (!std::isnan(ty)) {
                    out.y0 = std::min(out.y0, ty);
                    out.y1 = std::max(out.y1, ty);
                }
            }
        }
        return out;
    }

  private:
    cos::Matrix m_;
    std::vector<double> ax_, bx_;
    std::array<double, 2> cy_{}, dy_{};
};

// Each edge of a row's cells moves monotonically with the column (rounding
// keeps the order), so each side test against a mark holds for a prefix
// or a suffix of the row; together they bound the columns worth testing.
struct Columns {
    std::uint64_t first = 0;
    std::uint64_t last = 0;  // one past
};

template <class Test>
void narrow(Columns& range, std::uint64_t width, Test holds) {
    if (range.first >= range.last) return;
    const bool at_start = holds(0);
    const bool at_end = holds(width - 1);
    if (at_start == at_end) {
        if (!at_start) range.last = range.first;
        return;
    }
    // The first column where the answer differs from column 0's.
    std::uint64_t low = 0;
    std::uint64_t high = width - 1;
    while (high - low > 1) {
        const std::uint64_t middle = low + (high - low) / 2;
        (holds(middle) == at_start ? low : high) = middle;
    }
    if (at_start) {
        range.last = std::min(range.last, high);
    } else {
        range.first = std::max(range.first, high);
    }
}

Columns candidate_columns(const CellBoxes& cells, std::uint64_t width, const cos::Rect& mark) {
    Columns range{0, width};
    // A side of the mark that is not a number gives way to the cell's own.
    if (!std::isnan(mark.x1))
        narrow(range, width, [&](std::uint64_t u) { return cells.cell(u).x0 < mark.x1; });
    if (!std::isnan(mark.x0))
        narrow(range, width, [&](std::uint64_t u) { return mark.x0 < cells.cell(u).x1; });
    if (!std::isnan(mark.y1))
        narrow(range, width, [&](std::uint64_t u) { return cells.cell(u).y0 < mark.y1; });
    if (!std::isnan(mark.y0))
        narrow(range, width, [&](std::uint64_t u) { return mark.y0 < cells.cell(u).y1; });
    return range;
}

bool finite(const cos::Matrix& m) {
    return std::isfinite(m.a) && std::isfinite(m.b) && std::isfinite(m.c) && std::isfinite(m.d) &&
           std::isfinite(m.e) && std::isfinite(m.f);
}

// Whether every cell is wide and tall enough that rounding cannot shrink
// its page-space box to nothing: then a cell that meets all four side
// tests of a non-empty mark overlaps it, and needs no test of its own.
bool cells_keep_their_size(const cos::Matrix& m, const Samples& s) {
    const double w = static_cast<double>(s.width);
    const double h = static_cast<double>(s.height);
    const double width = std::abs(m.a) / w + std::abs(m.c) / h;
    const double height = std::abs(m.b) / w + std::abs(m.d) / h;
    constexpr double kRelative = 1e-9;
    return width > kRelative * (std::abs(m.a) + std::abs(m.c) + std::abs(m.e)) &&
           height > kRelative * (std::abs(m.b) + std::abs(m.d) + std::abs(m.f));
}

bool non_empty(const cos::Rect& mark) { return !(mark.x0 >= mark.x1) && !(mark.y0 >= mark.y1); }

void blank_columns(cos::Bytes& data, const Samples& s, std::uint64_t row, Columns columns,
                   bool set) {
    const std::uint64_t first_bit = row * s.row_bytes * 8 + columns.first * s.bits_per_pixel;
    if (s.bits_per_pixel % 8 == 0) {
        std::fill_n(data.begin() + static_cast<std::ptrdiff_t>(first_bit / 8),
                    (columns.last - columns.first) * s.bits_per_pixel / 8, set ? 0xFF : 0x00);
        return;
    }
    for (std::uint64_t u = columns.first; u < columns.last; ++u) {
        write_pixel(data, row * s.row_bytes * 8 + u * s.bits_per_pixel, s.bits_per_pixel, set);
    }
}

// Blanks every pixel whose cell overlaps a mark; returns how many cells
// were blanked (a pixel under two marks counts twice).
std::uint64_t blank_covered_pixels(cos::Bytes& data, const Samples& s, const cos::Matrix& ctm,
                                   std::span<const cos::Rect> marks, bool set) {
    std::uint64_t count = 0;
    const double h = static_cast<double>(s.height);
    CellBoxes cells(ctm, s.width);
    // Corners that overflow are passed over, which breaks the order the
    // column search relies on: such a matrix has every cell tested.
    const bool ordered = finite(ctm);
    const bool whole_ranges = ordered && cells_keep_their_size(ctm, s);
    for (std::uint64_t i = 0; i < s.height; ++i) {
        const double y0 = 1 - static_cast<double>(i + 1) / h;
        const double y1 = 1 - static_cast<double>(i) / h;
        if (!overlaps_any_mark(marks, content::transform_rect(ctm, {0, y0, 1, y1}))) continue;
        cells.start_row(y0, y1);
        for (const cos::Rect& mark : marks) {
            const Columns range =
                ordered ? candidate_columns(cells, s.width, mark) : Columns{0, s.width};
            if (whole_ranges && non_empty(mark)) {
                blank_columns(data, s, i, range, set);
                count += range.last - range.first;
                continue;
            }
            for (std::uint64_t u = range.first; u < range.last; ++u) {
                if (!overlaps_mark(cells.cell(u), mark)) continue;
                write_pixel(data, i * s.row_bytes * 8 + u * s.bits_per_pixel, s.bits_per_pixel,
                            set);
                ++count;
            }
        }
    }
    return count;
}

bool is_jpeg(const cos::Dictionary& image) {
    const cos::Object* filter = dict_get(image, "Filter");
    if (filter == nullptr) return false;
    const cos::Array* chain = filter->as_array();
    if (chain != nullptr && chain->size() == 1) filter = &chain->front();
    return filter->is_name("DCTDecode") || filter->is_name("DCT");
}

// The entries a rewritten image keeps: its data is stored anew.
cos::Dictionary rewritten_dictionary(const cos::Dictionary& dict) {
    cos::Dictionary copy;
    for (const cos::DictEntry& entry : dict.entries) {
        if (entry.key != "Length" && entry.key != "DecodeParms" && entry.key != "Alternates" &&
            entry.key != "Filter") {
            copy.entries.push_back(entry);
        }
    }
    return copy;
}

// 8-bit grey, RGB or (Adobe) CMYK JPEG through libjpeg: blanked, then
// written as JPEG again at the quality it was written at (losslessly when
// that cannot be told). Other JPEG kinds (CMYK without Adobe's marker, an
// explicit colour transform) are refused.
ImageRedaction blank_jpeg(const cos::Stream& image, const Samples& s, const cos::Matrix& ctm,
                          std::span<const cos::Rect> marks, bool set) {
    const std::uint64_t components = s.bits_per_pixel / 8;
    if (s.bits_per_pixel % 8 != 0 || (components != 1 && components != 3 && components != 4) ||
        dict_contains(image.dict, "DecodeParms") || s.width > filters::kMaxJpegSide ||
        s.height > filters::kMaxJpegSide) {
        return ImageRefused{};
    }
    const std::span<const std::uint8_t> jpeg = image.raw_bytes();
    std::optional<cos::Bytes> samples =
        filters::decode_jpeg_samples(jpeg, s.width, s.height, components);
    if (!samples) return ImageRefused{};
    if (blank_covered_pixels(*samples, s, ctm, marks, set) == 0) return ImageUnchanged{};
    cos::Dictionary copy = rewritten_dictionary(image.dict);
    if (const std::optional<int> quality = filters::jpeg_quality_estimate(jpeg)) {
        std::optional<cos::Bytes> written =
            filters::encode_jpeg_samples(*samples, components, static_cast<std::uint32_t>(s.width),
                                         static_cast<std::uint32_t>(s.height), *quality);
        if (written) {
            cos::dict_set(copy, "Filter", cos::Object::name("DCTDecode"));
            return ImageReplaced{cos::new_stream(std::move(copy), std::move(*written))};
        }
    }
    return ImageReplaced{cos::new_flate_stream(std::move(copy), *samples, kFastestFlateLevel)};
}

// The image's own samples with the covered pixels blanked (to all ones when
// `set`), stored again.
ImageRedaction blank_image(const cos::Document& document, const cos::Stream& image,
                           const cos::Matrix& ctm, std::span<const cos::Rect> marks, bool set) {
    const cos::Dictionary& dict = image.dict;
    const std::optional<Samples> samples = sample_layout(document, dict);
    if (!samples) return ImageRefused{};
    if (is_jpeg(dict)) return blank_jpeg(image, *samples, ctm, marks, set);
    if (is_codec_image(dict)) {
        std::optional<cos::Bytes> decoded = decode_codec_samples(
            document, image,
            {samples->width, samples->height, samples->bits_per_pixel, samples->row_bytes});
        if (!decoded) return ImageRefused{};
        if (blank_covered_pixels(*decoded, *samples, ctm, marks, set) == 0) return ImageUnchanged{};
        return ImageReplaced{
            cos::new_flate_stream(rewritten_dictionary(dict), *decoded, kFastestFlateLevel)};
    }
    if (!filters_supported(dict)) return ImageRefused{};
    const std::uint64_t size = samples->row_bytes * samples->height;
    cos::PdfResult<cos::Bytes> decoded = cos::decode_stream(image, cos::kFullDecodeLimit);
    if (!decoded || decoded->size() < size) return ImageRefused{};
    if (marks.empty()) return ImageUnchanged{};
    if (blank_covered_pixels(*decoded, *samples, ctm, marks, set) == 0) return ImageUnchanged{};
    decoded->resize(size);
    // Redacted images can take hundreds of megabytes of samples: the fastest
    // level costs a few per cent in size and saves half the time.
    return ImageReplaced{
        cos::new_flate_stream(rewritten_dictionary(dict), *decoded, kFastestFlateLevel)};
}

}  // namespace

bool image_filter_supported(std::string_view filter) {
    constexpr std::array<std::string_view, 10> supported{"FlateDecode",
                                                         "LZWDecode",
                                                         "ASCII85Decode",
                                                         "ASCIIHexDecode",
                                                         "RunLengthDecode",
                                                         "Fl",
                                                         "LZW",
                                                         "A85",
                                                         "AHx",
                                                         "RL"};
    return std::ranges::find(supported, filter) != supported.end();
}

std::optional<int> image_color_components(const cos::Document& document,
                                          const cos::Dictionary& image) {
    const cos::Object* entry = dict_get(image, "ColorSpace");
    if (entry == nullptr) return std::nullopt;
    const cos::SharedObject space = cos::resolve_object(document, *entry);
    const cos::Array* items = space->as_array();
    const cos::Name* family = space->as_name();
    if (items != nullptr && !items->empty()) family = items->front().as_name();
    if (family == nullptr || family->bytes.size() > 10) return std::nullopt;
    const std::string_view name = family->bytes;
    for (std::string_view one : {"DeviceGray", "G", "CalGray", "Indexed", "I", "Separation"}) {
        if (name == one) return 1;
    }
    for (std::string_view three : {"DeviceRGB", "RGB", "CalRGB", "Lab"}) {
        if (name == three) return 3;
    }
    if (name == "DeviceCMYK" || name == "CMYK") return 4;
    if (name != "ICCBased" || items == nullptr || items->size() < 2) return std::nullopt;
    const cos::SharedObject profile = cos::resolve_object(document, (*items)[1]);
    const cos::Stream* stream = profile->as_stream();
    const std::optional<std::int64_t> n =
        stream ? cos::dict_get_int(stream->dict, "N") : std::nullopt;
    if (n && (*n == 1 || *n == 3 || *n == 4)) return static_cast<int>(*n);
    return std::nullopt;
}

ImageRedaction redact_image(const cos::Document& document, const cos::Stream& image,
                            const cos::Matrix& ctm, std::span<const cos::Rect> marks) {
    const cos::Dictionary& dict = image.dict;
    if (dict.empty()) return ImageRefused{};
    // A colour-key /Mask (an array) may only turn blanked pixels transparent.
    const cos::Object* mask_entry = dict_get(dict, "SMask");
    const bool soft = mask_entry != nullptr;
    if (!soft) mask_entry = dict_get(dict, "Mask");
    const cos::SharedObject mask_object =
        mask_entry ? cos::resolve_object(document, *mask_entry) : nullptr;
    const cos::Stream* mask_stream = mask_object ? mask_object->as_stream() : nullptr;
    if (mask_object && mask_stream == nullptr && (soft || mask_object->as_array() == nullptr)) {
        return ImageRefused{};
    }
    const bool set = is_stencil(dict) && !stencil_blank_is_zero(dict);
    ImageRedaction outcome = blank_image(document, image, ctm, marks, set);
    if (mask_stream == nullptr || std::holds_alternative<ImageRefused>(outcome)) return outcome;
    // The mask is blanked where the image is, so that neither shows what was
    // there: a soft mask opaque, a stencil mask as its blank paints nothing.
    const bool mask_set = soft || !stencil_blank_is_zero(mask_stream->dict);
    ImageRedaction mask = blank_image(document, *mask_stream, ctm, marks, mask_set);
    if (std::holds_alternative<ImageRefused>(mask)) return mask;
    auto* replaced_mask = std::get_if<ImageReplaced>(&mask);
    if (replaced_mask == nullptr) return outcome;
    if (std::holds_alternative<ImageUnchanged>(outcome)) outcome = ImageReplaced{image};
    ImageReplaced& replaced = std::get<ImageReplaced>(outcome);
    replaced.mask = std::move(replaced_mask->stream);
    replaced.mask_key = soft ? "SMask" : "Mask";
    return outcome;
}

}  // namespace ts::redact
