/*
 * Decodes fax, JBIG2 and JPEG 2000 image data through MuPDF into tightly packed samples of the
 * size the caller expects. Each call makes its own context with a memory budget, opens the decoder
 * inside MuPDF's try block, copies the samples out and then releases the MuPDF objects. An
 * unsupported codec, a decoder error, short output or a mismatched picture gives an empty result
 * instead of partial samples.
 */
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

int int_parameter(const std::optional<cos::Dictionary>& parameters, std::string_view key,
                  int fallback) {
    if (!parameters) return fallback;
    const std::optional<std::int64_t> value = cos::dict_get_int(*parameters, key);
    if (!value) return fallback;
    // The clamp keeps the narrowing cast within int: 5,000,000,000 becomes 1,000,000 instead of
    // wrapping.
    return static_cast<int>(std::clamp<std::int64_t>(*value, -1'000'000, 1'000'000));
}

// Returns an int because MuPDF takes its flags as C ints. An entry that is not a boolean counts as
// absent and gives the fallback.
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
        // One read may deliver less than asked, hence the loop; zero means the end of the data.
        // Output beyond the requested size is never read.
        const std::size_t got = fz_read(ctx, stream, samples.data() + done, size - done);
        if (got == 0) return std::nullopt;
        done += got;
    }
    return samples;
}

std::optional<JpxPicture> pixmap_picture(const fz_pixmap* pixmap, std::uint64_t width,
                                         std::uint64_t height) {
    // The sign checks come first because a negative int cast to unsigned would turn into a huge
    // number. Alpha is refused, and only 1, 3 or 4 components pass.
    if (pixmap->w < 0 || pixmap->h < 0 || static_cast<std::uint64_t>(pixmap->w) != width ||
        static_cast<std::uint64_t>(pixmap->h) != height || pixmap->alpha != 0 ||
        (pixmap->n != 1 && pixmap->n != 3 && pixmap->n != 4)) {
        return std::nullopt;
    }
    const auto components = static_cast<std::uint64_t>(pixmap->n);
    const std::size_t row = width * components;
    JpxPicture picture{cos::Bytes(row * height), components};
    for (std::uint64_t y = 0; y < height; ++y) {
        // Rows are copied one by one because a pixmap's stride may exceed the bytes of its
        // samples. For a width of 100 and 3 components, 300 bytes are taken from each row,
        // whatever the stride.
        std::memcpy(picture.samples.data() + y * row,
                    pixmap->samples + y * static_cast<std::size_t>(pixmap->stride), row);
    }
    return picture;
}

}  // namespace

std::optional<cos::Bytes> decode_bilevel_samples(const cos::Document& document,
                                                 filters::FilterType codec,
                                                 std::span<const std::uint8_t> data,
                                                 const cos::Object* parameters_entry,
                                                 const CodecLayout& layout) {
    if (codec != filters::FilterType::CCITTFaxDecode && codec != filters::FilterType::JBIG2Decode)
        return std::nullopt;
    const std::optional<cos::Dictionary> parameters =
        parameters_entry ? cos::resolve_dict(document, *parameters_entry) : std::nullopt;
    std::optional<cos::Bytes> globals;
    if (codec == filters::FilterType::JBIG2Decode && parameters) {
        if (const cos::Object* entry = cos::dict_get(*parameters, "JBIG2Globals")) {
            const cos::SharedObject stream = cos::resolve_object(document, *entry);
            // Unusable globals fail the whole decode, since the page data may refer to symbols
            // defined there.
            if (stream->as_stream() == nullptr) return std::nullopt;
            cos::PdfResult<cos::Bytes> bytes =
                cos::decode_stream(*stream->as_stream(), cos::kFullDecodeLimit);
            if (!bytes) return std::nullopt;
            globals = std::move(*bytes);
        }
    }
    // The exact output length: rows of 216 bytes, enough for 1728 one-bit pixels, and a height of
    // 100 give 21,600 bytes.
    const std::size_t size = layout.row_bytes * layout.height;
    render::mupdf::DecoderContext context(kDecoderHeap + size);
    fz_context* ctx = context.get();
    if (ctx == nullptr) return std::nullopt;
    std::optional<cos::Bytes> samples;
    fz_stream* source = nullptr;
    fz_stream* decoder = nullptr;
    fz_buffer* globals_buffer = nullptr;
    fz_jbig2_globals* jbig2_globals = nullptr;
    // MuPDF reports errors by longjmp, after which a local changed inside the try block has no
    // dependable value. fz_var keeps these pointers valid for the cleanup.
    fz_var(source);
    fz_var(decoder);
    fz_var(globals_buffer);
    fz_var(jbig2_globals);
    fz_try(ctx) {
        source = fz_open_memory(ctx, data.data(), data.size());
        if (codec == filters::FilterType::CCITTFaxDecode) {
            // The fallbacks are the PDF defaults for absent parameters. A /K of 0 means
            // one-dimensional coding, and /Rows 0 leaves the height open, so the length is
            // enforced by read_samples.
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
            // The last argument marks the data as embedded in a PDF, which means it has no JBIG2
            // file header. Without globals the pointer is still null.
            decoder = fz_open_jbig2d(ctx, source, jbig2_globals, 1);
        }
        // Filters decode as they are read, so this belongs inside the try block along with the
        // opening calls.
        samples = read_samples(ctx, decoder, size);
    }
    fz_always(ctx) {
        // Runs after success and after an error alike. The drop functions accept null, so objects
        // that were never opened need no check.
        fz_drop_stream(ctx, decoder);
        fz_drop_stream(ctx, source);
        fz_drop_jbig2_globals(ctx, jbig2_globals);
        fz_drop_buffer(ctx, globals_buffer);
    }
    fz_catch(ctx) { samples.reset(); }
    return samples;
}

std::optional<JpxPicture> decode_jpx_picture(std::span<const std::uint8_t> data,
                                             std::uint64_t width, std::uint64_t height) {
    constexpr std::uint64_t kMostComponents = 4;
    // The component count is unknown until the data is decoded, so the budget assumes the largest
    // accepted: 100 by 50 pixels add 20,000 bytes.
    render::mupdf::DecoderContext context(kDecoderHeap + width * height * kMostComponents);
    fz_context* ctx = context.get();
    if (ctx == nullptr) return std::nullopt;
    std::optional<JpxPicture> picture;
    fz_pixmap* pixmap = nullptr;
    fz_var(pixmap);
    fz_try(ctx) {
        // A null colorspace leaves the choice to the image data itself.
        pixmap = fz_load_jpx(ctx, data.data(), data.size(), nullptr);
        // The samples are copied out here, before the pixmap that owns them is dropped.
        picture = pixmap_picture(pixmap, width, height);
    }
    fz_always(ctx) { fz_drop_pixmap(ctx, pixmap); }
    fz_catch(ctx) { picture.reset(); }
    return picture;
}

}  // namespace ts::redact
