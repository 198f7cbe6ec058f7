#pragma once
// Tagging form widgets: every widget annotation not yet in the structure tree
// gets a Form element under the Document element, with a parent-tree key.
#include <cstdint>
#include <expected>
#include <string>

#include "cos/document.hpp"

namespace ts::a11y {

// The number of widgets tagged, or the message the engine shows. Refusals
// are decided before anything is written.
std::expected<std::uint64_t, std::string> tag_form_widgets(cos::Document& document);

}  // namespace ts::a11y
