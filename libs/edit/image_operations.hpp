#pragma once
// Changing one placed image of a page: moved, scaled, rotated or flipped by
// a matrix, cropped to a rectangle, given another picture, or deleted. The
// content is changed in place at the image's "Do", and the page is stored
// only at the very end.
#include <cstddef>
#include <span>
#include <variant>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/page_images.hpp"

namespace ts::edit {

struct ImageTransform {
    cos::Matrix matrix;  // in page space, after the present placement
};
struct ImageCropBox {
    cos::Rect box;  // two corners in any order, page space
};
struct ImageReplacement {
    cos::Reference picture;  // an image XObject already in the document
};
struct ImageDeletion {};
using ImageOperation = std::variant<ImageTransform, ImageCropBox, ImageReplacement, ImageDeletion>;

EditResult<void> replace_image(cos::Document& document, std::size_t page, std::size_t image,
                               const ImageOperation& operation);

EditResult<void> transform_image(cos::Document& document, std::size_t page,
                                 std::span<const ContentPart> parts,
                                 const ImagePlacement& placement, const cos::Matrix& transform);
EditResult<void> crop_image(cos::Document& document, std::size_t page,
                            std::span<const ContentPart> parts, const ImagePlacement& placement,
                            const cos::Rect& box);

// The value followed through a reference as a dictionary of its own (a
// stream gives its dictionary); empty when it is neither.
cos::Dictionary owned_dictionary(const cos::Document& document, const cos::Object* value);

}  // namespace ts::edit
