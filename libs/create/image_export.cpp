/*
 * Exports PDF image streams as files, either by copying the stored JPEG data or by decoding to RGB
 * and writing a PNG. export_page_images walks the pages, gathers references through
 * collect_image_refs and passes each image to export_image, which export_image_xobject also uses
 * for a single object. export_image settles the transparency first, then the colour space, then
 * the samples, because whether a JPEG can be kept depends on the first two. Colour keys are tested
 * on raw samples, before to_rgb applies /Decode, and a matte is undone last, on the finished RGB.
 */
#include "create/image_export.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "cos/object_dictionary.hpp"
#include "cos/page_tree.hpp"
#include "cos/stream.hpp"
#include "create/image_export_values.hpp"
#include "filters/jpeg_decode.hpp"

namespace ts::create {

namespace {

// The resources of a page are depth 0, so forms are followed through 12 levels below them.
constexpr std::uint32_t kDeepestForm = 12;

using Kind = ImageColourSpace::Kind;

// Copies the stream's bytes still encoded. It is also the fallback when a JPEG can't be turned
// into a PNG; the soft mask or colour key is then not part of the result.
std::expected<ImageFile, std::string> stored_jpeg(const cos::Stream& image) {
    const std::span<const std::uint8_t> raw = image.raw_bytes();
    return ImageFile{"jpg", cos::share_bytes(cos::Bytes(raw.begin(), raw.end()))};
}

// Maps 0..1 to 0..255, rounding halves up: 0.5 gives 127.5 and so 128. Infinities clamp to an end,
// but NaN passes through std::clamp, so the readers of /Decode and /Matte turn it away.
std::uint8_t unit_byte(double x) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(x, 0.0, 1.0) * 255.0));
}

// (low, high) bounds of a colour-key mask; nothing when an element is not a
// number.
std::optional<std::vector<std::uint32_t>> colour_key(const cos::Document& document,
                                                     const cos::Array& array) {
    // The number of bounds isn't checked here; export_image compares it with twice the component
    // count. Clamping comes before the cast because converting a negative double to an unsigned
    // integer is undefined. 65535 is the largest 16-bit sample.
    std::vector<std::uint32_t> bounds;
    for (const cos::Object& element : array) {
        const std::optional<double> value = cos::resolve_object(document, element)->as_number();
        if (!value || std::isnan(*value)) return std::nullopt;
        bounds.push_back(static_cast<std::uint32_t>(std::clamp(*value, 0.0, 65535.0)));
    }
    return bounds;
}

// (Dmin, Dmax) per component, when /Decode holds exactly that many finite
// numbers.
std::optional<std::vector<std::pair<double, double>>> decode_pairs(const cos::Document& document,
                                                                   const cos::Dictionary& dict,
                                                                   std::uint64_t components) {
    // An empty result makes to_rgb use its default scaling, so one bad element discards the whole
    // array. For an indexed image the single pair is in palette indices, not in 0..1.
    const cos::Object* value = cos::dict_get(dict, "Decode");
    if (!value) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *value);
    const cos::Array* array = resolved->as_array();
    if (!array || array->size() != 2 * components) return std::nullopt;
    std::vector<std::pair<double, double>> pairs;
    for (std::size_t i = 0; i < array->size(); i += 2) {
        const auto low = cos::resolve_object(document, (*array)[i])->as_number();
        const auto high = cos::resolve_object(document, (*array)[i + 1])->as_number();
        if (!low || !high || !std::isfinite(*low) || !std::isfinite(*high)) return std::nullopt;
        pairs.emplace_back(*low, *high);
    }
    return pairs;
}

