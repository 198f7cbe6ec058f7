/*
 * Turns the first image of an in-memory GIF into RGBA pixels and hands them to prepare_rgba_image.
 * giflib pulls its bytes through a callback that walks a span, while one loop steps through the
 * records until it meets an image. Extensions on the way matter just for the transparent index,
 * which has to be known before the rows are drawn. Failures come back as message strings.
 */
#include <gif_lib.h>

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <utility>

#include "create/image_readers.hpp"

namespace ts::create {

namespace {

// Read position shared with giflib through UserData. `at` never passes file.size(), so the
// subtraction in gif_read_proc can't wrap.
struct GifSource {
    std::span<const std::uint8_t> file;
    std::size_t at = 0;
};

// Copies what is left when giflib asks for more: with 10 bytes, `at` 8 and a length of 5 it
// returns 2, then 0. giflib treats such a short count as a failed read.
int gif_read_proc(GifFileType* gif, GifByteType* out, int length) {
    auto* source = static_cast<GifSource*>(gif->UserData);
    if (length <= 0) return 0;
    const std::size_t count =
        std::min<std::size_t>(static_cast<std::size_t>(length), source->file.size() - source->at);
    std::copy_n(source->file.data() + source->at, count, out);
    source->at += count;
    return static_cast<int>(count);
}

struct GifCloser {
    void operator()(GifFileType* gif) const {
        int ignored = 0;
        DGifCloseFile(gif, &ignored);
    }
};

// GifErrorString gives null for codes it doesn't know, and a std::string can't be built from null.
std::string gif_error(int code) {
    const char* text = GifErrorString(code);
    return text ? text : "the GIF file could not be read";
}

}  // namespace

// The first frame, drawn at its place on a transparent canvas of the
// file's screen size.
std::expected<PreparedImage, std::string> prepare_gif(std::span<const std::uint8_t> file) {
    // Declared before the handle, which keeps a pointer to it, so it outlives the handle.
    GifSource source{file, 0};
    int error = 0;
    std::unique_ptr<GifFileType, GifCloser> gif(DGifOpen(&source, gif_read_proc, &error));
    if (!gif) return std::unexpected(gif_error(error));
    int transparent = -1;
    while (true) {
        GifRecordType record = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif.get(), &record) == GIF_ERROR)
            return std::unexpected(gif_error(gif->Error));
        if (record == TERMINATE_RECORD_TYPE) return std::unexpected("the GIF file has no image");
        if (record == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif.get(), &code, &block) == GIF_ERROR)
                return std::unexpected(gif_error(gif->Error));
            // block[0] is the length of the data after it; the lowest bit of block[1] says whether
            // block[4] is a transparent index. A later block without that bit resets the index to
            // -1, which no pixel value equals.
            if (code == GRAPHICS_EXT_FUNC_CODE && block && block[0] >= 4)
                transparent = (block[1] & 1) != 0 ? block[4] : -1;
            // The remaining sub-blocks have to be consumed before the next record can be read;
            // giflib sets `block` to null after the last.
            while (block) {
                if (DGifGetExtensionNext(gif.get(), &block) == GIF_ERROR)
                    return std::unexpected(gif_error(gif->Error));
            }
            continue;
        }
        if (record != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif.get()) == GIF_ERROR) return std::unexpected(gif_error(gif->Error));
        const GifImageDesc& frame = gif->Image;
        // The frame's own palette wins over the file's. With neither, put_row draws nothing and
        // the canvas stays transparent.
        const ColorMapObject* colours = frame.ColorMap ? frame.ColorMap : gif->SColorMap;
        if (frame.Width <= 0 || frame.Height <= 0) return std::unexpected("no image size");
        const std::uint32_t width =
            gif->SWidth > 0 ? static_cast<std::uint32_t>(gif->SWidth) : frame.Width;
        const std::uint32_t height =
            gif->SHeight > 0 ? static_cast<std::uint32_t>(gif->SHeight) : frame.Height;
        if (std::uint64_t{width} * height * 4 > kMaxDecodedImageBytes)
            return std::unexpected("image too large");
        cos::Bytes rgba;
        std::vector<GifPixelType> line;
        try {
            rgba.assign(std::size_t{width} * height * 4, 0);
            line.resize(static_cast<std::size_t>(frame.Width));
        } catch (const std::bad_alloc&) {
            return std::unexpected("not enough memory for this image");
        }
        // Clips the frame to the canvas: at Left 90 on a canvas 100 wide, a row of 20 keeps x 0 to
        // 9. Skipped pixels keep the zeroes of the canvas, so their alpha is 0.
        const auto put_row = [&](int row) {
            const std::int64_t y = std::int64_t{frame.Top} + row;
            if (y < 0 || y >= height) return;
            for (int x = 0; x < frame.Width; ++x) {
                const std::int64_t cx = std::int64_t{frame.Left} + x;
                if (cx < 0 || cx >= width || line[x] == transparent) continue;
                if (!colours || line[x] >= colours->ColorCount) continue;
                const GifColorType& c = colours->Colors[line[x]];
                std::uint8_t* to = rgba.data() + (static_cast<std::size_t>(y) * width + cx) * 4;
                to[0] = c.Red;
                to[1] = c.Green;
                to[2] = c.Blue;
                to[3] = 255;
            }
        };
        // Rows are decoded in file order, so even a row that put_row drops has to be read.
        const auto read_row = [&](int row) {
            if (DGifGetLine(gif.get(), line.data(), frame.Width) == GIF_ERROR) return false;
            put_row(row);
            return true;
        };
        if (frame.Interlace) {
            // Interlaced rows arrive in four passes. For a height of 10 they are 0 8, then 4, then
            // 2 6, then 1 3 5 7 9.
            static constexpr int kStart[] = {0, 4, 2, 1};
            static constexpr int kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass) {
                for (int row = kStart[pass]; row < frame.Height; row += kStep[pass]) {
                    if (!read_row(row)) return std::unexpected(gif_error(gif->Error));
                }
            }
        } else {
            for (int row = 0; row < frame.Height; ++row) {
                if (!read_row(row)) return std::unexpected(gif_error(gif->Error));
            }
        }
        return prepare_rgba_image(std::move(rgba), width, height, 72, 72);
    }
}

}  // namespace ts::create
