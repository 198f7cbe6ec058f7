#pragma once
// The entry of XFA pagination: the root subform of a bound template, with
// its data, laid out into pages.
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "xfa/datasets.hpp"
#include "xfa/layout_model.hpp"
#include "xfa/layout_state.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

// The page area used when the template has none: US Letter with
// half-inch margins.
XfaPageArea default_page_area();

// Every limit ends the layout with its error; there is no partial result.
std::expected<LaidOutForm, XfaError> lay_out_xfa_pages(const XfaTemplate& form,
                                                       const XfaDataNode* data);

// Field id to the plain text of the field's template value.
void collect_field_defaults(const std::vector<XfaNode>& children,
                            std::unordered_map<std::string, std::optional<std::string>>& defaults,
                            std::size_t depth);

// The picture keeps its aspect ratio in the top-left corner of `box`.
// `source` identifies bytes that stay alive through the layout (a template
// picture), so repeated placements share one copy; null for others.
LayoutResult place_picture(LayoutState& state, std::span<const std::uint8_t> bytes,
                           const void* source, std::string_view content_type, LayoutRect box);

}  // namespace ts::xfa
