#pragma once
// Picture stamps: turning a placed picture with its page, and reading back
// the picture and quarter turn of a placed signature or initials.
#include <cstddef>
#include <optional>

#include "annot/annot_error.hpp"
#include "cos/document.hpp"

namespace ts::annot {

// Sets the /Matrix of the stamp's normal appearance for a quarter turn of
// 90, 180 or 270; any other rotation changes nothing, whatever the address.
AnnotResult<void> orient_stamp(cos::Document& document, std::size_t page, std::size_t index,
                               unsigned rotation);
// The picture of a placed signature or initials image; none for anything else.
AnnotResult<std::optional<cos::Reference>> read_picture_stamp(const cos::Document& document,
                                                              std::size_t page, std::size_t index);
// TSPictureRotate as 0, 90, 180 or 270.
AnnotResult<int> read_picture_rotation(const cos::Document& document, std::size_t page,
                                       std::size_t index);

}  // namespace ts::annot
