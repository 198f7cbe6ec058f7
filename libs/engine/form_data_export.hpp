#pragma once
// A form's data as a whole, written as one data file for the interface's
// comment and form-data exports: the XFA data for XML and XDP of an XFA
// form, the AcroForm writers otherwise. The session is never changed.
#include <expected>
#include <string_view>

#include "cos/object.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"
#include "xfdf/form_data.hpp"

namespace ts::engine {

inline constexpr std::string_view kXdpNeedsXfa =
    "XDP holds XFA form data; this document is not an XFA form (use .xml, .csv or .txt)";

// Whether the document had XFA when it was opened and inspected.
bool is_xfa_form(const Session& session);

std::expected<cos::Bytes, EngineError> export_form_data(Engine& engine, DocumentId id,
                                                        xfdf::FormDataFormat format,
                                                        bool include_comments, bool include_fields);

}  // namespace ts::engine
