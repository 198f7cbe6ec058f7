#pragma once
// Before an applied redaction replaces the session's document, the edited
// copy is read as a viewer would read it: no text may remain under a mark.
#include <expected>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/engine.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

// `before` is the session's document the marks are read from, `edited` the
// copy the redaction was applied to; neither is changed. Redaction errors
// name an unreadable page or the number of text runs still under the marks.
std::expected<void, EngineError> verify_applied_redactions(const cos::Document& before,
                                                           const cos::Document& edited,
                                                           const edits::ApplyRedactions& edit,
                                                           const Session& session);

}  // namespace ts::engine