// Each channel is (255 - ink) * (255 - black) / 255, rounded down. Cyan 51 with black 55 gives 204
// * 200 / 255 = 160 for red.
void cmyk_to_rgb(const std::uint8_t* cmyk, std::uint8_t* rgb) {
    const unsigned k = 255u - cmyk[3];
    rgb[0] = static_cast<std::uint8_t>((255u - cmyk[0]) * k / 255u);
    rgb[1] = static_cast<std::uint8_t>((255u - cmyk[1]) * k / 255u);
    rgb[2] = static_cast<std::uint8_t>((255u - cmyk[2]) * k / 255u);
}

// How to_rgb reads samples. `space` is borrowed and must outlive the call. `largest` is the
// highest value a stored byte can take: 1 for 1-bit, 15 for 4-bit, and 255 for both 8-bit and
// 16-bit samples, as the latter are cut to their high byte.
struct PixelRules {
    const ImageColourSpace* space = nullptr;
    bool image_mask = false;
    bool mask_inverted = false;
    std::uint32_t largest = 255;  // M
    std::optional<std::vector<std::pair<double, double>>> decode;
};

// `samples` must hold components() bytes for each pixel, interleaved; that isn't checked here. The
// result is three bytes a pixel.
cos::Bytes to_rgb(const cos::Bytes& samples, std::size_t pixels, const PixelRules& rules) {
    const ImageColourSpace& space = *rules.space;
    const std::size_t n = space.components();
    cos::Bytes rgb(pixels * 3);
    // Scales one sample to a byte. Without /Decode, a 4-bit 7 becomes 7 * 255 / 15 = 119. With the
    // pair (1, 0), sample 0 becomes 255 and the largest sample becomes 0.
    const auto value = [&](std::uint8_t s, std::size_t c) -> std::uint8_t {
        if (!rules.decode) return static_cast<std::uint8_t>(s * 255u / rules.largest);
        const auto [low, high] = (*rules.decode)[c];
        return unit_byte(low + (static_cast<double>(s) / rules.largest) * (high - low));
    };
    for (std::size_t p = 0; p < pixels; ++p) {
        const std::uint8_t* s = samples.data() + p * n;
        std::uint8_t* out = rgb.data() + p * 3;
        switch (space.kind) {
            case Kind::Gray: {
                std::uint8_t v = value(s[0], 0);
                // A stencil has no colours of its own, so it is drawn in black and white: sample
                // 0, which paints by default in PDF, comes out 255 and sample 1 comes out 0. With
                // mask_inverted the values stay as they are.
                if (rules.image_mask && !rules.mask_inverted) v ^= 255;
                out[0] = out[1] = out[2] = v;
                break;
            }
            case Kind::Rgb:
                for (std::size_t c = 0; c < 3; ++c) out[c] = value(s[c], c);
                break;
            case Kind::Cmyk: {
                std::uint8_t cmyk[4];
                for (std::size_t c = 0; c < 4; ++c) cmyk[c] = value(s[c], c);
                cmyk_to_rgb(cmyk, out);
                break;
            }
            case Kind::Indexed: {
                std::int64_t i = s[0];
                // Here /Decode yields the palette index itself: with the pair (0, 15) and 4-bit
                // samples, 7 stays 7. Both branches hold the index to hival, since samples can
                // exceed it.
                if (rules.decode) {
                    const auto [low, high] = (*rules.decode)[0];
                    const double x =
                        low + (static_cast<double>(s[0]) / rules.largest) * (high - low);
                    i = std::clamp<std::int64_t>(std::llround(x), 0, space.hival);
                } else {
                    i = std::min<std::int64_t>(i, space.hival);
                }
                const auto at = static_cast<std::size_t>(i);
                const cos::Bytes& table = space.lookup;
                // A table may be shorter than hival promises, so each entry is checked to lie
                // wholly inside it: RGB index 2 reads bytes 6 to 8 and needs 9 bytes. Missing grey
                // and RGB entries turn black, missing CMYK entries white.
                if (space.base == Kind::Gray) {
                    out[0] = out[1] = out[2] = at < table.size() ? table[at] : 0;
                } else if (space.base == Kind::Rgb) {
                    if (3 * at + 3 <= table.size())
                        std::copy_n(table.data() + 3 * at, 3, out);
                    else
                        out[0] = out[1] = out[2] = 0;
                } else if (4 * at + 4 <= table.size()) {
                    cmyk_to_rgb(table.data() + 4 * at, out);
                } else {
                    out[0] = out[1] = out[2] = 255;
                }
                break;
            }
        }
    }
    return rgb;
}

