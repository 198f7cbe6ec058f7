#pragma once
// Stand-in for object editing: selecting page objects is not available yet.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/document.hpp"
#include "cos/geometry.hpp"

namespace ts::engine {

// One object on a page that the user can select.
struct PageObject {
    cos::Rect box;
    std::uint8_t kind = 0;  // 0 text, 1 image, 2 path, 3 shading, 4 form
};

// Refuses for now: selecting page objects is not available yet.
std::expected<std::vector<PageObject>, std::string> page_object_list(const cos::Document& document,
                                                                     std::uint64_t page);

}  // namespace ts::engine
