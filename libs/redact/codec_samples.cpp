#include "redact/codec_samples.hpp"

extern "C" {
#include <mupdf/fitz.h>
}

#include <algorithm>
#include <cstring>
#include <optional>

#include "cos/stream.hpp"
#include "render/decoder_context.hpp"

namespace ts::redact {
namespace {

// The decoders' own working memory, beyond the samples they produce.
constexpr std::size_t kDecoderHeap = std::size_t{256} << 20;

enum class Codec { None, Fax, Jbig2, Jpx };

Codec codec_of(const cos::Dictionary& image, const cos::Object*& parameters) {
    const cos::Object* filter = cos::dict_get(image, "Filter");
    parameters = cos::dict_get(image, "DecodeParms");
    if (filter == nullptr) return Codec::None;
    if (const cos::Array* chain = filter->as_array()) {
        if (chain->size() != 1) return Codec::None;
        filter = &chain->front();
        const cos::Array* all = parameters ? parameters->as_array() : nullptr;
        if (all != nullptr) parameters = all->empty() ? nullptr : &all->front();
    }
    if (filter->is_name("CCITTFaxDecode") || filter->is_name("CCF")) return Codec::Fax;
    if (filter->is_name("JBIG2Decode")) return Codec::Jbig2;
    if (filter->is_name("JPXDecode")) return Codec::Jpx;
    return Codec::None;
}

int int_parameter(const std::optional<cos::Dictionary>& parameters, std::string_view key,
                  int fallback) {
    if (!parameters) return fallback;
    const std::optional<std::int64_t> value = cos::dict_get_int(*parameters, key);
    if (!value) return fallback;
    return static_cast<int>(std::clamp<std::int64_t>(*value, -1'000'000, 1'000'000));
}

int flag_parameter(const std::optional<cos::Dictionary>& parameters, std::string_view key,
                   bool fallback) {
    const cos::Object* value = parameters ? cos::dict_get(*parameters, key) : nullptr;
    const bool* flag = value ? value->as_bool() : nullptr;
    return (flag ? *flag : fallback) ? 1 : 0;
}

// Reads exactly `size` bytes of a filter's output; none when it ends early.
std::optional<cos::Bytes> read_samples(fz_context* ctx, fz_stream* stream, std::size_t size) {
    cos::Bytes samples(size);
    std::size_t done = 0;
    while (done < size) {
        const std::size_t got = fz_read(ctx, stream, samples.data() + done, size - done);
        if (got == 0) return std::nullopt;
        done += got;
    }
    return samples;
}

// The JPEG 2000 picture's samples when it has exactly the image's size and
// components and no alpha of its own.
std::optional<cos::Bytes> pixmap_samples(const fz_pixmap* pixmap, const CodecLayout& layout) {
    if (pixmap->w < 0 || pixmap->h < 0 || static_cast<std::uint64_t>(pixmap->w) != layout.width ||
        static_cast<std::uint64_t>(pixmap->h) != layout.height || pixmap->alpha != 0 ||
        static_cast<std::uint64_t>(pixmap->n) * 8 != layout.bits_per_pixel) {
        return std::nullopt;
    }
    const std::size_t row = layout.row_bytes;
    cos::Bytes samples(row * layout.height);
    for (std::uint64_t y = 0; y < layout.height; ++y) {
        std::memcpy(samples.data() + y * row,
                    pixmap->samples + y * static_cast<std::size_t>(pixmap->stride), row);
    }
    return samples;
}

}  // namespace

bool is_codec_image(const cos::Dictionary& image) {
    const cos::Object* parameters = nullptr;
    return codec_of(image, parameters) != Codec::None;
}

std::optional<cos::Bytes> decode_codec_samples(const cos::Document& document,
                                               const cos::Stream& image,
                                               const CodecLayout& layout) {
    const cos::Object* parameters_entry = nullptr;
    const Codec codec = codec_of(image.dict, parameters_entry);
    if (codec == Codec::None) return std::nullopt;
    // The colour of JPEG 2000 comes from the dictionary only when it says it.
    if (codec == Codec::Jpx && (cos::dict_contains(image.dict, "SMaskInData") ||
                                !cos::dict_contains(image.dict, "ColorSpace")))
        return std::nullopt;
    const std::optional<cos::Dictionary> parameters =
        parameters_entry ? cos::resolve_dict(document, *parameters_entry) : std::nullopt;
    std::optional<cos::Bytes> globals;
    if (codec == Codec::Jbig2 && parameters) {
        if (const cos::Object* entry = cos::dict_get(*parameters, "JBIG2Globals")) {
            const cos::SharedObject stream = cos::resolve_object(document, *entry);
            if (stream->as_stream() == nullptr) return std::nullopt;
            cos::PdfResult<cos::Bytes> bytes =
                cos::decode_stream(*stream->as_stream(), cos::kFullDecodeLimit);
            if (!bytes) return std::nullopt;
            globals = std::move(*bytes);
        }
    }
    const std::size_t size = layout.row_bytes * layout.height;
    render::mupdf::DecoderContext context(kDecoderHeap + size);
    fz_context* ctx = context.get();
    if (ctx == nullptr) return std::nullopt;
    const std::span<const std::uint8_t> data = image.raw_bytes();
    std::optional<cos::Bytes> samples;
    fz_stream* source = nullptr;
    fz_stream* decoder = nullptr;
    fz_buffer* globals_buffer = nullptr;
    fz_jbig2_globals* jbig2_globals = nullptr;
    fz_pixmap* pixmap = nullptr;
    fz_var(source);
    fz_var(decoder);
    fz_var(globals_buffer);
    fz_var(jbig2_globals);
    fz_var(pixmap);
    fz_try(ctx) {
        if (codec == Codec::Jpx) {
            pixmap = fz_load_jpx(ctx, data.data(), data.size(), nullptr);
            samples = pixmap_samples(pixmap, layout);
        } else {
            source = fz_open_memory(ctx, data.data(), data.size());
            if (codec == Codec::Fax) {
                decoder = fz_open_faxd(ctx, source, int_parameter(parameters, "K", 0),
                                       flag_parameter(parameters, "EndOfLine", false),
                                       flag_parameter(parameters, "EncodedByteAlign", false),
                                       int_parameter(parameters, "Columns", 1728),
                                       int_parameter(parameters, "Rows", 0),
                                       flag_parameter(parameters, "EndOfBlock", true),
                                       flag_parameter(parameters, "BlackIs1", false));
            } else {
                if (globals) {
                    globals_buffer =
                        fz_new_buffer_from_copied_data(ctx, globals->data(), globals->size());
                    jbig2_globals = fz_load_jbig2_globals(ctx, globals_buffer);
                }
                decoder = fz_open_jbig2d(ctx, source, jbig2_globals, 1);
            }
            samples = read_samples(ctx, decoder, size);
        }
    }
    fz_always(ctx) {
        fz_drop_pixmap(ctx, pixmap);
        fz_drop_stream(ctx, decoder);
        fz_drop_stream(ctx, source);
        fz_drop_jbig2_globals(ctx, jbig2_globals);
        fz_drop_buffer(ctx, globals_buffer);
    }
    fz_catch(ctx) { samples.reset(); }
    return samples;
}

}  // namespace ts::redact