// The matte colour of the soft mask, one byte per channel of a grey or RGB
// image.
std::optional<std::vector<std::uint8_t>> matte_of(const cos::Document& document,
                                                  const cos::Dictionary& image, Kind kind) {
    const std::optional<cos::Reference> mask = cos::dict_get_ref(image, "SMask");
    // Indexed and CMYK images get no matte, because export_image removes it from RGB bytes, which
    // match the matte's channels just for grey and RGB images.
    if (!mask || (kind != Kind::Gray && kind != Kind::Rgb)) return std::nullopt;
    const cos::SharedObject object = cos::get_object(document, mask->number);
    const cos::Stream* stream = object->as_stream();
    const cos::Object* matte = stream ? cos::dict_get(stream->dict, "Matte") : nullptr;
    if (!matte) return std::nullopt;
    const cos::SharedObject resolved = cos::resolve_object(document, *matte);
    const cos::Array* array = resolved->as_array();
    if (!array || array->size() != (kind == Kind::Gray ? 1u : 3u)) return std::nullopt;
    std::vector<std::uint8_t> bytes;
    for (const cos::Object& element : *array) {
        const auto x = cos::resolve_object(document, element)->as_number();
        if (!x || std::isnan(*x)) return std::nullopt;
        bytes.push_back(unit_byte(*x));
    }
    // A grey matte is repeated so that the caller can index three channels in either case.
    if (bytes.size() == 1) bytes = {bytes[0], bytes[0], bytes[0]};
    return bytes;
}

std::expected<ImageFile, std::string> png_file(std::uint32_t width, std::uint32_t height,
                                               const cos::Bytes& rgb,
                                               const std::optional<cos::Bytes>& alpha) {
    // `plane` is a view of `alpha`, not a copy. Without alpha the PNG has three channels.
    std::optional<std::span<const std::uint8_t>> plane;
    if (alpha) plane = std::span<const std::uint8_t>(*alpha);
    auto png = write_png(width, height, rgb, plane);
    if (!png) return std::unexpected(png.error());
    return ImageFile{"png", cos::share_bytes(std::move(*png))};
}

}  // namespace

// A single name gives one entry. In an array, elements that aren't names are left out, so
// positions in the result can differ from those in the array.
std::vector<std::string> filter_names(const cos::Dictionary& image) {
    const cos::Object* filter = cos::dict_get(image, "Filter");
    if (!filter) return {};
    if (const cos::Name* name = filter->as_name()) return {name->bytes};
    std::vector<std::string> names;
    if (const cos::Array* array = filter->as_array()) {
        for (const cos::Object& element : *array)
            if (const cos::Name* name = element.as_name()) names.push_back(name->bytes);
    }
    return names;
}

