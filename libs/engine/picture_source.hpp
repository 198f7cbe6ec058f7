#pragma once
// A file an edit takes a picture from (a picture file or a page of a PDF).
#include <cstdint>
#include <string>

#include "cos/document.hpp"

namespace ts::engine {

struct PictureSource {
    std::string name;
    cos::SharedBytes bytes = std::make_shared<const cos::Bytes>();
    std::uint64_t page = 0;
};

// The XObject a picture source became.
struct PlacedPicture {
    std::uint32_t number = 0;
    std::uint16_t generation = 0;
    double width = 0;
    double height = 0;
    bool from_pdf = false;
};

}  // namespace ts::engine
