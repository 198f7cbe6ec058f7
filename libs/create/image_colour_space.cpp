/*
 * Reduces a PDF /ColorSpace value to one of four kinds, plus the palette of an indexed space.
 * image_colour_space resolves the value and sends plain names to named_space and Indexed arrays to
 * indexed_space, which calls back into image_colour_space for its base. Calibrated and ICC spaces
 * become the device space with the same number of components, so their calibration plays no part
 * in the export. Other families end in an error message.
 */
#include <fmt/format.h>

#include "cos/stream.hpp"
#include "create/image_export.hpp"

namespace ts::create {

namespace {

using Kind = ImageColourSpace::Kind;

std::expected<ImageColourSpace, std::string> device_space(Kind kind) {
    ImageColourSpace space;
    space.kind = kind;
    return space;
}

// The short names G, RGB and CMYK are the abbreviations PDF allows in inline images.
std::expected<ImageColourSpace, std::string> named_space(std::string_view name) {
    if (name == "G" || name == "DeviceGray" || name == "CalGray") return device_space(Kind::Gray);
    if (name == "RGB" || name == "DeviceRGB" || name == "CalRGB") return device_space(Kind::Rgb);
    if (name == "CMYK" || name == "DeviceCMYK") return device_space(Kind::Cmyk);
    return std::unexpected(fmt::format("{} images can't be exported yet", name));
}

// Expects [/Indexed base hival lookup]. The table's length isn't compared with hival here: to_rgb
// checks each entry against the table size when it reads it.
std::expected<ImageColourSpace, std::string> indexed_space(const cos::Document& document,
                                                           const cos::Array& array) {
    if (array.size() < 2) return std::unexpected("the image has no colour space");
    auto base = image_colour_space(document, &array[1]);
    if (!base) return base;
    // Checked after the base is parsed, and it is what keeps `base` from ever being Indexed;
    // to_rgb relies on that.
    if (base->kind == Kind::Indexed)
        return std::unexpected("nested indexed colour spaces aren't valid");
    const cos::SharedObject hival =
        array.size() > 2 ? cos::resolve_object(document, array[2]) : nullptr;
    // `high` points into the object held by `hival`, which has to stay in scope as long as it is
    // used.
    const std::int64_t* high = hival ? hival->as_int() : nullptr;
    if (!high || *high < 0 || *high > 255)
        return std::unexpected("an indexed colour space with an invalid hival");
    const cos::SharedObject lookup =
        array.size() > 3 ? cos::resolve_object(document, array[3]) : nullptr;
    ImageColourSpace space;
    space.kind = Kind::Indexed;
    space.base = base->kind;
    space.hival = static_cast<std::uint32_t>(*high);
    // PDF allows the table as a string, taken byte for byte, or as a stream, which is decoded
    // first.
    if (const cos::PdfString* string = lookup ? lookup->as_string() : nullptr) {
        space.lookup.assign(string->bytes.begin(), string->bytes.end());
    } else if (const cos::Stream* stream = lookup ? lookup->as_stream() : nullptr) {
        auto decoded = cos::decode_stream(*stream, cos::kMaxDecodeLimit);
        if (!decoded) return std::unexpected(decoded.error().message());
        space.lookup = std::move(*decoded);
    } else {
        return std::unexpected("an indexed colour space without a lookup table");
    }
    return space;
}

}  // namespace

// Samples per pixel in the image data, not colour channels: an indexed pixel is a single index
// even when its base is CMYK.
std::uint64_t ImageColourSpace::components() const {
    switch (kind) {
        case Kind::Rgb:
            return 3;
        case Kind::Cmyk:
            return 4;
        case Kind::Gray:
        case Kind::Indexed:
            break;
    }
    return 1;
}

// `resolved` owns what the name, array and family views point into, so it lives to the end of the
// function.
std::expected<ImageColourSpace, std::string> image_colour_space(const cos::Document& document,
                                                                const cos::Object* value) {
    if (!value) return std::unexpected("the image has no colour space");
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    if (const cos::Name* name = resolved->as_name()) return named_space(name->bytes);
    const cos::Array* array = resolved->as_array();
    if (!array || array->empty() || !(*array)[0].as_name())
        return std::unexpected("a damaged colour space");
    const std::string_view family = (*array)[0].as_name()->bytes;
    if (family == "CalGray") return device_space(Kind::Gray);
    if (family == "CalRGB") return device_space(Kind::Rgb);
    if (family == "ICCBased") {
        const cos::SharedObject profile =
            array->size() > 1 ? cos::resolve_object(document, (*array)[1]) : nullptr;
        const cos::Stream* stream = profile ? profile->as_stream() : nullptr;
        if (!stream) return std::unexpected("a damaged ICC colour space");
        // The profile data are never read; N alone picks the kind. A missing N leaves `count`
        // empty, which equals none of the three numbers and so ends in the error below.
        const cos::Object* n = cos::dict_get(stream->dict, "N");
        const std::optional<std::int64_t> count = n ? cos::object_to_int(*n) : std::nullopt;
        if (count == 1) return device_space(Kind::Gray);
        if (count == 3) return device_space(Kind::Rgb);
        if (count == 4) return device_space(Kind::Cmyk);
        return std::unexpected("an ICC colour space with an unusual number of components");
    }
    if (family == "Indexed" || family == "I") return indexed_space(document, *array);
    return std::unexpected(fmt::format("{} images can't be exported yet", family));
}

}  // namespace ts::create
