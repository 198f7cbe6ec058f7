#pragma once
// Parts both Office packages hold alike.
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "export/export_model.hpp"

namespace ts::export_ {

// The package relationships: rId1 the main part, rId2 the core properties.
std::string package_relationships(std::string_view main_part);

// Core properties holding only the title.
std::string core_properties(std::string_view title);

// The media file extension of a picture: "jpg" for JPEG data, else "png".
std::string_view media_extension(const ExportImage& image);

// The bytes of a part's text, for the ZIP writer.
inline std::span<const std::uint8_t> text_bytes(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace ts::export_
