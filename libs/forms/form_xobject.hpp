#pragma once
// Form XObjects that carry widget appearances.
#include <string_view>

#include "cos/document.hpp"
#include "forms/appearance_basics.hpp"

namespace ts::forms {

// A Flate-compressed Form XObject of that geometry and content with these
// /Resources; not yet stored.
cos::Stream make_form_xobject(const FormGeometry& geometry, std::string_view content,
                              cos::Dictionary resources);

// Stores `content` as a new Form XObject without resources and returns it.
cos::Reference add_form_xobject(cos::Document& document, const FormGeometry& geometry,
                                std::string_view content);

}  // namespace ts::forms
