/*
 * Turns encoded image files into PDF pages, or into a bare image XObject with no page. Both entry
 * points pass the file's bytes to for_each_prepared_image, whose callback returns false to stop
 * the reading and leaves its result or error in a captured variable. create_pdf_from_images sends
 * each image through add_image_page, which writes the XObject first and then the page that draws
 * it. One IccProfileCache spans that whole run, so inputs with the same colour profile share one
 * stored copy.
 */
#include "create/images_to_pdf.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "cos/open.hpp"
#include "create/document_skeleton.hpp"
#include "create/prepared_image.hpp"

namespace ts::create {

namespace {

constexpr double kLongestPageSide = 14400;

std::string_view title_of(std::string_view name) {
    const std::size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? name : name.substr(0, dot);
}

// Writes the image and its page, which shows it over the whole page.
std::expected<void, CreateError> add_image_page(cos::Document& document, PreparedImage image,
                                                IccProfileCache& profiles, bool fixed_dpi,
                                                double dpi) {
    const double x_dpi = fixed_dpi ? dpi : image.x_dpi;
    const double y_dpi = fixed_dpi ? dpi : image.y_dpi;
    const double width = image.width * 72.0 / x_dpi;
    const double height = image.height * 72.0 / y_dpi;
    // One factor for both sides keeps the proportions, and the cap of 1 means a small page is
    // never enlarged. 30000 by 1000 pixels at 72 dpi give 0.48, so a page of 14400 by 480 points.
    const double scale = std::min(1.0, kLongestPageSide / std::max(width, height));
    const double page_width = width * scale;
    const double page_height = height * scale;
    // The image is moved away here, so its pixel size and resolution must be read before this
    // call.
    const std::uint32_t xobject = add_image_xobject(document, std::move(image), profiles);
    cos::Dictionary xobjects;
    cos::dict_set(xobjects, "Im0", cos::Object(cos::Reference{xobject, 0}));
    cos::Dictionary resources;
    cos::dict_set(resources, "XObject", cos::Object(std::move(xobjects)));
    // PDF draws an image XObject in the unit square, so the matrix has to scale it to the page.
    // The name Im0 must match the resource key set above.
    const std::string content =
        fmt::format("q {:.3f} 0 0 {:.3f} 0 0 cm /Im0 Do Q\n", page_width, page_height);
    auto page =
        add_page(document, page_width, page_height, std::move(resources),
                 std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    if (!page) return std::unexpected(page.error());
    return {};
}

}  // namespace

std::expected<cos::Document, CreateError> create_pdf_from_images(std::span<const ImageInput> inputs,
                                                                 bool fixed_dpi, double dpi) {
    // NaN makes both range comparisons false, so only the isfinite test catches it. Without
    // fixed_dpi the value is unused and goes unchecked.
    if (fixed_dpi && (!std::isfinite(dpi) || dpi < 1 || dpi > 1200))
        return std::unexpected(
            CreateError::message("image DPI must be finite and between 1 and 1200"));
    if (inputs.empty()) return std::unexpected(CreateError::message("no images"));
    cos::Document document = cos::new_document();
    IccProfileCache profiles;
    std::optional<CreateError> failure;
    for (const ImageInput& input : inputs) {
        // Each image is written as soon as it is prepared and then dropped,
        // so that a long list of large scans is never held decoded at once.
        auto read = for_each_prepared_image(input.name, input.bytes, [&](PreparedImage&& image) {
            auto added = add_image_page(document, std::move(image), profiles, fixed_dpi, dpi);
            // The callback can return only a bool, so the error is kept outside it and tested once
            // the read has returned.
            if (!added) failure = added.error();
            return added.has_value();
        });
        if (!read) return std::unexpected(read.error());
        if (failure) return std::unexpected(*failure);
    }
    set_document_info(document, title_of(inputs.front().name));
    return document;
}

std::expected<ImportedImage, CreateError> import_image_xobject(
    cos::Document& document, std::string_view name, std::span<const std::uint8_t> bytes) {
    std::optional<PreparedImage> first;
    auto read = for_each_prepared_image(name, bytes, [&](PreparedImage&& image) {
        first = std::move(image);
        return false;
    });
    if (!read) return std::unexpected(read.error());
    if (!first)
        return std::unexpected(CreateError::in_file(std::string(name), "the file has no image"));
    // Taken before first is moved from below. The 14400 point limit for pages is not applied here.
    const double width = first->width * 72.0 / first->x_dpi;
    const double height = first->height * 72.0 / first->y_dpi;
    IccProfileCache profiles;
    const std::uint32_t number = add_image_xobject(document, std::move(*first), profiles);
    return ImportedImage{{number, 0}, width, height};
}

}  // namespace ts::create
