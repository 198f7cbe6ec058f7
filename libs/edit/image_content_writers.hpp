#pragma once
// The content edits of the image operations, each made in place at the
// image's operations so that the stacking order on the page stays as it was.
#include <cstddef>
#include <span>
#include <vector>

#include "content/operation.hpp"
#include "cos/geometry.hpp"
#include "edit/edit_error.hpp"
#include "edit/image_group.hpp"
#include "edit/page_content_writing.hpp"

namespace ts::edit {

using StreamBuffers = std::vector<cos::Bytes>;

// The operation replaced by the new ones, or deleted when there are none.
EditResult<StreamBuffers> write_replaced_operation(const PageContent& content,
                                                   std::span<const content::Operation> operations,
                                                   std::size_t index,
                                                   std::vector<content::Operation> replacement);

// [start, end] wrapped in "q", "cm" with the matrix, … "Q".
EditResult<StreamBuffers> write_image_wrapper(const PageContent& content,
                                              std::span<const content::Operation> operations,
                                              std::size_t start, std::size_t end,
                                              const cos::Matrix& matrix);

// The "cm" at the index written with the new matrix.
EditResult<StreamBuffers> write_replaced_cm(const PageContent& content,
                                            std::span<const content::Operation> operations,
                                            std::size_t index, const cos::Matrix& matrix);

// The clip put in front of the image: right after a group's "q" (in place
// of a clip that opens it), or around an image that stands alone.
EditResult<StreamBuffers> write_image_crop(const PageContent& content,
                                           std::span<const content::Operation> operations,
                                           const ImageGroup& group,
                                           std::vector<content::Operation> clip);

content::Operation matrix_operation(const cos::Matrix& matrix);

}  // namespace ts::edit
