/*
 * Decides whether an image's colour space, filter and Decode array can be handled, and turns a
 * handled image into width × height × components bytes, one byte per component. The filter kind
 * picks the path: lossless data run through the stream decoder and are cut to size, while DCT data
 * go to the JPEG decoder still encoded. The component count found for the colour space means the
 * same in the Decode check and in the sample decoder. No state is kept between calls, and input
 * that is not handled gives a negative or empty answer.
 */
#include "optimize/image_samples.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include "cos/stream.hpp"
#include "filters/jpeg_decode.hpp"

namespace ts::optimize {
namespace {

constexpr std::array<std::string_view, 10> kLosslessFilters = {
    "FlateDecode",    "Fl",  "LZWDecode",       "LZW", "ASCII85Decode", "A85",
    "ASCIIHexDecode", "AHx", "RunLengthDecode", "RL"};

bool is_dct(std::string_view name) { return name == "DCTDecode" || name == "DCT"; }

bool is_lossless(std::string_view name) {
    return std::ranges::find(kLosslessFilters, name) != kLosslessFilters.end();
}

// The sign is tested before the cast, because -1 would otherwise become a size near 2^64. A
// missing, zero or negative entry gives nothing.
std::optional<std::uint64_t> positive_size(const cos::Dictionary& dict, std::string_view key) {
    const auto value = cos::dict_get_int(dict, key);
    if (!value || *value <= 0) return std::nullopt;
    return static_cast<std::uint64_t>(*value);
}

}  // namespace

ColorSpaceComponents image_color_space_components(const cos::Document& document,
                                                  const cos::Object& color_space) {
    const cos::SharedObject value = cos::resolve_object(document, color_space);
    if (const cos::Name* name = value->as_name()) {
        if (name->bytes == "DeviceGray" || name->bytes == "G") return {true, 1};
        if (name->bytes == "DeviceRGB" || name->bytes == "RGB") return {true, 3};
        return {};
    }
    const cos::Array* array = value->as_array();
    // The first element must be a name before its bytes are read below, and empty() has to be
    // tested before front().
    if (array == nullptr || array->empty() || array->front().as_name() == nullptr) return {};
    const std::string_view family = array->front().as_name()->bytes;
    if (family == "CalGray") return {true, 1};
    if (family == "CalRGB") return {true, 3};
    if (family == "ICCBased" && array->size() >= 2) {
        const cos::SharedObject profile = cos::resolve_object(document, (*array)[1]);
        const cos::Stream* stream = profile->as_stream();
        if (stream == nullptr) return {};
        const auto n = cos::dict_get_int(stream->dict, "N");
        // An absent N is an empty optional, which equals neither 1 nor 3, so it ends as
        // unsupported just as N 4 does.
        if (n == 1 || n == 3) return {true, static_cast<std::uint64_t>(*n)};
    }
    return {};
}

ImageFilterKind image_filter_kind(const cos::Dictionary& image) {
    const cos::Object* filter = cos::dict_get(image, "Filter");
    // Without a Filter entry the stored bytes are already the samples, so they take the lossless
    // path.
    if (filter == nullptr) return ImageFilterKind::Lossless;
    if (const cos::Name* name = filter->as_name()) {
        if (is_dct(name->bytes)) return ImageFilterKind::Dct;
        return is_lossless(name->bytes) ? ImageFilterKind::Lossless : ImageFilterKind::Unsupported;
    }
    const cos::Array* array = filter->as_array();
    if (array == nullptr) return ImageFilterKind::Unsupported;
    // Has to precede the checks below, which dereference as_name() without testing it.
    if (!std::ranges::all_of(*array, [](const cos::Object& o) { return o.as_name() != nullptr; })) {
        return ImageFilterKind::Unsupported;
    }
    // DCT is accepted only as the sole filter: [/FlateDecode /DCTDecode] fails the lossless test
    // and is Unsupported. An empty array passes that test, since all_of is true for an empty
    // range.
    if (array->size() == 1 && is_dct(array->front().as_name()->bytes)) return ImageFilterKind::Dct;
    const bool lossless = std::ranges::all_of(
        *array, [](const cos::Object& o) { return is_lossless(o.as_name()->bytes); });
    return lossless ? ImageFilterKind::Lossless : ImageFilterKind::Unsupported;
}

bool decode_is_identity(const cos::Document& document, const cos::Object& decode,
                        std::uint64_t components) {
    const cos::SharedObject value = cos::resolve_object(document, decode);
    const cos::Array* array = value->as_array();
    // The comparison by division comes first because 2 * components can wrap: 2^63 components
    // would give 0 and match an empty array.
    if (array == nullptr || components > array->size() / 2 || array->size() != 2 * components) {
        return false;
    }
    for (std::size_t i = 0; i < array->size(); ++i) {
        const cos::SharedObject element = cos::resolve_object(document, (*array)[i]);
        const auto number = element->as_number();
        // Even positions must be 0 and odd ones 1, so [1 0] fails at its first element.
        if (!number || *number != static_cast<double>(i % 2)) return false;
    }
    return true;
}

std::optional<cos::Bytes> decode_image_samples(const cos::Stream& image, std::uint64_t components) {
    const auto width = positive_size(image.dict, "Width");
    const auto height = positive_size(image.dict, "Height");
    if (!width || !height || components == 0) return std::nullopt;
    switch (image_filter_kind(image.dict)) {
        case ImageFilterKind::Lossless: {
            // Dividing the cap keeps the product below from overflowing. For 100000 × 100000 grey,
            // 2^30 / 100000 is 10737, which is less than the width, so the image is refused before
            // any decoding.
            if (*width > kImageDecodeCap / *height / components) return std::nullopt;
            const std::size_t needed = *width * *height * components;
            auto decoded = cos::decode_stream(image, kImageDecodeCap);
            if (!decoded || decoded->size() < needed) return std::nullopt;
            // An exact copy: the decoded data may be far longer than the picture.
            return cos::Bytes(decoded->begin(),
                              decoded->begin() + static_cast<std::ptrdiff_t>(needed));
        }
        case ImageFilterKind::Dct:
            return filters::decode_jpeg_samples(image.raw_bytes(), *width, *height, components);
        case ImageFilterKind::Unsupported:
            return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace ts::optimize
