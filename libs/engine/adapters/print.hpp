#pragma once
// Stand-in for the printing services the engine calls: no page is voted
// right-to-left until the print library reads page content.
#include <cstdint>

#include "cos/document.hpp"

namespace ts::engine {

// Whether the page's text runs mostly right to left.
bool page_direction_vote(const cos::Document& document, std::uint64_t page);

}  // namespace ts::engine
