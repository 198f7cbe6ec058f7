#pragma once
// A web address found in a page's text that may become a link.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/adapters/edit_records.hpp"

namespace ts::engine {

struct WebLinkCandidate {
    std::vector<Rect> rects;  // page user space
    std::uint64_t page = 0;
    std::string target;
};

}  // namespace ts::engine
