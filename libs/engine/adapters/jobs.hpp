#pragma once
// Stand-in for printing pages as pictures, whose engine job is not built
// yet: it refuses.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "print/sheet_layout.hpp"

namespace ts::engine {

// An image-only PDF with one page per listed page, in list order, or the
// failure's text.
std::expected<cos::Bytes, std::string> print_pages_as_images(
    const Session& session, const std::vector<std::uint64_t>& pages,
    const print::ImagePrint& picture, bool hide_comments);

}  // namespace ts::engine