// Returns stored JPEG data in several places: when the size is unusable, when nothing needs
// changing, and when decoding fails. Other images have no such fallback and report an error
// instead.
std::expected<ImageFile, std::string> export_image(const cos::Document& document,
                                                   const cos::Stream& image) {
    const cos::Dictionary& dict = image.dict;
    const ExportFilter filter = export_filter_kind(dict);
    switch (filter) {
        case ExportFilter::Jpeg2000:
            return std::unexpected("JPEG 2000 images can't be exported yet");
        case ExportFilter::Jbig2:
            return std::unexpected("JBIG2 images can't be exported yet");
        case ExportFilter::Fax:
            return std::unexpected("CCITT fax images can't be exported yet");
        case ExportFilter::JpegInsideOthers:
            return std::unexpected("JPEG images inside other filters can't be exported yet");
        case ExportFilter::Jpeg:
        case ExportFilter::Plain:
            break;
    }
    const bool jpeg = filter == ExportFilter::Jpeg;
    const std::int64_t w = export_integral(dict, "Width");
    const std::int64_t h = export_integral(dict, "Height");
    // Dividing the limit by the height avoids overflow in w * h; the tests before it rule out
    // division by zero. A JPEG is still exported, as its data carry their own size.
    if (w <= 0 || h <= 0 ||
        static_cast<std::uint64_t>(w) > kMaxExportPixels / static_cast<std::uint64_t>(h)) {
        if (jpeg) return stored_jpeg(image);
        if (w <= 0 || h <= 0) return std::unexpected("the image has no size");
        return std::unexpected(fmt::format("{} \u00d7 {} is too large to export", w, h));
    }
    const auto width = static_cast<std::uint32_t>(w);
    const auto height = static_cast<std::uint32_t>(h);
    const std::size_t pixels = std::size_t{width} * height;

    const bool image_mask = export_is_image_mask(document, dict);
    std::optional<cos::Bytes> alpha;
    std::optional<std::vector<std::uint32_t>> key;
    // The soft mask comes first; /Mask is looked at just when no alpha came of it. So at most one
    // of `alpha` and `key` is set after this block. A stencil is itself a mask and takes neither.
    if (!image_mask) {
        if (const std::optional<cos::Reference> smask = cos::dict_get_ref(dict, "SMask")) {
            const cos::SharedObject mask = cos::get_object(document, smask->number);
            if (const cos::Stream* stream = mask->as_stream())
                alpha = read_soft_mask(document, *stream, width, height);
        }
        const cos::Object* mask_entry = alpha ? nullptr : cos::dict_get(dict, "Mask");
        if (mask_entry) {
            const cos::SharedObject mask = cos::resolve_object(document, *mask_entry);
            if (const cos::Stream* stream = mask_entry->as_ref() ? mask->as_stream() : nullptr) {
                alpha = read_soft_mask(document, *stream, width, height);
                // In an explicit mask a sample of 1 hides the image, the opposite of alpha, so the
                // values are flipped: 255 becomes 0.
                if (alpha)
                    for (std::uint8_t& a : *alpha) a = static_cast<std::uint8_t>(255 - a);
            } else if (const cos::Array* array = mask->as_array()) {
                key = colour_key(document, *array);
            }
        }
    }

    // An error in the colour space is held back until after the JPEG test, so a JPEG without
    // transparency is kept even when its space isn't supported. A stencil uses the default space,
    // which is Gray.
    const bool inverts = export_decode_inverts(document, dict);
    std::expected<ImageColourSpace, std::string> space =
        image_mask ? ImageColourSpace{}
                   : image_colour_space(document, cos::dict_get(dict, "ColorSpace"));
    const bool cmyk = space && space->kind == Kind::Cmyk;
    // Without transparency a JPEG is copied, except a CMYK one whose /Decode doesn't invert: that
    // is decoded and becomes an RGB PNG.
    if (jpeg && !alpha && !key && (inverts || !cmyk)) return stored_jpeg(image);
    if (!space) return std::unexpected(space.error());

    cos::Bytes samples;
    std::uint64_t bits = 8;
    if (jpeg) {
        if (space->kind == Kind::Indexed) return stored_jpeg(image);
        auto decoded =
            filters::decode_jpeg_samples(image.raw_bytes(), width, height, space->components());
        if (!decoded) return stored_jpeg(image);
        samples = std::move(*decoded);
    } else {
        auto decoded = cos::decode_stream(image, cos::kMaxDecodeLimit);
        if (!decoded) return std::unexpected(decoded.error().message());
        // Stencils have one bit a sample in PDF, so /BitsPerComponent isn't consulted. `stated`
        // exists for the error message below.
        if (image_mask) {
            bits = 1;
        } else {
            std::int64_t stated = 0;
            const std::optional<std::uint64_t> read = export_bits(dict, stated);
            if (!read)
                return std::unexpected(
                    fmt::format("{} bits per component isn't supported", stated));
            bits = *read;
        }
        auto unpacked = unpack_samples(*decoded, width, height, space->components(), bits);
        if (!unpacked) return std::unexpected("the image data is shorter than its size says");
        samples = std::move(*unpacked);
    }

    const std::uint64_t n = space->components();
    // A key needs a low and a high bound per component, 6 numbers for RGB; one of another length
    // is ignored. A pixel turns transparent only if all its components lie within their bounds,
    // ends included: with the grey key 250 255, sample 252 gets alpha 0 and 249 gets 255.
    if (key && key->size() == 2 * n) {
        cos::Bytes keyed(pixels);
        // 16-bit samples were cut to their high byte, so the bounds are too: 0x1234 is compared as
        // 0x12.
        const unsigned shift = bits == 16 ? 8 : 0;
        for (std::size_t p = 0; p < pixels; ++p) {
            bool inside = true;
            for (std::uint64_t c = 0; c < n && inside; ++c) {
                const std::uint32_t s = samples[p * n + c];
                inside = ((*key)[2 * c] >> shift) <= s && s <= ((*key)[2 * c + 1] >> shift);
            }
            keyed[p] = inside ? 0 : 255;
        }
        alpha = std::move(keyed);
    }
    // Repeats the earlier test for a JPEG that was decoded just for its key: if the key had the
    // wrong length there is still no alpha, and the stored data will do.
    if (jpeg && !alpha && (inverts || !cmyk)) return stored_jpeg(image);

    PixelRules rules;
    rules.space = &*space;
    rules.image_mask = image_mask;
    rules.mask_inverted = inverts;
    rules.largest = (1u << std::min<std::uint64_t>(bits, 8)) - 1;
    // A stencil's /Decode is already covered by mask_inverted; applying it here too would invert
    // twice.
    if (!image_mask) rules.decode = decode_pairs(document, dict, n);
    cos::Bytes rgb = to_rgb(samples, pixels, rules);
    // Gives up the sample buffer before the PNG is built, so that both aren't held at once.
    samples = cos::Bytes();

    if (alpha) {
        // The stored colours were blended with the matte m, so the original is m + (v - m) * 255 /
        // a. With m 255, v 200 and a 128 that is 255 - 109 = 146. Pixels with alpha 0 are skipped:
        // they would divide by zero and aren't visible. The clamp catches values that rounding or
        // inconsistent data push out of range.
        if (const auto matte = matte_of(document, dict, space->kind)) {
            for (std::size_t p = 0; p < pixels && p < alpha->size(); ++p) {
                const int a = (*alpha)[p];
                if (a == 0) continue;
                for (int c = 0; c < 3; ++c) {
                    const int m = (*matte)[c];
                    const int v = rgb[p * 3 + c];
                    rgb[p * 3 + c] =
                        static_cast<std::uint8_t>(std::clamp(m + (v - m) * 255 / a, 0, 255));
                }
            }
        }
    }
    return png_file(width, height, rgb, alpha);
}

