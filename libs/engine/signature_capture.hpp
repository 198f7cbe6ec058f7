#pragma once
// A hand signature lifted out of a photo: a suggested frame around the ink,
// quarter turns of the photo, and the ink inside a frame as one flat colour
// with a soft alpha edge on a transparent background. Ink is told from paper
// against a background estimated around every pixel, so uneven lighting and
// shadows do not count as ink.
#include <cstdint>
#include <expected>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/rgb_picture.hpp"
#include "engine/signature_image.hpp"

namespace ts::engine {

// In photo pixels, from the top left.
struct FrameRect {
    std::uint32_t x = 0;
    std::uint32_t y = 0;
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    friend bool operator==(const FrameRect&, const FrameRect&) = default;
};

struct MaskOptions {
    std::optional<std::size_t> radius;  // background radius; none: from the picture's size
    bool drop_specks = false;
    std::uint8_t sensitivity = 50;  // 0..100, more counts as 100
};

struct SignatureMask {
    bool found = false;
    std::size_t x = 0, y = 0, width = 0, height = 0;  // the pixels of alpha 128 and more
    std::vector<std::uint8_t> alpha;                  // one per gray pixel
};

struct SignatureScanError {
    enum class Kind { UnsupportedType, TooLarge, NotFound, Read, Codec, Image };
    Kind kind = Kind::NotFound;
    std::string detail;         // Read: the file-system error; Codec: the codec's
    SignatureImageError image;  // Image
};

std::string signature_scan_error_text(const SignatureScanError& error);

// The photo of a picture file, upright and at most 4,194,304 pixels.
std::expected<RgbPicture, SignatureScanError> signature_image_from_bytes(
    std::span<const std::uint8_t> file);

std::optional<FrameRect> find_signature_frame(const RgbPicture& photo);

// Replaces the photo in the slot by it turned a quarter (counter-clockwise
// when `counter_clockwise`), and gives the frame turned with it.
FrameRect rotate_image_quarter(std::shared_ptr<const RgbPicture>& photo, bool counter_clockwise,
                               FrameRect frame);

// The ink in the frame, found on a working picture whose longest side is
// `working_size` (16..4096).
std::expected<SignatureImage, SignatureScanError> scan_signature_from_image(
    const RgbPicture& photo, FrameRect frame, std::uint8_t sensitivity, std::uint32_t working_size);

SignatureMask extract_signature_mask(std::span<const std::uint8_t> gray, std::size_t width,
                                     std::size_t height, const MaskOptions& options);

// The steps of the capture, for its tests.
FrameRect clamp_signature_frame(FrameRect frame, std::uint32_t width, std::uint32_t height);
RgbPicture crop_and_fit_photo(const RgbPicture& photo, FrameRect frame, std::uint32_t longest);
std::vector<std::uint8_t> photo_to_gray(const RgbPicture& picture);
void box_mean_filter(std::vector<float>& values, std::size_t width, std::size_t height,
                     std::size_t radius);
std::vector<std::uint8_t> square_extreme_filter(std::span<const std::uint8_t> values,
                                                std::size_t width, std::size_t height,
                                                std::size_t radius, bool maximum);
// Van Herk/Gil-Werman: the same cost per value for every radius.
std::vector<std::uint8_t> running_extreme(std::span<const std::uint8_t> line, std::size_t radius,
                                          bool maximum);
struct ComponentLabels {
    std::vector<std::uint32_t> labels;  // 0: background; regions from 1 in row order
    std::uint32_t count = 0;
};
// 8-connected regions of the pixels of value 1, flooded with an explicit
// stack.
ComponentLabels label_components(std::span<const std::uint8_t> bits, std::size_t width,
                                 std::size_t height);

}  // namespace ts::engine
