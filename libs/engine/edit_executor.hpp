#pragma once
// Carries out one edit on a working copy of a session's document. The copy
// may hold part of a failed edit; the caller throws it away.
#include <expected>

#include "cos/document.hpp"
#include "engine/document_edit.hpp"
#include "engine/edit_context.hpp"
#include "engine/engine_error.hpp"

namespace ts::engine {

std::expected<void, EngineError> execute_edit(cos::Document& document, const DocumentEdit& edit,
                                              EditContext& context);

}  // namespace ts::engine