std::expected<ImageFile, std::string> export_image_xobject(const cos::Document& document,
                                                           std::uint32_t number) {
    const cos::SharedObject object = cos::get_object(document, number);
    const cos::Stream* stream = object->as_stream();
    // The missing /Subtype is tested first, since reading an empty optional would be undefined.
    if (!stream || !cos::dict_get_name(stream->dict, "Subtype").has_value() ||
        *cos::dict_get_name(stream->dict, "Subtype") != "Image")
        return std::unexpected("not an image");
    return export_image(document, *stream);
}

// Looks at the resources, not at the page content, so an image that is listed but never drawn is
// found too. `found` may hold the same image more than once; export_page_images removes the
// repeats.
void collect_image_refs(const cos::Document& document, const cos::Dictionary& resources,
                        std::uint32_t depth, std::set<cos::Reference>& visited,
                        std::vector<cos::Reference>& found) {
    if (depth > kDeepestForm) return;
    const cos::Object* entry = cos::dict_get(resources, "XObject");
    if (!entry) return;
    const std::optional<cos::Dictionary> xobjects = cos::resolve_dict(document, *entry);
    if (!xobjects) return;
    for (const cos::DictEntry& item : xobjects->entries) {
        const cos::Reference* ref = item.value.as_ref();
        if (!ref) continue;
        const cos::SharedObject object = cos::get_object(document, ref->number);
        const cos::Stream* stream = object->as_stream();
        if (!stream) continue;
        const std::optional<std::string_view> subtype = cos::dict_get_name(stream->dict, "Subtype");
        if (subtype == "Image") {
            // The insert into `visited` both marks the form and tells whether it is new, which
            // ends the recursion for forms that contain themselves.
            found.push_back(*ref);
        } else if (subtype == "Form" && visited.insert(*ref).second) {
            const cos::Object* inner = cos::dict_get(stream->dict, "Resources");
            const std::optional<cos::Dictionary> resources_of_form =
                inner ? cos::resolve_dict(document, *inner) : std::nullopt;
            if (resources_of_form)
                collect_image_refs(document, *resources_of_form, depth + 1, visited, found);
        }
    }
}

