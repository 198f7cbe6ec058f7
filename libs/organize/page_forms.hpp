#pragma once
// A page of another document as a Form XObject of this one, drawn upright
// with its visible box's lower-left corner at the origin: for stamps,
// watermarks and backgrounds made from a PDF page.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"
#include "organize/organize_error.hpp"

namespace ts::organize {

// The new form and the size at which it shows the page.
struct PageXObject {
    cos::Reference reference;
    double width = 0;
    double height = 0;
};

OrganizeResult<PageXObject> pages_as_form_xobjects(cos::Document& target, const cos::Document& source,
                                                   std::uint64_t page);

// The normalised rectangle of the first attribute named `key`; nothing when
// it does not hold exactly four numbers.
std::optional<cos::Rect> box_from_attributes(
    const cos::Document& source, std::span<const std::pair<std::string, cos::Object>> attributes,
    std::string_view key);

}  // namespace ts::organize
