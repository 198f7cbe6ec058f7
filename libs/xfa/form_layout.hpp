#pragma once
// Laying out an XFA form into real pages: the first layout when a dynamic
// form (or a static one without fields) is opened, and a new layout after
// form scripts changed the form's structure.
#include <expected>

#include "cos/document.hpp"
#include "xfa/form_state.hpp"
#include "xfa/template_model.hpp"
#include "xfa/xfa_error.hpp"

namespace ts::xfa {

// True for an XFA form without a layout record that renders dynamically or
// lists no fields yet.
bool should_lay_out_xfa(const cos::Document& document);

// NotXfa when the document needs no first layout.
std::expected<XfaLayoutInfo, XfaError> lay_out_xfa_form(cos::Document& document);

// The fields an earlier layout made leave /Fields; the document's own stay
// first. The caller's template is the one the scripts left.
std::expected<XfaLayoutInfo, XfaError> relayout_xfa_form(cos::Document& document,
                                                         const XfaTemplate& form_template);

}  // namespace ts::xfa
