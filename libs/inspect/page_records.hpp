#pragma once
// What the rendering parser tells about a file before its structure is
// read: the version and one record per page.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "cos/object.hpp"
#include "inspect/summary.hpp"
#include "render/page_geometry.hpp"

namespace ts::inspect {

// The version of the first "%PDF-" header starting in the first 2000 bytes:
// "1.0" to "1.7" or "2.0"; "1.0" for anything else.
std::string header_version(const cos::Bytes& bytes);

// The catalog's /Version when it is one of the known versions, else the
// header's.
std::string document_version(const cos::Bytes& bytes, std::string_view catalog_version);

// How a page entry is shown: the fields of its record but label and object.
struct PageShape {
    Rect box{};
    std::array<float, 2> size{};
    std::uint16_t rotation = 0;
};
PageShape page_shape(const render::PageEntry& entry);

// The record of the page at `index` from its renderer page entry.
SummaryPage page_record(const render::PageEntry& entry, std::size_t index);

}  // namespace ts::inspect
