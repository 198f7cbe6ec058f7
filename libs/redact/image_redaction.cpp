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
#include "filters/types.hpp"
#include "redact/codec_samples.hpp"
#include "redact/mark_geometry.hpp"

namespace ts::redact {
namespace {

constexpr int kFastestFlateLevel = 1;

// The image's filter chain: general-purpose steps, then at most one image
// codec, which ends it; `codec_parameters` is the codec's /DecodeParms entry.
struct ImageChain {
    std::optional<filters::FilterType> codec;
    const cos::Object* codec_parameters = nullptr;
};

// The /DecodeParms entry of the filter at `position` of a chain of `count`.
const cos::Object* parameters_at(const cos::Dictionary& image, std::size_t position,
                                 std::size_t count) {
    const cos::Object* parameters = dict_get(image, "DecodeParms");
    if (parameters == nullptr || parameters->is_null()) return nullptr;
    if (const cos::Array* each = parameters->as_array()) {
        return position < each->size() && !(*each)[position].is_null() ? &(*each)[position]
                                                                       : nullptr;
    }
    return count == 1 ? parameters : nullptr;
}

// None for a chain the samples cannot be read through: a filter given by
// reference or of an unknown kind, Crypt, or a codec before another step.
std::optional<ImageChain> image_chain(const cos::Dictionary& image) {
    const cos::Object* filter = dict_get(image, "Filter");
    if (filter == nullptr) return ImageChain{};
    std::vector<std::string_view> names;
    if (const cos::Name* name = filter->as_name()) {
        names.push_back(name->bytes);
    } else if (const cos::Array* chain = filter->as_array()) {
        for (const cos::Object& item : *chain) {
            const cos::Name* name = item.as_name();
            if (name == nullptr) return std::nullopt;
            names.push_back(name->bytes);
        }
    } else {
        return std::nullopt;
    }
    for (std::size_t i = 0; i + 1 < names.size(); ++i) {
        if (!image_filter_supported(names[i])) return std::nullopt;
    }
    if (names.empty() || image_filter_supported(names.back())) return ImageChain{};
    const filters::FilterType last = filters::filter_kind_from_name(names.back()).type;
    if (!filters::is_image_filter(last)) return std::nullopt;
    return ImageChain{last, parameters_at(image, names.size() - 1, names.size())};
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

struct ImageSize {
    std::uint64_t width = 0;
    std::uint64_t height = 0;
};

std::optional<ImageSize> image_size(const cos::Dictionary& image) {
    const auto width = dimension(image, "Width");
    const auto height = dimension(image, "Height");
    if (!width || !height || *width < 1 || *height < 1) return std::nullopt;
    const auto w = static_cast<std::uint64_t>(*width);
    const auto h = static_cast<std::uint64_t>(*height);
    if (w > kMaxRedactedImagePixels || h > kMaxRedactedImagePixels / w) return std::nullopt;
    return ImageSize{w, h};
}

Samples layout_of(ImageSize size, std::uint64_t bits_per_pixel) {
    return {size.width, size.height, bits_per_pixel, (size.width * bits_per_pixel + 7) / 8};
}

std::optional<Samples> sample_layout(const cos::Document& document, const cos::Dictionary& image) {
    const std::optional<ImageSize> size = image_size(image);
    if (!size) return std::nullopt;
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
    return layout_of(*size, bits_per_pixel);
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

// Redacted images can take hundreds of megabytes of samples: the fastest
// level costs a few per cent in size and saves half the time.
ImageReplaced stored_losslessly(cos::Dictionary dict, std::span<const std::uint8_t> samples) {
    return ImageReplaced{cos::new_flate_stream(std::move(dict), samples, kFastestFlateLevel)};
}

std::optional<bool> color_transform(const cos::Document& document, const cos::Object* parameters) {
    const std::optional<cos::Dictionary> dict =
        parameters ? cos::resolve_dict(document, *parameters) : std::nullopt;
    const std::optional<std::int64_t> value =
        dict ? cos::dict_get_int(*dict, "ColorTransform") : std::nullopt;
    if (!value) return std::nullopt;
    return *value != 0;
}

// 8-bit grey, RGB or (Adobe) CMYK JPEG through libjpeg: blanked, then
// written as JPEG again at the quality it was written at (losslessly when
// that cannot be told). The new file carries its colour transform in its
// own markers. Other JPEG kinds (CMYK without Adobe's marker) are refused.
ImageRedaction blank_jpeg(const cos::Document& document, const cos::Dictionary& dict,
                          std::span<const std::uint8_t> jpeg, const cos::Object* parameters,
                          const Samples& s, const cos::Matrix& ctm,
                          std::span<const cos::Rect> marks, bool set) {
    const std::uint64_t components = s.bits_per_pixel / 8;
    if (s.bits_per_pixel % 8 != 0 || (components != 1 && components != 3 && components != 4) ||
        s.width > filters::kMaxJpegSide || s.height > filters::kMaxJpegSide) {
        return ImageRefused{};
    }
    std::optional<cos::Bytes> samples = filters::decode_jpeg_samples(
        jpeg, s.width, s.height, components, color_transform(document, parameters));
    if (!samples) return ImageRefused{};
    if (blank_covered_pixels(*samples, s, ctm, marks, set) == 0) return ImageUnchanged{};
    cos::Dictionary copy = rewritten_dictionary(dict);
    if (const std::optional<int> quality = filters::jpeg_quality_estimate(jpeg)) {
        std::optional<cos::Bytes> written =
            filters::encode_jpeg_samples(*samples, components, static_cast<std::uint32_t>(s.width),
                                         static_cast<std::uint32_t>(s.height), *quality);
        if (written) {
            cos::dict_set(copy, "Filter", cos::Object::name("DCTDecode"));
            return ImageReplaced{cos::new_stream(std::move(copy), std::move(*written))};
        }
    }
    return stored_losslessly(std::move(copy), *samples);
}

cos::Object device_space(std::uint64_t components) {
    return cos::Object::name(components == 1   ? "DeviceGray"
                             : components == 3 ? "DeviceRGB"
                                               : "DeviceCMYK");
}

// JPEG 2000 gives 8-bit samples of its own components; without a
// /ColorSpace their colour is the codestream's, written into the copy as
// the device space of as many components. /Decode, which applies only to
// the codec's samples, goes with it.
ImageRedaction blank_jpx(const cos::Document& document, const cos::Dictionary& dict,
                         std::span<const std::uint8_t> data, const cos::Matrix& ctm,
                         std::span<const cos::Rect> marks, bool set) {
    const std::optional<ImageSize> size = image_size(dict);
    if (!size || is_stencil(dict) || cos::dict_contains(dict, "SMaskInData")) return ImageRefused{};
    std::optional<JpxPicture> picture = decode_jpx_picture(data, size->width, size->height);
    if (!picture) return ImageRefused{};
    const bool has_space = cos::dict_contains(dict, "ColorSpace");
    if (has_space && image_color_components(document, dict) != picture->components)
        return ImageRefused{};
    const Samples s = layout_of(*size, picture->components * 8);
    if (blank_covered_pixels(picture->samples, s, ctm, marks, set) == 0) return ImageUnchanged{};
    cos::Dictionary copy = rewritten_dictionary(dict);
    while (cos::dict_remove(copy, "Decode")) {
    }
    cos::dict_set(copy, "BitsPerComponent", cos::Object::integer(8));
    if (!has_space) cos::dict_set(copy, "ColorSpace", device_space(picture->components));
    return stored_losslessly(std::move(copy), picture->samples);
}

// The image's own samples with the covered pixels blanked (to all ones when
// `set`), stored again.
ImageRedaction blank_image(const cos::Document& document, const cos::Stream& image,
                           const cos::Matrix& ctm, std::span<const cos::Rect> marks, bool set) {
    const cos::Dictionary& dict = image.dict;
    const std::optional<ImageChain> chain = image_chain(dict);
    if (!chain) return ImageRefused{};
    if (chain->codec) {
        const cos::PdfResult<cos::Bytes> data =
            cos::decode_to_image_filter(image, cos::kFullDecodeLimit);
        if (!data) return ImageRefused{};
        if (*chain->codec == filters::FilterType::JPXDecode)
            return marks.empty() ? ImageUnchanged{}
                                 : blank_jpx(document, dict, *data, ctm, marks, set);
        const std::optional<Samples> samples = sample_layout(document, dict);
        if (!samples) return ImageRefused{};
        if (marks.empty()) return ImageUnchanged{};
        if (*chain->codec == filters::FilterType::DCTDecode)
            return blank_jpeg(document, dict, *data, chain->codec_parameters, *samples, ctm, marks,
                              set);
        std::optional<cos::Bytes> decoded = decode_bilevel_samples(
            document, *chain->codec, *data, chain->codec_parameters,
            {samples->width, samples->height, samples->bits_per_pixel, samples->row_bytes});
        if (!decoded) return ImageRefused{};
        if (blank_covered_pixels(*decoded, *samples, ctm, marks, set) == 0) return ImageUnchanged{};
        return stored_losslessly(rewritten_dictionary(dict), *decoded);
    }
    const std::optional<Samples> samples = sample_layout(document, dict);
    if (!samples) return ImageRefused{};
    const std::uint64_t size = samples->row_bytes * samples->height;
    cos::PdfResult<cos::Bytes> decoded = cos::decode_stream(image, cos::kFullDecodeLimit);
    if (!decoded || decoded->size() < size) return ImageRefused{};
    if (marks.empty()) return ImageUnchanged{};
    if (blank_covered_pixels(*decoded, *samples, ctm, marks, set) == 0) return ImageUnchanged{};
    decoded->resize(size);
    return stored_losslessly(rewritten_dictionary(dict), *decoded);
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
