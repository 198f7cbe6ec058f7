#pragma once
// The edits that take the XFA out of a form: the conversion to a static form
// and the last step of flattening form fields.
#include <expected>
#include <optional>

#include "cos/document.hpp"
#include "engine/edit_context.hpp"
#include "engine/engine_error.hpp"
#include "redact/xfa_removal.hpp"
#include "xfa/form_state.hpp"

namespace ts::engine {

// Removes the XFA and keeps the AcroForm; the removal's report lines go to
// the context's `xfa_removed`, with a line counting the fields whose value
// differed from their XFA data (that data is lost with the XFA).
std::expected<void, EngineError> remove_xfa_with_report(cos::Document& document,
                                                        EditContext& context);

std::expected<void, EngineError> convert_to_static_form(cos::Document& document,
                                                        EditContext& context);

// After the form fields were flattened: `flags` as read before. A dynamic
// form that was never laid out keeps its XFA, with a notice, since none of
// its fields were baked in.
std::expected<void, EngineError> settle_flattened_xfa(cos::Document& document,
                                                      const std::optional<xfa::XfaFormFlags>& flags,
                                                      EditContext& context);

// The XFA removal that applying redaction marks runs on an XFA form.
redact::XfaRemoval xfa_removal_for_redaction();

}  // namespace ts::engine
