#pragma once
// Stand-in for the one page-organisation service not built yet: turning a
// page of another document into a Form XObject. Everything else the engine
// asks of page organisation comes from ts_organize.
#include <cstdint>
#include <expected>

#include "cos/document.hpp"
#include "organize/organize_error.hpp"

namespace ts::engine {

// A page of `source` as a Form XObject of `document`: number, generation,
// width and height.
struct PageXObject {
    cos::Reference reference;
    double width = 0;
    double height = 0;
};
std::expected<PageXObject, organize::OrganizeError> pages_as_form_xobjects(
    cos::Document& document, const cos::Document& source, std::uint64_t page);

}  // namespace ts::engine
