/*
 * Reads the size, and where present the resolution, of JPEG 2000 images and wraps their bytes
 * unchanged for a PDF. prepare_jp2 handles the boxed file format by splitting it into boxes, and
 * the header box into its inner ones, while prepare_j2k reads fixed offsets of a bare codestream.
 * Both finish in jpeg2000_image, which checks the size and copies the still encoded data.
 */
#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "create/image_readers.hpp"

namespace ts::create {

namespace {

constexpr std::uint64_t kMaxJpeg2000Side = 100'000;

// Both members are views into the bytes that were split, so a box is valid only as long as those
// are.
struct Jp2Box {
    std::string_view type;
    std::span<const std::uint8_t> payload;
};

// Reads big-endian and checks no bounds, so the caller must ensure that at + bytes lies within b.
std::uint64_t jp2_be(std::span<const std::uint8_t> b, std::size_t at, std::size_t bytes) {
    std::uint64_t value = 0;
    for (std::size_t i = 0; i < bytes; ++i) value = value << 8 | b[at + i];
    return value;
}

// The boxes of `data` in order; the split ends quietly at a header that does
// not fit or a length shorter than its header, and a box running past the
// end is cut there.
std::vector<Jp2Box> split_boxes(std::span<const std::uint8_t> data) {
    std::vector<Jp2Box> boxes;
    std::size_t at = 0;
    // Each step advances by no more than what is left, so at never passes the end and this
    // unsigned subtraction cannot wrap.
    while (data.size() - at >= 8) {
        std::uint64_t length = jp2_be(data, at, 4);
        std::size_t header = 8;
        // A length of 1 announces a 64-bit length after the type, and 0 means that the box takes
        // up all the remaining data.
        if (length == 1) {
            if (data.size() - at < 16) break;
            length = jp2_be(data, at + 8, 8);
            header = 16;
        } else if (length == 0) {
            length = data.size() - at;
        }
        // A smaller length would make end - header wrap around, and the next step would land
        // inside this header.
        if (length < header) break;
        const std::uint64_t end = std::min<std::uint64_t>(length, data.size() - at);
        const std::string_view type(reinterpret_cast<const char*>(data.data() + at + 4), 4);
        boxes.push_back({type, data.subspan(at + header, static_cast<std::size_t>(end - header))});
        at += static_cast<std::size_t>(end);
    }
    return boxes;
}

// The result points into boxes, so the vector has to stay alive and unchanged while it is used.
const Jp2Box* first_box(const std::vector<Jp2Box>& boxes, std::string_view type) {
    for (const Jp2Box& box : boxes)
        if (box.type == type) return &box;
    return nullptr;
}

std::expected<PreparedImage, std::string> jpeg2000_image(std::span<const std::uint8_t> data,
                                                         std::uint64_t width,
                                                         std::uint64_t height) {
    // The upper limit also makes the narrowing to 32 bits below lossless.
    if (width < 1 || height < 1 || width > kMaxJpeg2000Side || height > kMaxJpeg2000Side)
        return std::unexpected("unusual JPEG 2000 image size");
    PreparedImage image;
    cos::dict_set(image.dictionary, "Filter", cos::Object::name("JPXDecode"));
    image.data.assign(data.begin(), data.end());
    image.encoded = true;
    image.width = static_cast<std::uint32_t>(width);
    image.height = static_cast<std::uint32_t>(height);
    return image;
}

}  // namespace

std::expected<PreparedImage, std::string> prepare_jp2(std::span<const std::uint8_t> file) {
    const std::vector<Jp2Box> boxes = split_boxes(file);
    const Jp2Box* header = first_box(boxes, "jp2h");
    if (!header) return std::unexpected("a JPEG 2000 file without a header");
    // The payload of jp2h is itself a sequence of boxes, so the same split serves again.
    const std::vector<Jp2Box> inner = split_boxes(header->payload);
    const Jp2Box* size = first_box(inner, "ihdr");
    if (!size) return std::unexpected("a JPEG 2000 file without image size");
    if (size->payload.size() < 8) return std::unexpected("bad image header");
    // The height is stored before the width.
    const std::uint64_t height = jp2_be(size->payload, 0, 4);
    const std::uint64_t width = jp2_be(size->payload, 4, 4);
    double x_dpi = 72, y_dpi = 72;
    if (const Jp2Box* res = first_box(inner, "res ")) {
        for (const Jp2Box& box : split_boxes(res->payload)) {
            // The first box of either type settles the matter: the loop ends after it even when
            // its values are unusable, and 72 dpi then stays.
            if (box.type != "resd" && box.type != "resc") continue;
            if (box.payload.size() >= 10) {
                // The value is a fraction times a signed power of ten in samples per metre, and
                // 0.0254 turns it into samples per inch. 30000 / 254 with exponent 2 gives 300
                // dpi. A zero denominator yields 0, which the test below refuses.
                const auto dpi = [&](std::size_t n_at, std::size_t e_at) {
                    const double n = static_cast<double>(jp2_be(box.payload, n_at, 2));
                    const double d = static_cast<double>(jp2_be(box.payload, n_at + 2, 2));
                    const auto e = static_cast<std::int8_t>(box.payload[e_at]);
                    return d == 0 ? 0.0 : n / d * std::pow(10.0, e) * 0.0254;
                };
                const double vertical = dpi(0, 8);
                const double horizontal = dpi(4, 9);
                // Both axes are taken or neither, so a bad value on one never mixes with the
                // default on the other.
                if (vertical > 1 && horizontal > 1) {
                    x_dpi = horizontal;
                    y_dpi = vertical;
                }
            }
            break;
        }
    }
    auto image = jpeg2000_image(file, width, height);
    if (image) {
        image->x_dpi = x_dpi;
        image->y_dpi = y_dpi;
    }
    return image;
}

std::expected<PreparedImage, std::string> prepare_j2k(std::span<const std::uint8_t> codestream) {
    // The last of the four fields read below ends at byte 24.
    if (codestream.size() < 24) return std::unexpected("a damaged JPEG 2000 codestream");
    const std::uint64_t x_size = jp2_be(codestream, 8, 4);
    const std::uint64_t y_size = jp2_be(codestream, 12, 4);
    const std::uint64_t x_offset = jp2_be(codestream, 16, 4);
    const std::uint64_t y_offset = jp2_be(codestream, 20, 4);
    // The image covers the grid from the offset to the size, so 1000 with offset 200 is 800 wide.
    // Without this test the unsigned differences could wrap to huge numbers.
    if (x_offset >= x_size || y_offset >= y_size)
        return std::unexpected("a damaged JPEG 2000 codestream");
    return jpeg2000_image(codestream, x_size - x_offset, y_size - y_offset);
}

}  // namespace ts::create
