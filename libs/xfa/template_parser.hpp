#pragma once
// Turning the XDP text of a form into its template: the container tree,
// the page sets, the saved state of the form packet laid over it, and the
// fields that show page numbers.
#include <expected>
#include <string_view>

#include "xfa/template_model.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

inline constexpr std::size_t kTemplateNodeLimit = 2'000'000;

// TemplateUnreadable with its reason on failure.
std::expected<XfaTemplate, XfaError> parse_xfa_template(std::string_view xdp_text);

}  // namespace ts::xfa
