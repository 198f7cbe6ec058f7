#pragma once
// Stand-in for object editing: no image placements are found yet, and
// selecting page objects, changing images or adding items is not available
// yet.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::engine {

// One drawing of an image on a page.
struct ImagePlacement {
    cos::Rect box;
    std::optional<cos::Rect> crop;
    bool form_xobject = false;             // grouped Form artwork rather than a bitmap
    std::optional<cos::Reference> object;  // none for an inline image
};

// One object on a page that the user can select.
struct PageObject {
    cos::Rect box;
    std::uint8_t kind = 0;  // 0 text, 1 image, 2 path, 3 shading, 4 form
};

std::expected<std::vector<ImagePlacement>, std::string> find_page_images(
    const cos::Document& document, std::uint64_t page);

// Refuses for now: selecting page objects is not available yet.
std::expected<std::vector<PageObject>, std::string> page_object_list(const cos::Document& document,
                                                                     std::uint64_t page);

// Adds an image item placed in `box`.
std::expected<void, std::string> add_image_item(cos::Document& document, std::uint64_t page,
                                                const cos::Rect& box, cos::Reference picture);

}  // namespace ts::engine
