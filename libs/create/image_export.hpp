#pragma once
// The image XObjects of a PDF as picture files: PNG files, or the stored
// JPEG data where it can be kept as it is.
#include <cstdint>
#include <expected>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "cos/document.hpp"

namespace ts::create {

// A picture file: its extension ("png" or "jpg") and its bytes.
struct ImageFile {
    std::string extension;
    cos::SharedBytes bytes;
};

struct ExportedImage {
    std::uint64_t page = 0;  // where it was first met, 0-based
    std::uint32_t object = 0;
    std::uint16_t generation = 0;
    std::string extension;
    cos::SharedBytes data;
    std::uint32_t width = 0;  // the dictionary's /Width and /Height
    std::uint32_t height = 0;
};

struct ImageExportFailure {
    std::uint64_t page = 0;
    std::uint32_t object = 0;
    std::uint16_t generation = 0;
    std::string message;
};

struct PageImageExport {
    std::vector<ExportedImage> images;
    std::vector<ImageExportFailure> failures;
};

// Every image of the pages (and of the forms they show, 12 levels deep) once,
// for the first requested page that shows it; images whose shorter side is
// below `min_side` are skipped, as are pages past the end.
PageImageExport export_page_images(const cos::Document& document,
                                   std::span<const std::uint64_t> pages, std::uint32_t min_side);

// One image chosen by its object number: "not an image" unless it is an
// image stream.
std::expected<ImageFile, std::string> export_image_xobject(const cos::Document& document,
                                                           std::uint32_t number);

std::expected<ImageFile, std::string> export_image(const cos::Document& document,
                                                   const cos::Stream& image);

struct ImageColourSpace {
    enum class Kind { Gray, Rgb, Cmyk, Indexed };
    Kind kind = Kind::Gray;
    Kind base = Kind::Gray;  // Indexed only; never Indexed
    std::uint32_t hival = 0;
    cos::Bytes lookup;

    std::uint64_t components() const;
};

// `value` is the /ColorSpace entry, null when there is none.
std::expected<ImageColourSpace, std::string> image_colour_space(const cos::Document& document,
                                                                const cos::Object* value);

// One alpha byte per pixel of a width × height image, from a soft or stencil
// mask stream (resampled when its size differs); nothing when the mask is
// unusable.
std::optional<cos::Bytes> read_soft_mask(const cos::Document& document, const cos::Stream& mask,
                                         std::uint32_t width, std::uint32_t height);

// One plane of bytes resampled to a new size with a triangle (linear)
// filter, widened by the scale when shrinking.
cos::Bytes resample_triangle(const cos::Bytes& plane, std::size_t width, std::size_t height,
                             std::size_t new_width, std::size_t new_height);

// Samples of 1, 2, 4, 8 or 16 bits as one byte each (16-bit ones keep their
// high byte); nothing when the data are shorter than the size says.
std::optional<cos::Bytes> unpack_samples(std::span<const std::uint8_t> data, std::uint64_t width,
                                         std::uint64_t height, std::uint64_t components,
                                         std::uint64_t bits);

// Appends the image XObjects of the resources, and of the forms they hold
// (each form once per `visited`), up to depth 12.
void collect_image_refs(const cos::Document& document, const cos::Dictionary& resources,
                        std::uint32_t depth, std::set<cos::Reference>& visited,
                        std::vector<cos::Reference>& found);

// The names of the dictionary's /Filter entry, in order.
std::vector<std::string> filter_names(const cos::Dictionary& image);

// An 8-bit RGB PNG, or RGBA with the alpha plane.
std::expected<cos::Bytes, std::string> write_png(
    std::uint32_t width, std::uint32_t height, std::span<const std::uint8_t> rgb,
    std::optional<std::span<const std::uint8_t>> alpha);

// An 8-bit RGBA PNG of the pixels, rows from the top, deflated at `level`
// (1 fastest … 9 smallest).
std::expected<cos::Bytes, std::string> write_rgba_png(std::uint32_t width, std::uint32_t height,
                                                      std::span<const std::uint8_t> rgba,
                                                      int level = 6);

}  // namespace ts::create