PageImageExport export_page_images(const cos::Document& document,
                                   std::span<const std::uint64_t> pages, std::uint32_t min_side) {
    PageImageExport result;
    const std::vector<cos::PageEntry> list = cos::collect_pages(document);
    // Spans all the pages, so an image is exported for the first requested page that lists it.
    // `forms` below starts afresh on each page, so a form shared by two pages is walked for both.
    std::set<cos::Reference> handled;
    for (const std::uint64_t index : pages) {
        if (index >= list.size()) continue;
        const cos::Object* resources = cos::dict_get(list[index].dict, "Resources");
        const std::optional<cos::Dictionary> dict =
            resources ? cos::resolve_dict(document, *resources) : std::nullopt;
        if (!dict) continue;
        std::set<cos::Reference> forms;
        std::vector<cos::Reference> refs;
        collect_image_refs(document, *dict, 0, forms, refs);
        for (const cos::Reference& ref : refs) {
            // Marked before loading and before the size test, so an image that fails or is too
            // small isn't tried again on a later page.
            if (!handled.insert(ref).second) continue;
            auto loaded = cos::load_object(document, ref.number);
            if (!loaded) continue;
            const cos::Stream* stream = (*loaded)->as_stream();
            if (!stream) continue;
            const std::int64_t w = export_integral(stream->dict, "Width");
            const std::int64_t h = export_integral(stream->dict, "Height");
            // Images without a usable size are passed over here and don't appear among the
            // failures. With a min_side of 16, a 400 × 10 image is skipped.
            if (w <= 0 || h <= 0 || std::min(w, h) < std::int64_t{min_side}) continue;
            auto file = export_image(document, *stream);
            if (file) {
                // The size is capped at UINT32_MAX because a JPEG is exported whatever its
                // dictionary claims, so `w` and `h` may exceed 32 bits.
                result.images.push_back(
                    {index, ref.number, ref.generation, std::move(file->extension),
                     std::move(file->bytes),
                     static_cast<std::uint32_t>(std::min<std::int64_t>(w, UINT32_MAX)),
                     static_cast<std::uint32_t>(std::min<std::int64_t>(h, UINT32_MAX))});
            } else {
                result.failures.push_back(
                    {index, ref.number, ref.generation, std::move(file.error())});
            }
        }
    }
    return result;
}

}  // namespace ts::create
