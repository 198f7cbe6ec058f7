#pragma once
// Reading one XFDF comment element back into a PDF annotation dictionary,
// in the vocabulary the XFDF writer writes.
#include <array>
#include <optional>
#include <pugixml.hpp>
#include <string_view>
#include <vector>

#include "cos/object.hpp"

namespace ts::xfdf {

// None without a `rect` of exactly four finite numbers. /Page, /IRT and the
// pop-up are the importer's business.
std::optional<cos::Dictionary> xfdf_annotation_dictionary(const pugi::xml_node& element,
                                                          std::string_view subtype,
                                                          cos::Reference page);

// "#RRGGBB" (any number of "#", either case) as three components in 0..1.
std::optional<std::array<double, 3>> parse_xfdf_colour(std::string_view text);

// One array of Reals per `gesture` child of an `inklist` element.
std::vector<cos::Array> read_ink_gestures(const pugi::xml_node& inklist);

}  // namespace ts::xfdf
